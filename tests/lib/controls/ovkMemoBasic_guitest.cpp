// The memo's search in both directions, the asked search and its repetition, and its keys.
#include "lib/controls/ovkMemoBasic.h"

#include "tests/support/ModalDialogs.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedIO.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// Checks the memo's searches, keys and text offsets on one short text that is loaded afresh for
// each test. A hit becomes the selection, and the next search starts from there, so the tests set
// and read the selection to steer and judge a search. The dialogs are modal, so their answer is
// queued before the call that opens them. The searches leave their direction in bForwardSearch and
// the asked ones their text in sFindText for the repetition, which makes the order of searches
// within a test matter.
const QString TEXT = QStringLiteral("Alpha beta\r\nALPHA gamma\r\nalpha");

class Memo : public testing::Test {
protected:
    void SetUp() override { memo.setText(TEXT); }

    // The selection as "start:length".
    QString selection() const
    {
        const QTextCursor c = memo.textCursor();
        return QString::number(c.selectionStart()) + u':' + QString::number(c.selectionEnd() - c.selectionStart());
    }
    void select(int start, int length)
    {
        QTextCursor c = memo.textCursor();
        // The first call drops the anchor at the start, and KeepAnchor then stretches the
        // selection to its end.
        c.setPosition(start);
        c.setPosition(start + length, QTextCursor::KeepAnchor);
        memo.setTextCursor(c);
    }
    void press(int key, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&memo, &event);
    }

    InstalledScriptedIO io;
    TovkMemoBasic memo;
};

} // namespace

TEST_F(Memo, findTextSearchesWithoutCaseFromTheSelectionInBothDirections)
{
    // The document counts one character per line end: "Alpha beta" 0-9, "ALPHA gamma" 11-21, "alpha" 23-27.
    struct Case {
        int start, length;
        const char *search;
        bool forward;
        bool found;
        const char *selected;
    } cases[] = {
        { 0, 0, "alpha", true, true, "0:5" }, // at the caret
        { 0, 5, "alpha", true, true, "11:5" }, // behind the selection
        { 23, 0, "ALPHA", true, true, "23:5" },
        { 24, 0, "alpha", true, false, "24:0" },
        { 23, 5, "alpha", false, true, "11:5" }, // the previous one, not the one selected
        { 13, 0, "alpha", false, true, "0:5" }, // wholly before the caret only
        { 2, 0, "alpha", false, false, "2:0" },
        { 0, 0, "Gamma", true, true, "17:5" },
    };
    for (const Case &c : cases) {
        select(c.start, c.length);
        EXPECT_EQ(memo.findText(c.search, c.forward), c.found) << c.start << " " << c.search;
        // A miss leaves the caret alone. From 24 nothing is found although two matches lie before
        // it, so the search does not wrap round.
        EXPECT_EQ(selection(), c.selected) << c.start << " " << c.search;
        // The direction is remembered even when nothing was found.
        EXPECT_EQ(memo.bForwardSearch, c.forward);
    }
}

TEST_F(Memo, findText_mProposesTheSelectionAndReportsATextNotFound)
{
    select(6, 4);
    QString seen;
    answerInputDialog("GAMMA", &seen);
    EXPECT_TRUE(memo.findText_m(true));
    EXPECT_EQ(seen, "Text suchen|Suchtext:|beta");
    EXPECT_EQ(selection(), "17:5");
    EXPECT_EQ(memo.sFindText, "GAMMA");

    // This drops the selection, so that the dialog has to propose the last search text instead.
    memo.GotoTextEnd();
    answerInputDialog("delta", &seen);
    EXPECT_FALSE(memo.findText_m(false));
    EXPECT_EQ(seen, "Text suchen (rückwärts)|Suchtext:|GAMMA"); // nothing selected: the last search text
    EXPECT_EQ(io.texts("Info"), QStringList({ "Der Text 'delta' wurde nicht gefunden." }));
    // A text is remembered although it was not found.
    EXPECT_EQ(memo.sFindText, "delta");

    // The null answer acts as a cancelled dialog: no search, and the remembered text stays.
    answerInputDialog(QString());
    EXPECT_FALSE(memo.findText_m(true));
    EXPECT_EQ(memo.sFindText, "delta");
}

// OK on the proposed selection finds its next occurrence: a blank that does not break and a line end inside it are
// searched as they stand in the text.
TEST_F(Memo, findText_mFindsTheSelectedTextAgainWithItsNonBreakingSpaceOrLineEnd)
{
    // The text repeats 22 characters further on, so 4 leads to 26 and 11 to 33. The length 10
    // counts the line end as one: 4 + 1 + 5.
    const struct {
        int start, length;
        const char *found;
    } rows[] = {
        { 4, 6, "26:6" }, // "Nr." NBSP "12"
        { 11, 10, "33:10" }, // "Maße" CR LF "Straß"
    };
    for (const auto &r : rows) {
        memo.setText(QStringLiteral("Vor Nr.\u00A012 Maße\r\nStraße\r\n12 Nr.\u00A012 Maße\r\nStraße\r\n12"));
        select(r.start, r.length);
        // The proposal is accepted unchanged, so exactly what the dialog was given is searched.
        onNextDialog([](QDialog *dialog) { dialog->accept(); });
        EXPECT_TRUE(memo.findText_m(true)) << r.start;
        EXPECT_EQ(selection(), r.found) << r.start;
    }
    EXPECT_TRUE(io.texts("Info").isEmpty());
}

TEST_F(Memo, findTextNext_mRepeatsTheLastSearchInItsDirection)
{
    // Without a last search text it asks, searches, and still answers false.
    QString seen;
    answerInputDialog("alpha", &seen);
    EXPECT_FALSE(memo.findTextNext_m());
    EXPECT_EQ(seen.section(u'|', 0, 0), "Text suchen");
    EXPECT_EQ(selection(), "0:5");

    EXPECT_TRUE(memo.findTextNext_m());
    EXPECT_EQ(selection(), "11:5");
    // Changes the remembered direction but not the remembered text, which only the asked search
    // sets.
    EXPECT_TRUE(memo.findText("beta", false));
    EXPECT_EQ(selection(), "6:4");
    EXPECT_TRUE(memo.findTextNext_m()); // still the last asked text, now backward
    EXPECT_EQ(selection(), "0:5");
    // Nothing lies before position 0, so the backward search fails and reports it.
    EXPECT_FALSE(memo.findTextNext_m());
    EXPECT_EQ(io.texts("Info"), QStringList({ "Der Text 'alpha' wurde nicht gefunden." }));
}

TEST_F(Memo, keysChangeTheFontSizeAndSearch)
{
    const qreal size = memo.font().pointSizeF();
    press(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    press(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    press(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    // Two steps up and one down leave one point more.
    EXPECT_EQ(memo.font().pointSizeF(), size + 1);
    EXPECT_EQ(memo.toPlainText(), TEXT.split("\r\n").join(u'\n')) << "consumed keys leave the text alone";

    QString seen;
    answerInputDialog("gamma", &seen);
    press(Qt::Key_Less, Qt::ControlModifier);
    EXPECT_EQ(seen.section(u'|', 0, 0), "Text suchen");
    EXPECT_EQ(selection(), "17:5");

    // No further answer is queued: Ctrl+> has to repeat "gamma" without asking. Shift is sent
    // along because on many keyboards > is typed with it.
    memo.GotoTextStart();
    press(Qt::Key_Greater, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(selection(), "17:5");
    memo.GotoTextEnd();
    // TEXT has 30 characters, but each of its two CR LF pairs counts as one position here.
    EXPECT_EQ(selection(), "28:0");
}

TEST_F(Memo, textHasCrLfLineEndsAndOffsetsCountTheTextAsLoaded)
{
    EXPECT_EQ(memo.Text(), TEXT);
    EXPECT_EQ(memo.positionOfOffset(12), 11); // "ALPHA" behind the first CR LF
    // Two CR LF pairs lie before this offset, so 25 becomes 23; an offset past the end, as below,
    // is cut to the last position, 28.
    EXPECT_EQ(memo.positionOfOffset(25), 23);
    EXPECT_EQ(memo.positionOfOffset(99), 28);
    memo.setText("a\nb\rc");
    EXPECT_EQ(memo.positionOfOffset(4), 4) << "single line feeds and returns count one";
}

TEST_F(Memo, textGivesBackEveryCharacterWithItsLineBreaksAsCrLf)
{
    // Qt's toPlainText turns a non-breaking space into an ordinary one, so Text() cannot simply
    // pass its result on.
    const struct {
        const char *name;
        QString loaded;
        QString text;
    } cases[] = {
        { "a non-breaking space", QStringLiteral("Nr.\u00A012\r\nHauptstra\u00DFe\u00A01"),
            QStringLiteral("Nr.\u00A012\r\nHauptstra\u00DFe\u00A01") },
        { "single line ends", QStringLiteral("a\nb\rc"), QStringLiteral("a\r\nb\r\nc") },
        { "a line separator", QStringLiteral("a\u2028b"), QStringLiteral("a\r\nb") },
    };
    for (const auto &c : cases) {
        memo.setText(c.loaded);
        EXPECT_EQ(memo.Text(), c.text) << c.name;
    }
    memo.setText(QStringLiteral("ab"));
    memo.moveCursor(QTextCursor::NextCharacter);
    // In a Qt text edit this key inserts a line separator, U+2028, and not a new paragraph, so it
    // leads to the same case as the last row above.
    press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(memo.Text(), "a\r\nb") << "Shift+Enter breaks the line as Enter does";
}
