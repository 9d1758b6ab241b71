// Properties from a text, flat buttons and the details part of a dialog.
#include "lib/controls/FormSettings.h"

#include "lib/controls/ControlColors.h"
#include "lib/controls/ControlState.h"
#include "lib/controls/FormRoles.h"
#include "lib/controls/GridHooks.h"
#include "lib/controls/ovkBitBtn.h"
#include "lib/controls/ovkEdit.h"
#include "lib/controls/ovkSplitter.h"
#include "lib/data/ovkClientDataSet.h"
#include "tests/support/ScopedHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// A form embedded in another one owns its own components.
class EmbeddedForm : public QWidget, public FormRole {
public:
    using QWidget::QWidget;
};

// A form and a control that take the connection, as the standard form and the match edits do.
class ConnectedForm : public QWidget, public IovkConnectionUser {
public:
    using QWidget::QWidget;
    void setConnection(TLocalConnection *Connection) override { connection = Connection; }
    TLocalConnection *connection = nullptr;
};

class FakeGrid : public QWidget, public IovkGridControl {
public:
    using QWidget::QWidget;
    void copySelectedCells() override { ++copies; }
    void setFlatMode(bool bFlat) override { flat = bFlat; }
    int copies = 0;
    bool flat = false;
};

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
        ok->setVisible(true);
        ok->setText(QStringLiteral("OK"));
        EXPECT_EQ(formApplyComponentProps(&form, QString::fromUtf8(c.text)), c.result);
        EXPECT_EQ(!ok->isHidden(), c.okVisible);
        EXPECT_EQ(ok->text(), QString::fromUtf8(c.okText));
    }
}

TEST_F(PropsForm, formApplyComponentPropsDoesNotReachIntoAnEmbeddedForm)
{
    EXPECT_FALSE(formApplyComponentProps(&form, QStringLiteral("btnInner.Visible=0")));
    EXPECT_FALSE(inner->isHidden());
}

TEST(FormSettings, ctrlSetButtonsFlatReachesNestedButtons)
{
    QWidget form;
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
    dlgToggleDetails(&dialog, &button, panel, 400, 120);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(dialog.height(), 400);
    EXPECT_EQ(button.text(), QStringLiteral("<< Details"));
    dlgToggleDetails(&dialog, &button, panel, 400, 120);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(dialog.height(), 120);
    EXPECT_EQ(button.text(), QStringLiteral(">> Details"));
}

TEST(FormSettings, formInitEditStyleColoursTheFocusedEditAndGivesItsColoursBack)
{
    ScopedHost host;
    host->SetGloParamInt(QStringLiteral("GloColor_Ctrl_Active_Back"), clYellow);
    host->SetGloParamInt(QStringLiteral("GloColor_Ctrl_Active_Text"), clNavy);
    QWidget form;
    auto *first = new TovkEdit(new QWidget(&form));
    auto *second = new TovkEdit(&form);
    ASSERT_NE(formInitEditStyle(&form), nullptr);
    const TColor normal = colorToRGB(controlColor(first));
    form.show();
    QApplication::setActiveWindow(&form);
    first->setFocus();
    EXPECT_EQ(controlColor(first), clYellow);
    EXPECT_EQ(controlFontColor(first), clNavy);
    second->setFocus();
    EXPECT_EQ(colorToRGB(controlColor(first)), normal);
    EXPECT_EQ(controlColor(second), clYellow);
    // A colour painted while the edit has the focus stays when it leaves.
    setControlColor(second, clRed);
    first->setFocus();
    EXPECT_EQ(controlColor(second), clRed);
}

TEST(FormSettings, formSetConnectionReachesDataSetsConnectionUsersAndSplitters)
{
    ScopedHost host;
    host->SetParam(QStringLiteral("Main"), QStringLiteral("Controls"), QStringLiteral("SplitterpositionSpeichern"),
        QStringLiteral("1"));
    host->SetGloParam(QStringLiteral("GloIniFile"), QStringLiteral("/home/sb/tavek.ini"));
    TLocalConnection connection;
    ConnectedForm form;
    auto *plain = new TovkClientDataSet(&form);
    plain->setObjectName(QStringLiteral("cdsPlain"));
    auto *withProvider = new TovkClientDataSet(&form);
    withProvider->setObjectName(QStringLiteral("cdsOwn"));
    withProvider->setProviderName(QStringLiteral("p7"));
    auto *user = new ConnectedForm(&form);
    user->setObjectName(QStringLiteral("meKunde"));
    auto *splitter = new TovkSplitter(&form);
    splitter->setObjectName(QStringLiteral("splMitte"));
    auto *keptSplitter = new TovkSplitter(&form);
    keptSplitter->setObjectName(QStringLiteral("splRand"));
    keptSplitter->IniFileName = QStringLiteral("eigen.ini");

    EXPECT_EQ(formSetConnection(&form, &connection), 1);
    EXPECT_EQ(plain->RemoteServer(), &connection);
    EXPECT_EQ(plain->ProviderName(), QStringLiteral("p0"));
    EXPECT_EQ(withProvider->ProviderName(), QStringLiteral("p7"));
    EXPECT_EQ(user->connection, &connection);
    EXPECT_EQ(form.connection, &connection);
    EXPECT_EQ(splitter->IniFileName, QStringLiteral("/home/sb/tavek.ini"));
    EXPECT_EQ(keptSplitter->IniFileName, QStringLiteral("eigen.ini"));
}

TEST(FormSettings, gridsTakeTheFlatModeAndCopyTheirCells)
{
    QWidget form;
    auto *grid = new FakeGrid(&form);
    grid->setObjectName(QStringLiteral("gList"));
    formSetGridsFlat(&form, true);
    EXPECT_TRUE(grid->flat);
    EXPECT_TRUE(ctrlCopyGridCells(grid));
    EXPECT_EQ(grid->copies, 1);
}
