// What the standard dialog and the page control take from the standard form they belong to: the small icons for
// the dialog's buttons, and the loading of a detail page with the form's window updates held.
#include "lib/controls/ovkBitBtn.h"
#include "lib/controls/ovkImageList.h"
#include "lib/controls/ovkPageControl.h"
#include "lib/controls/ovkStdDialog.h"
#include "lib/forms/ovkStdForm.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/ScriptedIO.h"

#include <QTabBar>

#include <gtest/gtest.h>

namespace {

// Checks what reaches a dialog or page control from the standard form above it. The form subclass
// stands in for a data form: its page-refresh override records the page index and whether updates
// were off at that moment, because they are on again by the time a test can look. The fixture's
// icon list is passed to forms by address, and the buttons are then judged by pixel colour.
class TfrmSeiten : public TfrmovkStdForm {
    Q_OBJECT
public:
    using TfrmovkStdForm::TfrmovkStdForm;

    QList<int> loaded;
    bool heldWhileLoading = false;

    int doRefreshDetailsPages(int iPage) override
    {
        loaded << iPage;
        heldWhileLoading = !updatesEnabled();
        return 0;
    }
};

class ControlsOnStdForm : public testing::Test {
protected:
    ControlsOnStdForm()
    {
        // Each image's red value is its own index, so one pixel of a button tells which entry it
        // took: 27 for OK, 1 for Cancel. The loop must run to at least 28 for index 27 to exist.
        for (int i = 0; i < 28; ++i) {
            QPixmap image(16, 16);
            image.fill(QColor(i, 0, 0));
            icons.Add(image);
        }
    }

    static QColor glyphColor(const TovkBitBtn *Button)
    {
        return Button->icon().pixmap(16, 16).toImage().pixelColor(0, 0);
    }

    ScopedHost host;
    InstalledScriptedIO io;
    TovkImageList icons;
};

TEST_F(ControlsOnStdForm, aDialogTakesItsButtonImagesFromTheStandardFormThatOwnsIt)
{
    TfrmSeiten form;
    form.ovkStdFormParamsObj()->IconsKlein = &icons;
    TfrmovkStdDialog dialog(&form);
    EXPECT_EQ(glyphColor(dialog.btnOk), QColor(27, 0, 0));
    EXPECT_EQ(glyphColor(dialog.btnCancel), QColor(1, 0, 0));
}

TEST_F(ControlsOnStdForm, aDialogOwnedByAStandardFormsDialogTakesTheFormsImages)
{
    TfrmSeiten form;
    form.ovkStdFormParamsObj()->IconsKlein = &icons;
    TfrmovkStdDialog first(&form);
    // The owner here is a dialog, not the form, so the icons have to be found through first.
    TfrmovkStdDialog second(&first);
    EXPECT_EQ(glyphColor(second.btnOk), QColor(27, 0, 0));
    // A standard form without icons of its own gives none.
    TfrmSeiten plain;
    TfrmovkStdDialog third(&plain);
    EXPECT_TRUE(third.btnOk->icon().isNull());
}

TEST_F(ControlsOnStdForm, thePageControlOfAStandardFormLoadsAPageThroughTheFormWithUpdatesHeld)
{
    TfrmSeiten form;
    form.bUsePageSave = true;
    auto *pages = new TovkPageControl(&form);
    pages->bUsePageSave = true;
    pages->addTab(new QWidget, QStringLiteral("&Allgemein"));
    pages->addTab(new QWidget, QStringLiteral("&Details"));
    pages->resize(300, 200);
    form.show();
    EXPECT_EQ(pages->refreshDetails(), 0);
    // The letters are the tabs' mnemonics: d opens page 1, a goes back to page 0. The expected
    // list holds 0 once, so returning to a page already loaded does not load it again.
    EXPECT_TRUE(pages->DialogChar(QLatin1Char('d')));
    EXPECT_TRUE(pages->DialogChar(QLatin1Char('a')));
    EXPECT_EQ(form.loaded, (QList<int> { 0, 1 }));
    EXPECT_TRUE(form.heldWhileLoading);
    EXPECT_TRUE(form.updatesEnabled());
}

} // namespace

#include "ControlsOnStdForm_guitest.moc"
