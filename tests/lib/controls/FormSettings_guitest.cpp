// Properties from a text, flat buttons and the details part of a dialog.
#include "lib/controls/FormSettings.h"

#include "lib/controls/FormRoles.h"
#include "lib/controls/ovkBitBtn.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// A form embedded in another one owns its own components.
class EmbeddedForm : public QWidget, public FormRole {
public:
    using QWidget::QWidget;
};

// The form has one button of its own and one inside an embedded form, so a test can tell whether a
// search by name stops at the embedded form. All widgets belong to the form through their parents.
class PropsForm : public testing::Test {
protected:
    PropsForm()
    {
        ok = new QPushButton(QStringLiteral("OK"), &form);
        ok->setObjectName(QStringLiteral("btnOk"));
        auto *embedded = new EmbeddedForm(&form);
        inner = new QPushButton(embedded);
        inner->setObjectName(QStringLiteral("btnInner"));
        form.show();
    }

    QWidget form;
    QPushButton *ok;
    QPushButton *inner;
};

} // namespace

TEST_F(PropsForm, formApplyComponentPropsAppliesNumericOrdinalValuesOnly)
{
    // Names match in any case and blanks around "=" are ignored. A line without a dot is skipped
    // and does not spoil the result, while an unknown component, an unknown property or a value
    // that is no number makes it false. In the last row the first line fails, yet the second still
    // hides the button.
    struct Case {
        const char *text;
        bool result;
        bool okVisible;
        const char *okText;
    } cases[] = {
        { "btnOk.Visible=0", true, false, "OK" },
        { "BTNOK.visible = 0", true, false, "OK" },
        { "btnFehlt.Visible=0", false, true, "OK" },
        { "btnOk.Visible=nein", false, true, "OK" },
        { "btnOk.Visible=", false, true, "OK" },
        { "btnOk.text=5", false, true, "OK" },
        { "btnOk.Fehlt=1", false, true, "OK" },
        { "ohne Punkt=1", true, true, "OK" },
        { "btnFehlt.Visible=1\r\nbtnOk.Visible=0", false, false, "OK" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Earlier rows hide the button, so each row starts from the same state.
        ok->setVisible(true);
        ok->setText(QStringLiteral("OK"));
        EXPECT_EQ(formApplyComponentProps(&form, QString::fromUtf8(c.text)), c.result);
        EXPECT_EQ(!ok->isHidden(), c.okVisible);
        EXPECT_EQ(ok->text(), QString::fromUtf8(c.okText));
    }
}

TEST_F(PropsForm, formApplyComponentPropsDoesNotReachIntoAnEmbeddedForm)
{
    // The inner name gives the same result as an unknown one.
    EXPECT_FALSE(formApplyComponentProps(&form, QStringLiteral("btnInner.Visible=0")));
    EXPECT_FALSE(inner->isHidden());
}

TEST(FormSettings, ctrlSetButtonsFlatReachesNestedButtons)
{
    QWidget form;
    // The button sits two levels below the form, so a pass over direct children alone would miss
    // it.
    auto *box = new QWidget(&form);
    auto *button = new TovkBitBtn(box);
    ctrlSetButtonsFlat(&form, true);
    EXPECT_TRUE(button->ovkFlatmode());
    ctrlSetButtonsFlat(&form, false);
    EXPECT_FALSE(button->ovkFlatmode());
}

TEST(FormSettings, dlgToggleDetailsShowsAndHidesThePanel)
{
    QWidget dialog;
    dialog.resize(300, 120);
    QPushButton button(QStringLiteral(">> Details"));
    auto *panel = new QWidget(&dialog);
    panel->hide();
    // The same call is made twice: the first opens the panel and takes height 400, the second
    // closes it and returns to 120. The dialog is never shown, so the checks ask isHidden;
    // isVisible would be false both times.
    dlgToggleDetails(&dialog, &button, panel, 400, 120);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(dialog.height(), 400);
    EXPECT_EQ(button.text(), QStringLiteral("<< Details"));
    dlgToggleDetails(&dialog, &button, panel, 400, 120);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(dialog.height(), 120);
    EXPECT_EQ(button.text(), QStringLiteral(">> Details"));
}
