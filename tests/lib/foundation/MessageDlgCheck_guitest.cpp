/*
 * Runs the real dialogs and operates them from inside. A modal dialog blocks its caller, so a test
 * first queues a reaction with onNextDialog and then makes the blocking call, whose event loop
 * runs the reaction. The reaction reads the dialog, stores what it saw in the test's local
 * variables and closes it; the checks after the call compare these and the returned value. Calls
 * that must show nothing get no reaction and are followed by dialogShownMeanwhile. The notice form
 * does not block, so its tests hold the form and operate it directly.
 */
#include "lib/foundation/MessageDlgCheck.h"

#include "platform/core/Exception.h"
#include "tests/support/WindowKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the reaction on the modal dialog that the code under test shows next; the reaction must close it.
// A dialog that the reaction leaves open is closed as a failure, so that a broken test cannot hang.
void onNextDialog(std::function<void(QWidget *)> reaction)
{
    // With a delay of 0 the timer waits for the next event loop, which is the one the dialog runs.
    // References captured by the reaction stay valid because the test is still inside the blocking
    // call at that time.
    QTimer::singleShot(0, [reaction] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // A failed ASSERT leaves just this lambda: the reaction is skipped, but the test goes on
        // after its call.
        ASSERT_NE(dialog, nullptr);
        reaction(dialog);
        // Also catches a reaction that a failed ASSERT cut short, since that returns to this point
        // with the dialog still open.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog was left open";
            dialog->done(QDialog::Rejected);
        }
    });
}

// True when a modal dialog came up while the pending events ran.
bool dialogShownMeanwhile()
{
    bool shown = false;
    QTimer::singleShot(0, [&shown] { shown = QApplication::activeModalWidget() != nullptr; });
    QCoreApplication::processEvents();
    return shown;
}

// Delivers the press straight to the widget, whether or not it has the focus; its effect is
// complete when the function returns.
void pressKey(QWidget *widget, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// The caption has to match exactly, with its '&'; without a match the result is null.
QPushButton *buttonWithText(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *button : box->buttons()) {
        if (button->text() == text)
            return qobject_cast<QPushButton *>(button);
    }
    return nullptr;
}

bool noMessageBoxLeft()
{
    // topLevelWidgets lists hidden windows as well, so a box that was created but never shown is
    // found too.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox *>(window))
            return false;
    }
    return true;
}

} // namespace

// --- Message dialog with check box ---------------------------------------------------------------------------

TEST(MessageDlgCheck, dontShowReturnsTheDefaultButtonWithoutADialog)
{
    bool dontShow = true;
    // No reaction is queued, so an opened dialog would block here; the flag set beforehand must
    // make the call return mrNo by itself.
    EXPECT_EQ(MessageDlgCheck("Titel", "Text", mtConfirmation, { mbYes, mbNo }, mrNo, 0, dontShow), mrNo);
    EXPECT_TRUE(dontShow);
    EXPECT_FALSE(dialogShownMeanwhile());
}

TEST(MessageDlgCheck, yesNoShowsEquallyWideCentredButtonsAndTheDefaultCheckCaption)
{
    QStringList captions;
    QString checkCaption;
    QString title;
    bool equalWidths = false;
    int leftGap = -1;
    int rightGap = -1;
    bool noIsDefault = false;
    onNextDialog([&](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        for (QAbstractButton *button : box->buttons())
            captions << button->text();
        QPushButton *yes = buttonWithText(box, "&Yes");
        QPushButton *no = buttonWithText(box, "&No");
        ASSERT_TRUE(yes && no);
        equalWidths = yes->width() == no->width();
        // The marked default button and the keyboard focus are separate things in Qt, so both are
        // compared.
        noIsDefault = box->defaultButton() == no && box->focusWidget() == no;
        // A button's own position is relative to its parent widget; mapTo gives it in coordinates
        // of the box, so that both gaps are measured from the same edges.
        const QRect yesRect(yes->mapTo(box, QPoint(0, 0)), yes->size());
        const QRect noRect(no->mapTo(box, QPoint(0, 0)), no->size());
        leftGap = qMin(yesRect.left(), noRect.left());
        // QRect::right() is the last column inside the rectangle, hence the 1: in a box 300 wide,
        // a button ending at column 279 leaves 300 - 1 - 279 = 20, which matches a left gap of 20.
        rightGap = box->width() - 1 - qMax(yesRect.right(), noRect.right());
        checkCaption = box->checkBox()->text();
        // Ticked before the click, because the click ends the dialog; the tick comes back through
        // dontShow.
        box->checkBox()->setChecked(true);
        yes->click();
    });
    bool dontShow = false;
    EXPECT_EQ(MessageDlgCheck("Frage", "Weiter?", mtConfirmation, { mbNo, mbYes }, mrNo, 0, dontShow), mrYes);
    EXPECT_TRUE(dontShow);
    EXPECT_EQ(title, "Frage");
    EXPECT_EQ(captions.size(), 2);
    EXPECT_TRUE(captions.contains("&Yes") && captions.contains("&No"));
    EXPECT_TRUE(equalWidths);
    EXPECT_TRUE(noIsDefault);
    // Two pixels of difference are allowed, as an odd remainder cannot be halved evenly.
    EXPECT_LE(qAbs(leftGap - rightGap), 2) << leftGap << " " << rightGap;
    EXPECT_EQ(checkCaption, "Don't show this dialog again");
}

TEST(MessageDlgCheck, everyButtonKindHasItsCaptionAndResult)
{
    const struct {
        TMsgDlgBtn kind;
        QString caption;
        TModalResult result;
    } cases[] = {
        { mbYes, "&Yes", mrYes },
        { mbNo, "&No", mrNo },
        { mbOK, "OK", mrOk },
        { mbCancel, "Cancel", mrCancel },
        { mbAbort, "&Abort", mrAbort },
        { mbRetry, "&Retry", mrRetry },
        { mbIgnore, "&Ignore", mrIgnore },
        { mbAll, "&All", mrAll },
        { mbNoToAll, "N&o to All", mrNoToAll },
        { mbYesToAll, "Yes to &All", mrYesToAll },
        { mbHelp, "&Help", mrHelp },
    };
    TMsgDlgButtons all;
    for (const auto &c : cases)
        all << c.kind;
    // Each round opens a dialog with all eleven buttons and clicks another one, so a caption wired
    // to the wrong result is found.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        // Stays 0 if the reaction does not get as far as counting, which then fails the check for
        // 1.
        int widths = 0;
        onNextDialog([&](QWidget *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            ASSERT_NE(box, nullptr);
            // Collects the different widths; a single entry means that the buttons are equally
            // wide.
            QSet<int> seen;
            for (QAbstractButton *button : box->buttons())
                seen << button->width();
            widths = int(seen.size());
            QPushButton *button = buttonWithText(box, c.caption);
            ASSERT_NE(button, nullptr);
            button->click();
        });
        bool dontShow = false;
        EXPECT_EQ(MessageDlgCheck("", "Alle Knöpfe", mtWarning, all, mrOk, 0, dontShow), c.result);
        EXPECT_EQ(widths, 1);
        EXPECT_FALSE(dontShow);
        // The way back: the result leads to the button kind it came from.
        EXPECT_EQ(ModalResultToBtn(c.result), c.kind);
    }
}

TEST(MessageDlgCheck, escapeChoosesCancelAndTheOwnCheckCaptionIsShown)
{
    QString checkCaption;
    onNextDialog([&](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        ASSERT_NE(box, nullptr);
        checkCaption = box->checkBox()->text();
        // Escape gives mrCancel although mrOk is the default button.
        pressKey(box, Qt::Key_Escape);
    });
    bool dontShow = false;
    EXPECT_EQ(MessageDlgCheck("", "Abbrechen?", mtInformation, { mbOK, mbCancel }, mrOk, 0, dontShow, "Nie wieder"),
        mrCancel);
    EXPECT_EQ(checkCaption, "Nie wieder");
    EXPECT_FALSE(dontShow);
}

TEST(MessageDlgCheck, aButtonOfNoKnownKindIsAnInternalErrorAndLeavesNoDialog)
{
    try {
        ModalResultToBtn(42);
        FAIL() << "no exception";
    } catch (const EovkException &e) {
        EXPECT_EQ(e.message(), "ModalResultToBtn: unknown modalresult 42");
    }
    bool dontShow = false;
    // The valid mbOK stands beside the unknown kind, so a box may already be partly built when the
    // exception comes; the checks below make sure that none is left over.
    EXPECT_THROW(
        MessageDlgCheck("", "x", mtError, { mbOK, static_cast<TMsgDlgBtn>(99) }, mrOk, 0, dontShow), EovkException);
    QCoreApplication::processEvents();
    EXPECT_TRUE(noMessageBoxLeft());
    EXPECT_FALSE(dialogShownMeanwhile());
}

// --- System error text -----------------------------------------------------------------------------------------

TEST(ErrorMsg, negativeCodesGiveTheTextOfTheirAbsoluteValue)
{
    EXPECT_FALSE(ErrorMsg(5).isEmpty());
    EXPECT_EQ(ErrorMsg(-5), ErrorMsg(5));
    EXPECT_NE(ErrorMsg(2), ErrorMsg(5));
    // INT_MIN has no positive counterpart in an int, so a plain negation would overflow; the call
    // must still give some text.
    EXPECT_FALSE(ErrorMsg(INT_MIN).isEmpty());
}

// --- File dialogs -------------------------------------------------------------------------------------------------

TEST(FileDialogs, filterTextBecomesNameFilters)
{
    const struct {
        // Descriptions and patterns alternate between the '|' signs. "*.*" becomes "*", which also
        // matches names without a dot, a ';' between patterns becomes a blank, and a description
        // without a pattern is given "*".
        QString filter;
        QStringList expected;
    } cases[] = {
        { "", {} },
        { "Alle Dateien|*.*", { "Alle Dateien (*)" } },
        { "DOC-Dateien|*.doc|XLS-Dateien|*.xls|Alle Dateien|*.*",
            { "DOC-Dateien (*.doc)", "XLS-Dateien (*.xls)", "Alle Dateien (*)" } },
        { "Texte|*.txt; *.log", { "Texte (*.txt *.log)" } },
        { "Ohne Muster", { "Ohne Muster (*)" } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(FilterTextToNameFilters(c.filter), c.expected) << c.filter.toStdString();
}

TEST(FileDialogs, areQtsOwnDialogsAndKeepTheirFilterText)
{
    TovkOpenDialog open;
    TovkSaveDialog save;
    EXPECT_TRUE(open.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_TRUE(save.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(open.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(save.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_TRUE(save.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_FALSE(open.OpenDialogDetail());
    // One call feeds both getters below: the text is kept as it was given, and its translated form
    // becomes the name filters.
    open.setFilterText("Texte|*.txt|Alle Dateien|*.*");
    EXPECT_EQ(open.filterText(), "Texte|*.txt|Alle Dateien|*.*");
    EXPECT_EQ(open.nameFilters(), QStringList({ "Texte (*.txt)", "Alle Dateien (*)" }));
}

TEST(FileDialogs, detailViewPlacesTheSaveDialogAt740By400AroundTheScreenCentre)
{
    TovkSaveDialog save;
    save.setOpenDialogDetail(true);
    QSize size;
    QPoint pos;
    // Starts as List, so that Detail can only come from the dialog.
    QFileDialog::ViewMode mode = QFileDialog::List;
    onNextDialog([&](QWidget *dialog) {
        // Lets events still pending from the opening run, so that size and position are read when
        // they have settled.
        QCoreApplication::processEvents();
        size = dialog->size();
        pos = dialog->pos();
        mode = save.viewMode();
        save.reject();
    });
    EXPECT_FALSE(save.Execute());
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(size, QSize(740, 400));
    // 370 and 200 are half of 740 and 400: on a screen of 1920 by 1080 the upper left corner lies
    // at 590, 340.
    EXPECT_EQ(pos, QPoint(screen.width() / 2 - 370, screen.height() / 2 - 200));
    EXPECT_EQ(mode, QFileDialog::Detail);
}

TEST(FileDialogs, withoutDetailViewTheDialogKeepsItsSizeAndTheChosenFileIsReturned)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("daten.txt");
    {
        // The enclosing block destroys f and so closes the file before the dialog looks into the
        // folder.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    TovkOpenDialog open;
    open.setDirectory(dir.path());
    open.setFilterText("Texte|*.txt");
    open.selectFile(file);
    QSize size;
    onNextDialog([&](QWidget *) {
        QCoreApplication::processEvents();
        size = open.size();
        // accept is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(&open, "accept");
    });
    EXPECT_TRUE(open.Execute());
    EXPECT_NE(size, QSize(740, 400));
    EXPECT_EQ(open.selectedFiles(), QStringList(file));
}

// --- Notice form --------------------------------------------------------------------------------------------------

TEST(HinweisNonModal, modeChoosesTheButtons)
{
    const struct {
        // 0 leaves just the OK button, 1 and 2 show the other two, and 2 gives these their own
        // captions. 7 stands for a value outside these and shows all three.
        int modus;
        bool ja, ok, nein;
        QString jaCaption, neinCaption;
    } cases[] = {
        { 0, false, true, false, "&Weiter", "&Abbrechen" },
        { 1, true, false, true, "&Weiter", "&Abbrechen" },
        { 2, true, false, true, "Speichern", "Abbrechen" },
        { 7, true, true, true, "&Weiter", "&Abbrechen" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.modus);
        TfrmHinweisNonModal form;
        EXPECT_EQ(form.windowTitle(), "Hinweis");
        EXPECT_EQ(form.btnOk->text(), "&Schließen");
        form.setModus(c.modus);
        // The form is not shown here, so isVisible would be false for each button; isVisibleTo
        // tells whether it would appear together with the form.
        EXPECT_EQ(form.btnJa->isVisibleTo(&form), c.ja);
        EXPECT_EQ(form.btnOk->isVisibleTo(&form), c.ok);
        EXPECT_EQ(form.btnNein->isVisibleTo(&form), c.nein);
        EXPECT_EQ(form.btnJa->text(), c.jaCaption);
        EXPECT_EQ(form.btnNein->text(), c.neinCaption);
    }
}

TEST(HinweisNonModal, buttonsSetTheResultAndCloseTheForm)
{
    const struct {
        // A pointer to a member lets the table name a button before there is a form; it is applied
        // to the new form of each round.
        QPushButton *TfrmHinweisNonModal::*button;
        // btnJa and btnOk share 1; 0 is the state before an answer.
        int result;
    } cases[] = {
        { &TfrmHinweisNonModal::btnJa, 1 },
        { &TfrmHinweisNonModal::btnOk, 1 },
        { &TfrmHinweisNonModal::btnNein, 2 },
    };
    for (const auto &c : cases) {
        TfrmHinweisNonModal form;
        form.memoMessage->setPlainText("Dokument in Bearbeitung");
        // show returns at once, so the click can follow directly, without a queued reaction.
        form.show();
        EXPECT_FALSE(form.isModal());
        EXPECT_EQ(form.iResult, 0);
        (form.*c.button)->click();
        EXPECT_EQ(form.iResult, c.result);
        EXPECT_FALSE(form.isVisible());
        EXPECT_TRUE(form.memoMessage->isReadOnly());
    }
}

// The notice stands beside the document the clerk is working on and has its text focused: Return or Escape there
// answers nothing (Escape would close the document unsaved, Return save and close it); a focused button takes Return.
TEST(HinweisNonModal, onlyItsButtonsAnswerIt)
{
    const struct {
        const char *what;
        // Null puts the focus into the text.
        QPushButton *TfrmHinweisNonModal::*focus;
        int key;
        int result;
    } cases[] = {
        { "Return in the text", nullptr, Qt::Key_Return, 0 },
        { "Enter in the text", nullptr, Qt::Key_Enter, 0 },
        { "Escape in the text", nullptr, Qt::Key_Escape, 0 },
        { "Escape on Speichern", &TfrmHinweisNonModal::btnJa, Qt::Key_Escape, 0 },
        { "Return on Speichern", &TfrmHinweisNonModal::btnJa, Qt::Key_Return, 1 },
        { "Return on Abbrechen", &TfrmHinweisNonModal::btnNein, Qt::Key_Return, 2 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TfrmHinweisNonModal form;
        // Mode 2 gives btnJa the caption Speichern and btnNein Abbrechen, the names used in the
        // rows.
        form.setModus(2);
        form.memoMessage->setPlainText("Dokument in Bearbeitung");
        // Comes before setFocus, since a widget gets the keyboard focus only while its window is
        // active.
        activateWindow(&form);
        QWidget *focus = c.focus ? static_cast<QWidget *>(form.*c.focus) : form.memoMessage;
        focus->setFocus();
        QApplication::processEvents();
        typeWindowKey(focus, c.key, Qt::NoModifier);
        QApplication::processEvents();
        EXPECT_EQ(form.iResult, c.result);
        // The form closes exactly when it was answered; an ignored key leaves it open with result
        // 0.
        EXPECT_EQ(form.isVisible(), c.result == 0);
    }
}

// --- Choice dialog ------------------------------------------------------------------------------------------------

TEST(AbfrageDlg, blankItemsGiveZeroWithoutADialog)
{
    // The items, here a single blank, are the fifth argument. They count as none, so 0 comes back
    // although item 1 is the default; a dialog would block here, as no reaction is queued.
    EXPECT_EQ(ShowAbfrageDlg(nullptr, "Abfrage", "Text", "", " ", "", 1, true), 0);
    EXPECT_FALSE(dialogShownMeanwhile());
}

TEST(AbfrageDlg, theDefaultItemIsSelectedAndOkReturnsItsNumber)
{
    QString title;
    QString memo;
    QString group;
    int selected = 0;
    onNextDialog([&](QWidget *dialog) {
        auto *dlg = qobject_cast<TfrmAbfrageDlg *>(dialog);
        ASSERT_NE(dlg, nullptr);
        title = dlg->windowTitle();
        memo = dlg->Memo1->toPlainText();
        group = dlg->rbg->title();
        // Items are numbered from 1, so the default 2 means " B ", the second of the list.
        selected = dlg->selectedItem();
        EXPECT_TRUE(dlg->Memo1->isReadOnly());
        EXPECT_EQ(dlg->aRdb.size(), 3);
        dlg->btnOk->click();
    });
    EXPECT_EQ(ShowAbfrageDlg(nullptr, "Auswahl", "Was nun?", "Aktion", "A; B ;C", "", 2, true), 2);
    EXPECT_EQ(title, "Auswahl");
    EXPECT_EQ(memo, "Was nun?");
    EXPECT_EQ(group, "Aktion");
    EXPECT_EQ(selected, 2);
}

TEST(AbfrageDlg, cancelEscapeAndNoSelectionGiveZero)
{
    const std::function<void(TfrmAbfrageDlg *)> reactions[] = {
        [](TfrmAbfrageDlg *dlg) { dlg->btnCancel->click(); },
        [](TfrmAbfrageDlg *dlg) { pressKey(dlg, Qt::Key_Escape); },
        [](TfrmAbfrageDlg *dlg) { dlg->btnOk->click(); },
    };
    // Paired with the reactions by index. Item 2 is preselected for Cancel and Escape, so their 0
    // shows that the selection is discarded; OK is clicked with default 0, where no item is
    // selected.
    const int defaults[] = { 2, 2, 0 };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        onNextDialog([&, i](QWidget *dialog) { reactions[i](qobject_cast<TfrmAbfrageDlg *>(dialog)); });
        EXPECT_EQ(ShowAbfrageDlg(nullptr, "Abfrage", "", "", "A;B;C", "", defaults[i], true), 0);
    }
}

TEST(AbfrageDlg, withoutCancelTheOkButtonTakesItsPlaceAndEscapeStillCancels)
{
    // Starts as true, so that the check below fails if the reaction never ran.
    bool cancelVisible = true;
    QRect okRect;
    QRect cancelRect;
    onNextDialog([&](QWidget *dialog) {
        auto *dlg = qobject_cast<TfrmAbfrageDlg *>(dialog);
        // Read while the dialog is open, because afterwards isVisible would be false in any case.
        cancelVisible = dlg->btnCancel->isVisible();
        okRect = dlg->btnOk->geometry();
        cancelRect = dlg->btnCancel->geometry();
        pressKey(dlg, Qt::Key_Escape);
    });
    // The last argument, false, takes the Cancel button away, but Escape must still end the dialog
    // with 0.
    EXPECT_EQ(ShowAbfrageDlg(nullptr, "Abfrage", "", "", "A;B", "", 1, false), 0);
    EXPECT_FALSE(cancelVisible);
    EXPECT_EQ(okRect, cancelRect);
}

TEST(AbfrageDlg, anEmptyItemHasNoVisibleRadioButtonButKeepsTheNumbering)
{
    bool middleVisible = true;
    onNextDialog([&](QWidget *dialog) {
        auto *dlg = qobject_cast<TfrmAbfrageDlg *>(dialog);
        ASSERT_EQ(dlg->aRdb.size(), 3);
        // The empty item keeps its place in aRdb with a hidden button, so the number stays index
        // plus 1: choosing aRdb[2] returns 3.
        middleVisible = dlg->aRdb[1]->isVisible();
        EXPECT_TRUE(dlg->aRdb[0]->isVisible());
        EXPECT_TRUE(dlg->aRdb[2]->isVisible());
        dlg->aRdb[2]->setChecked(true);
        dlg->btnOk->click();
    });
    EXPECT_EQ(ShowAbfrageDlg(nullptr, "Abfrage", "", "", "A;;C", "", 0, true), 3);
    EXPECT_FALSE(middleVisible);
}

TEST(AbfrageDlg, hintsAreShownBelowBoldCaptionsAndAnItemWithoutHintTakes18Pixels)
{
    onNextDialog([&](QWidget *dialog) {
        auto *dlg = qobject_cast<TfrmAbfrageDlg *>(dialog);
        ASSERT_EQ(dlg->aRdb.size(), 3);
        EXPECT_TRUE(dlg->bHints);
        // One hint is enough to make the captions bold, also that of the second item, which has
        // none.
        for (QRadioButton *radio : dlg->aRdb)
            EXPECT_TRUE(radio->font().bold());
        EXPECT_EQ(dlg->aLbl[0]->text(), "Speichert alles");
        EXPECT_TRUE(dlg->aLbl[0]->isVisible());
        // The middle hint between the two semicolons is empty, so its label is hidden.
        EXPECT_FALSE(dlg->aLbl[1]->isVisible());
        EXPECT_TRUE(dlg->aLbl[2]->isVisible());
        const int first = dlg->aRdb[0]->y();
        EXPECT_EQ(first, 18);
        // The label begins 18 pixels below its caption and is indented to 26.
        EXPECT_EQ(dlg->aLbl[0]->y(), first + 18);
        EXPECT_EQ(dlg->aLbl[0]->x(), 26);
        // A row with a hint takes the label's height plus 24: 18 for the caption and 6 of space
        // below. With a label 16 high, the second button lies at 18 + 16 + 24 = 58 and the third,
        // after a row without hint, at 76.
        EXPECT_EQ(dlg->aRdb[1]->y(), first + dlg->aLbl[0]->height() + 24);
        EXPECT_EQ(dlg->aRdb[2]->y(), dlg->aRdb[1]->y() + 18);
        // The last row is closed like the first, with 6 more pixels for the frame: in the same
        // example 76 + 16 + 24 + 6 = 122.
        EXPECT_EQ(dlg->rbg->height(), dlg->aRdb[2]->y() + dlg->aLbl[2]->height() + 24 + 6);
        dlg->btnCancel->click();
    });
    EXPECT_EQ(ShowAbfrageDlg(nullptr, "Bestätigen", "", "", "Speichern;Verwerfen;Abbrechen",
                  "Speichert alles;;Nichts geschieht", 1, true),
        0);
}

TEST(AbfrageDlg, withoutHintsCaptionsAreNotBoldAndABlankTextHidesTheMemo)
{
    onNextDialog([&](QWidget *dialog) {
        auto *dlg = qobject_cast<TfrmAbfrageDlg *>(dialog);
        EXPECT_FALSE(dlg->bHints);
        EXPECT_FALSE(dlg->aRdb[0]->font().bold());
        EXPECT_FALSE(dlg->Memo1->isVisible());
        // With the memo hidden the group moves up to the top margin and leaves no gap.
        EXPECT_EQ(dlg->rbg->y(), 8);
        EXPECT_EQ(dlg->aRdb[1]->y(), dlg->aRdb[0]->y() + 18);
        // right() and bottom() are the last pixels inside the group, so 1 is added before the
        // distances of 10 and 36.
        EXPECT_EQ(dlg->panelButton->x(), dlg->rbg->geometry().right() + 1 + 10);
        EXPECT_EQ(dlg->height(), dlg->rbg->geometry().bottom() + 1 + 36);
        dlg->btnCancel->click();
    });
    EXPECT_EQ(ShowAbfrageDlg(nullptr, "Abfrage", "  ", "", "A;B", "", 0, true), 0);
}

TEST(AbfrageDlg, aLongTextWidensTheDialogAndTheGroupGoesBelowTheMemo)
{
    const QString longLine(80, QLatin1Char('W'));
    onNextDialog([&](QWidget *dialog) {
        auto *dlg = qobject_cast<TfrmAbfrageDlg *>(dialog);
        EXPECT_TRUE(dlg->Memo1->isVisible());
        // The memo must hold the longest line and 8 more pixels, measured in its own font, so the
        // check does not depend on which font is installed.
        EXPECT_GE(dlg->Memo1->width(), dlg->Memo1->fontMetrics().horizontalAdvance(longLine) + 8);
        EXPECT_EQ(dlg->rbg->width(), dlg->Memo1->width());
        EXPECT_EQ(dlg->rbg->y(), dlg->Memo1->geometry().bottom() + 1 + 8);
        // Three lines are the least height, even though this text has two.
        EXPECT_GE(dlg->Memo1->height(), 3 * dlg->Memo1->fontMetrics().lineSpacing());
        dlg->btnCancel->click();
    });
    EXPECT_EQ(ShowAbfrageDlg(nullptr, "Abfrage", longLine + "\r\nzweite Zeile", "", "A", "", 0, true), 0);
}

TEST(AbfrageDlg, theMemoIsHighEnoughForItsWholeText)
{
    // One text of a single paragraph and one with four lines, the third of them empty, which needs
    // its height as well.
    for (const QString &text : { QStringLiteral("Zu der Meldung wurden zwei mögliche Betriebe gefunden."),
             QStringLiteral("Erste Zeile\r\nzweite, etwas längere Zeile der Frage\r\n\r\nletzte Zeile") }) {
        onNextDialog([&](QWidget *dialog) {
            auto *dlg = qobject_cast<TfrmAbfrageDlg *>(dialog);
            // Pending layout events run first, because the scroll bar's range is not final before
            // them.
            QCoreApplication::processEvents();
            // Nothing to scroll down to: every line is in view.
            EXPECT_EQ(dlg->Memo1->verticalScrollBar()->maximum(), 0) << text.toStdString();
            dlg->btnCancel->click();
        });
        EXPECT_EQ(ShowAbfrageDlg(nullptr, "Abfrage", text, "", "A;B", "Erklärung A;", 1, true), 0);
    }
}

TEST(AbfrageDlg, aDoubleClickOnAChoiceClosesWithOk)
{
    onNextDialog([&](QWidget *dialog) {
        auto *dlg = qobject_cast<TfrmAbfrageDlg *>(dialog);
        QRadioButton *radio = dlg->aRdb[1];
        const QPoint centre = radio->rect().center();
        // Sent without an ordinary press before it, so the double click itself must select the
        // item as well as confirm: 2 comes back although item 1 was the default.
        QMouseEvent click(QEvent::MouseButtonDblClick, centre, radio->mapToGlobal(centre), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(radio, &click);
    });
    EXPECT_EQ(ShowAbfrageDlg(nullptr, "Abfrage", "", "", "A;B;C", "", 1, true), 2);
}

TEST(AbfrageDlg, aFormHigherThanNineTenthsOfTheScreenShrinksAtTheMemo)
{
    QStringList lines;
    // Sixty lines make the form higher than the limit, so that it has to shrink.
    for (int i = 1; i <= 60; ++i)
        lines << QStringLiteral("Zeile %1").arg(i);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    onNextDialog([&](QWidget *dialog) {
        auto *dlg = qobject_cast<TfrmAbfrageDlg *>(dialog);
        // Whole-number arithmetic: a screen 1080 high gives 972, and the centred form then starts
        // at (1080 - 972) / 2 = 54.
        EXPECT_EQ(dlg->height(), screen.height() * 9 / 10);
        EXPECT_GT(dlg->Memo1->height(), 0);
        // The memo alone gives up height; the group keeps its distance of 8 below it, and the
        // buttons stay level with the group.
        EXPECT_EQ(dlg->rbg->y(), dlg->Memo1->geometry().bottom() + 1 + 8);
        EXPECT_EQ(dlg->panelButton->y(), dlg->rbg->y());
        // The shortened memo no longer shows the whole text, so its scroll bars are switched on
        // for good.
        EXPECT_EQ(dlg->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(dlg->Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(dlg->y(), (screen.height() - dlg->height()) / 2);
        dlg->btnCancel->click();
    });
    EXPECT_EQ(ShowAbfrageDlg(nullptr, "Abfrage", lines.join("\r\n"), "", "A;B;C", "", 1, true), 0);
}
