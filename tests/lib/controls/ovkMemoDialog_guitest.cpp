// The memo dialog's error position, the failed-statement window with its question, retry and header, the plain
// text window and printing; both windows reached through the data layer's routines once installed.
#include "lib/controls/ovkMemoDialog.h"

#include "lib/controls/ovkMemoBasic.h"
#include "lib/source/TextDialogs.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/PrintDialogs.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/ScriptedIO.h"

#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The memo hands its text back with CR LF line ends, so expected texts are joined with both
// characters.
const QString CRLF = QStringLiteral("\r\n");

// The selected text and the 0-based line of the caret, as "text@line".
QString selectionOf(const TovkMemoDialog *dialog)
{
    // Both parts come from the cursor after the selection was made. A selected "x" on the second
    // line gives "x@1", and an empty selection leaves just "@" and the line.
    const QTextCursor cursor = dialog->Memo->textCursor();
    return cursor.selectedText() + u'@' + QString::number(cursor.blockNumber());
}

// Members are built before SetUp and destroyed after TearDown, so the host and the scripted IO
// exist during the whole time the text dialogs are installed.
class TextWindows : public testing::Test {
protected:
    // installTextDialogs returns the routines that were in force before. TearDown hands them back,
    // so that no other test meets the ones installed here.
    void SetUp() override { previous = installTextDialogs(); }
    void TearDown() override { installTextDialogs(previous); }

    // Runs the reaction on the memo dialog that comes up next.
    static void onMemoDialog(std::function<void(TovkMemoDialog *)> reaction)
    {
        // The reaction is captured by value because it runs later, when the dialog comes up and
        // this function has returned. ASSERT_NE leaves only the lambda, so for a dialog of another
        // class the test fails and the reaction is skipped.
        onNextDialog([reaction](QDialog *dialog) {
            auto *memoDialog = qobject_cast<TovkMemoDialog *>(dialog);
            ASSERT_NE(memoDialog, nullptr);
            reaction(memoDialog);
        });
    }

    TextDialogs previous;
    ScopedHost host;
    InstalledScriptedIO io;
};

} // namespace

TEST(MemoDialog, gotoSelectionSelectsTheWordAtAnOffsetOrALineAndColumn)
{
    // The first line has 21 characters (0 to 20), CR and LF take 21 and 22, and "where " takes 23
    // to 28. The x therefore stands at offset 29, although a QTextDocument counts the line break
    // as one position.
    const QString text = QStringLiteral("select a_1, b$ from t\r\nwhere x = 1\r\n  and y-z = ü2");
    struct Case {
        // A single number is an offset from 0, while "line;column" counts both from 1. So "7" and
        // "1;8" name the same place, the start of a_1.
        const char *position;
        const char *selected;
    } cases[] = {
        { "0", "select@0" }, { "7", "a_1@0" }, { "11", " @0" }, // a single character where no word starts
        { "29", "x@1" }, // offsets count both characters of CR LF
        { "1;8", "a_1@0" }, { "2;7", "x@1" }, { "3;7", "y-z@2" }, { "3;13", "ü2@2" }, { " ", "@0" }, // blank: nothing
        { "0;3", "@0" }, // a line below 1: nothing
        { "9;1", "select@0" }, // beyond the last line the word at the caret
    };
    for (const Case &c : cases) {
        // Each case gets a new dialog, so the caret starts on the first word. The case "9;1"
        // depends on this, as it selects the word at the caret.
        TovkMemoDialog dialog;
        dialog.Memo->setText(text);
        dialog.GotoSelection(QString::fromUtf8(c.position));
        EXPECT_EQ(selectionOf(&dialog), QString::fromUtf8(c.selected)) << c.position;
    }
}

TEST(MemoDialog, theSelectedLineIsScrolledIntoView)
{
    // The 200 lines are meant to be more than the memo can show at once, so the far positions can
    // only become visible by scrolling.
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines << "zeile" + QString::number(i);
    for (const char *position : { "150;1", "5;1", "200;1" }) {
        TovkMemoDialog dialog;
        dialog.Memo->setText(lines.join(CRLF));
        // The dialog is shown before the jump, because the check below compares the caret with the
        // real size of the viewport.
        dialog.show();
        dialog.GotoSelection(position);
        // The part before the "@" is the selected word, and the part before the ";" is the line
        // number: "150;1" must select "zeile150".
        EXPECT_EQ(selectionOf(&dialog).section(u'@', 0, 0), "zeile" + QString(position).section(u';', 0, 0));
        EXPECT_TRUE(dialog.Memo->viewport()->rect().contains(dialog.Memo->cursorRect())) << position;
    }
}

TEST(MemoDialog, enterClosesTheDialogOnlyWhenTheMemoIsReadOnly)
{
    TovkMemoDialog dialog;
    dialog.Memo->setText("eins");
    dialog.show();
    // The same key event is sent twice. While the memo can be edited, Return goes in as a line
    // break at the caret, which stands before "eins".
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(dialog.Memo, &enter);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Memo->Text(), CRLF + "eins");

    // Read-only, the memo has no use for Return, and the key closes the dialog as OK would.
    dialog.Memo->setReadOnly(true);
    QApplication::sendEvent(dialog.Memo, &enter);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(MemoDialog, printingClosesTheDialogWithOk)
{
    TovkMemoDialog dialog;
    dialog.setWindowTitle("Bericht");
    dialog.Memo->setText("Zeile");
    dialog.show();
    QString docName;
    // The reaction has to be registered before the click, since the print dialog opens while the
    // click is being handled.
    onNextDialog([&docName](QDialog *d) {
        auto *print = qobject_cast<QPrintDialog *>(d);
        ASSERT_NE(print, nullptr);
        docName = print->printer()->docName();
        // Cancelling the print dialog does not count as a failed print: the memo dialog still
        // closes with Accepted.
        print->reject();
    });
    dialog.btnPrint->click();
    EXPECT_EQ(docName, "Bericht");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// A printer or file that does not take the page is told, and the dialog stays for another try.
TEST_F(TextWindows, aPrintThatFailsIsToldAndKeepsTheDialogOpen)
{
    QTemporaryDir dir;
    TovkMemoDialog dialog;
    dialog.Memo->setText("Zeile");
    dialog.show();
    // The folder "fehlt" is never created inside the temporary directory, so the printer cannot
    // open its output file there.
    printToFileInDialog(dir.filePath(QStringLiteral("fehlt/text.pdf")));
    dialog.btnPrint->click();
    EXPECT_EQ(io.texts(QStringLiteral("Error")), QStringList { "Der Text konnte nicht gedruckt werden." });
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(TextWindows, sqlErrorSelectsTheShiftedErrorPosition)
{
    // Counted with CR LF, "from" starts at offset 10, "where" at 18 and "nmae" at 24, the offset
    // used in the third case.
    const QString sql = QStringLiteral("select *\r\nfrom t\r\nwhere nmae = 1");
    struct Case {
        const char *position;
        const char *selected;
    } cases[] = {
        { "3;7", "nmae@3" }, // column 7 of the statement's third line, the dialog's fourth
        { "0", "select@1" }, // the offset moves past the header
        { "24", "nmae@3" },
        { "", "@0" },
    };
    for (const Case &c : cases) {
        QString shown;
        // The statement is passed by reference and can be written back. Each case works on a copy,
        // so the check after the call shows that Cancel left it alone.
        QString text = sql;
        onMemoDialog([&shown](TovkMemoDialog *dialog) {
            shown = selectionOf(dialog);
            dialog->btnCancel->click();
        });
        // The header line "-- SQL-Fehler : ORA-00904" has 25 characters and CR LF adds 2, so
        // offset 0 of the statement becomes 27 in the memo and 24 becomes 51. For a "line;column"
        // position the line alone grows by one.
        EXPECT_FALSE(ShowSQLErrorDialog("SQL-Fehler : ORA-00904", text, true, c.position));
        EXPECT_EQ(shown, QString::fromUtf8(c.selected)) << c.position;
        EXPECT_EQ(text, sql);
    }
}

TEST_F(TextWindows, sqlErrorRetryReturnsTheEditedStatementWithoutTheHeader)
{
    const QString caption = QStringLiteral("SQL-Fehler : ORA-00942");
    // The last line repeats the header in lower case. Taking the header out by searching the text
    // for it, regardless of case, would wrongly remove this line too.
    QString sql = QStringLiteral("select 1 from tab\r\n-- sql-fehler : ora-00942\r\n");
    QString memoText;
    QString font;
    int retryWidth = 0;
    int gap = 0;
    bool retryIsDefault = true;
    onMemoDialog([&](TovkMemoDialog *dialog) {
        memoText = dialog->Memo->Text();
        font = dialog->Memo->font().family();
        retryWidth = dialog->btnOk->width();
        gap = dialog->btnCancel->x() - dialog->btnOk->x();
        // Both flags are read because a QDialog can make an autoDefault button its default one
        // when the button gets the focus.
        retryIsDefault = dialog->btnOk->isDefault() || dialog->btnOk->autoDefault();
        EXPECT_FALSE(dialog->Memo->isReadOnly());
        EXPECT_EQ(dialog->Memo->lineWrapMode(), QPlainTextEdit::NoWrap);
        // "tab" occurs once in the memo, in the statement. The header stays in the edited text, so
        // the routine has to strip it before returning the statement.
        dialog->Memo->setText(dialog->Memo->Text().replace("tab", "dual"));
        dialog->btnOk->click();
    });
    EXPECT_TRUE(ShowSQLErrorDialog(caption, sql, true, QString()));
    EXPECT_EQ(memoText, "-- " + caption + CRLF + "select 1 from tab" + CRLF + "-- sql-fehler : ora-00942" + CRLF);
    // A line of the statement that reads like the header stays.
    EXPECT_EQ(sql, "select 1 from dual" + CRLF + "-- sql-fehler : ora-00942" + CRLF);
    EXPECT_EQ(font, "Courier New");
    EXPECT_EQ(retryWidth, 100);
    // The gap runs from left edge to left edge, so behind a retry button 100 wide it leaves 10
    // pixels before Cancel.
    EXPECT_EQ(gap, 110);
    EXPECT_FALSE(retryIsDefault);
}

TEST_F(TextWindows, sqlErrorWithoutRetryOnlyCloses)
{
    QString sql = QStringLiteral("select x from dual");
    bool cancelShown = true;
    QString closeText;
    onMemoDialog([&](TovkMemoDialog *dialog) {
        cancelShown = dialog->btnCancel->isVisible();
        closeText = dialog->btnOk->text();
        // The text is changed and OK is clicked, yet without retry the call returns false and the
        // caller's statement stays as it was.
        dialog->Memo->setText("anders");
        dialog->btnOk->click();
    });
    EXPECT_FALSE(ShowSQLErrorDialog("SQL-Fehler", sql, false, "0"));
    EXPECT_FALSE(cancelShown);
    EXPECT_EQ(closeText, "&Schließen");
    EXPECT_EQ(sql, "select x from dual");
}

TEST_F(TextWindows, sqlErrorAsksFirstWhenTheSiteWantsIt)
{
    host->SetGloParamBool("GloShowQueryForSQLError", true);
    QString sql = QStringLiteral("select 1");
    // The answer is queued before the call that asks the question. After a No the memo dialog is
    // not expected, so no reaction is registered for it.
    io.answer(ovkIO_AnswerNo);
    EXPECT_FALSE(ShowSQLErrorDialog("SQL-Fehler", sql, true, QString()));
    ASSERT_EQ(io.questions().size(), 1);
    EXPECT_EQ(io.questions()[0].text,
        "Es ist ein technischer Fehler in einer Datenbankabfrage aufgetreten. Benachrichtigen Sie bitte Ihren "
        "System-Administrator zur Aktualisierung Ihres Systems."
            + CRLF + CRLF + "Wollen Sie Details zu dem Fehler ansehen?");

    io.answer(ovkIO_AnswerOkYes);
    bool shown = false;
    onMemoDialog([&shown](TovkMemoDialog *dialog) {
        shown = true;
        dialog->btnOk->click();
    });
    EXPECT_TRUE(ShowSQLErrorDialog("SQL-Fehler", sql, true, QString()));
    EXPECT_TRUE(shown);
    // Retrying without an edit gives back the same statement, so adding the header and removing it
    // cancel each other out.
    EXPECT_EQ(sql, "select 1");
}

TEST_F(TextWindows, memoShowsTheTextReadOnlyAndKeepsTheDesignedSizeForZero)
{
    struct Case {
        bool wrap;
        int height, width;
    } cases[] = { { true, 0, 0 }, { false, 300, 500 } };
    // The size of a fresh dialog is the measure for the zero case, so the test needs no fixed
    // numbers when the design changes.
    const QSize designed = TovkMemoDialog().size();
    for (const Case &c : cases) {
        QSize size;
        QString text;
        // The flags start with the opposite of what is expected, so a reaction that never ran
        // would not pass the checks.
        bool readOnly = false;
        bool okIsDefault = false;
        bool cancelShown = true;
        QPlainTextEdit::LineWrapMode wrap = QPlainTextEdit::NoWrap;
        onMemoDialog([&](TovkMemoDialog *dialog) {
            size = dialog->size();
            text = dialog->windowTitle() + u'|' + dialog->Memo->Text() + u'|' + dialog->Memo->font().family();
            readOnly = dialog->Memo->isReadOnly();
            okIsDefault = dialog->btnOk->isDefault();
            cancelShown = dialog->btnCancel->isVisible();
            wrap = dialog->Memo->lineWrapMode();
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            // Return in the read-only memo ends the dialog, so this test needs no button click.
            QApplication::sendEvent(dialog->Memo, &enter);
        });
        ShowMemoDialog("Hinweis", "Zeile 1" + CRLF + "Zeile 2", c.wrap, c.height, c.width);
        // The case lists height before width, while QSize takes the width first: { false, 300, 500
        // } must give QSize(500, 300).
        EXPECT_EQ(size, c.height ? QSize(c.width, c.height) : designed);
        EXPECT_EQ(text, "Hinweis|Zeile 1" + CRLF + "Zeile 2|Courier New");
        EXPECT_TRUE(readOnly);
        EXPECT_TRUE(okIsDefault);
        EXPECT_FALSE(cancelShown);
        EXPECT_EQ(wrap, c.wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    }
}
