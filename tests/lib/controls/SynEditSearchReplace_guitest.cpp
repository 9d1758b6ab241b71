// Searching and replacing in the text editor: the engines' options over UTF-8 text, the replace questions, the
// dialog's histories and the placing of the question.
#include "lib/controls/SynEditSearchReplace.h"

#include "lib/controls/SynEditSearchDialog.h"

#include "tests/support/ModalDialogs.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedIO.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Bytes: "Alpha beta" 0-9, "ALPHA gamma_alpha" 12-28 (its "alpha" at 24), "Äöü € alpha" 31-46 ("€" at 38,
// "alpha" at 42).
const QString TEXT = QStringLiteral("Alpha beta\r\nALPHA gamma_alpha\r\nÄöü € alpha");

// Bits to be combined with |. NotFromCaret is the negative of the dialog's option, so options 0
// means a literal forward search from the caret that ignores case.
enum Option { Case = 1, Whole = 2, Regex = 4, Back = 8, NotFromCaret = 16, SelOnly = 32 };

// Holds a shown editor with the runner attached to it. A test queues what is to happen in the
// coming dialogs and then calls the runner, which opens them, and afterwards looks at the text,
// the selection and the recorded messages.
class SearchReplace : public testing::Test {
protected:
    void SetUp() override
    {
        // UTF-8 decides the byte positions the tests expect: "Ä" takes two bytes and "€" three. CR
        // and LF count as well, so the second line begins at 12.
        editor.setUtf8(true);
        editor.setEolMode(QsciScintilla::EolWindows);
        editor.setText(TEXT);
        editor.resize(500, 300);
        editor.show();
        // A fatal failure in SetUp keeps the test body from running without a visible editor.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        runner.setEditor(&editor);
    }

    qsizetype sci(unsigned int message, qsizetype w = 0, qsizetype l = 0)
    {
        return qsizetype(editor.SendScintilla(message, static_cast<unsigned long>(w), static_cast<long>(l)));
    }
    // Anchor and caret as byte positions: "anchor-caret".
    QString selection()
    {
        // The anchor comes first, so the text also shows the direction: "0-5" is a forward hit,
        // "47-42" a backward one with the caret at its start.
        return QString::number(sci(QsciScintillaBase::SCI_GETANCHOR)) + u'-'
            + QString::number(sci(QsciScintillaBase::SCI_GETCURRENTPOS));
    }
    void select(qsizetype anchor, qsizetype caret) { sci(QsciScintillaBase::SCI_SETSEL, anchor, caret); }

    // Builds the action that fills in the search dialog and starts it. The values are captured by
    // copy because the action runs later, when the dialog is open and the caller's temporaries may
    // be gone. The cast is unchecked, so the next dialog has to be the search dialog.
    static std::function<void(QDialog *)> fill(
        const QString &search, int options, bool replace = false, const QString &with = QString())
    {
        return [=](QDialog *d) {
            auto *f = static_cast<TfmSynEditSearchReplace *>(d);
            f->setSearchText(search);
            f->setSearchCaseSensitive(options & Case);
            f->setSearchWholeWords(options & Whole);
            f->setSearchRegularExpression(options & Regex);
            f->setSearchBackwards(options & Back);
            // Turned round: a set NotFromCaret clears the dialog's "from cursor" option.
            f->setSearchFromCursor(!(options & NotFromCaret));
            f->setSearchInSelectionOnly(options & SelOnly);
            if (replace)
                f->setReplaceText(with);
            // The button decides whether the dialog searches or replaces, so it has to fit the
            // page that was opened.
            QTest::mouseClick(replace ? f->btnReplace : f->btnSearch, Qt::LeftButton);
        };
    }
    // Builds an answer that presses the button with this object name in whatever dialog is open. A
    // missing button is reported by its name.
    static std::function<void(QDialog *)> click(const char *button)
    {
        return [=](QDialog *d) {
            auto *b = d->findChild<QPushButton *>(QLatin1String(button));
            ASSERT_NE(b, nullptr) << button;
            QTest::mouseClick(b, Qt::LeftButton);
        };
    }
    static QList<std::function<void(QDialog *)>> clicks(const QList<const char *> &buttons)
    {
        QList<std::function<void(QDialog *)>> answers;
        for (const char *b : buttons)
            answers << click(b);
        return answers;
    }
    // The action is queued before the dialog opens, since the modal call does not return until the
    // dialog is closed.
    void search(const QString &text, int options)
    {
        onNextDialog(fill(text, options));
        runner.ShowSearchDialog();
    }
    // The first dialog is the replace dialog itself, so its filling goes in front. The given
    // answers then serve the questions in the order they appear.
    void replace(const QString &text, const QString &with, int options, QList<std::function<void(QDialog *)>> answers)
    {
        answers.prepend(fill(text, options, true, with));
        onNextDialogs(answers);
        runner.ShowReplaceDialog();
    }

    // Declared before the editor and the runner, so it is destroyed after them and messages have a
    // receiver throughout.
    InstalledScriptedIO io;
    QsciScintilla editor;
    TovkSynEditSearchReplace runner;
};

} // namespace

TEST_F(SearchReplace, searchSelectsTheHitByTheOptions)
{
    // Every row starts from its own selection. From 1, "alpha" first meets "ALPHA" at 12. With
    // Case that one is passed over for the hit at 24, and with Whole added the "_" before 24 rules
    // this out too, which leaves 42. In the row with SelOnly and "beta", the word stands outside
    // 12-29, so nothing is found and the selection collapses to 29.
    struct Row {
        int anchor, caret;
        const char *pattern;
        int options;
        const char *selected; // anchor-caret afterwards
    } rows[] = {
        { 0, 0, "alpha", 0, "0-5" },
        { 1, 1, "alpha", 0, "12-17" },
        { 1, 1, "alpha", Case, "24-29" },
        { 1, 1, "alpha", Case | Whole, "42-47" }, // "_" counts as a word character
        { 0, 0, "g.m+a", Regex, "18-23" },
        { 0, 0, "g.m+a", 0, "0-0" }, // taken literally: no hit
        { 0, 0, "€ ALPHA", 0, "38-47" }, // multi-byte characters before and in the hit
        { 47, 47, "alpha", Back, "47-42" },
        { 42, 47, "alpha", Back, "29-24" }, // the selected hit is passed over
        { 20, 20, "alpha", NotFromCaret, "0-5" },
        { 20, 20, "alpha", NotFromCaret | Back, "47-42" },
        { 12, 29, "alpha", SelOnly | Case, "24-29" },
        { 12, 29, "beta", SelOnly, "29-29" },
        { 37, 37, "ü", 0, "37-37" }, // the caret behind "ü": nothing further
        { 31, 31, "ÖÜ", 0, "33-37" },
        { 0, 0, "alpha$", Regex, "24-29" }, // lines end with CR LF
        { 1, 1, "^alpha", Regex, "12-17" },
    };
    for (const Row &r : rows) {
        select(r.anchor, r.caret);
        // Some rows find nothing and leave a warning, which must not be carried into the next row.
        io.clear();
        search(QString::fromUtf8(r.pattern), r.options);
        EXPECT_EQ(selection(), QLatin1String(r.selected)) << r.pattern << " options " << r.options;
    }
}

TEST_F(SearchReplace, aSearchWithoutHitBeepsWarnsAndCollapsesTheSelection)
{
    // The selection 6-9 collapses to the end that lies in the direction of the search: forward to
    // 9, backward to 6.
    struct Row {
        int options;
        const char *after;
    } rows[] = { { 0, "9-9" }, { Back, "6-6" } };
    for (const Row &r : rows) {
        // Selected anew for each row, because the search before it collapsed the selection.
        select(6, 9);
        io.clear();
        search(QStringLiteral("xyz"), r.options);
        EXPECT_EQ(io.texts("Warn"), QStringList { "Der Suchbegriff \"xyz\" konnte nicht gefunden werden." });
        EXPECT_EQ(selection(), QLatin1String(r.after));
    }
}

TEST_F(SearchReplace, aBrokenPatternWarnsWithTheEnginesMessageAndChangesNothing)
{
    select(3, 3);
    search(QStringLiteral("a("), Regex);
    // Fatal, because the next check takes the first entry of the list.
    ASSERT_EQ(io.texts("Warn").size(), 1);
    EXPECT_TRUE(io.texts("Warn").first().contains("missing closing parenthesis"))
        << io.texts("Warn").first().toStdString();
    EXPECT_EQ(selection(), "3-3");

    io.clear();
    // The replace path has to refuse a broken pattern as well. No answers are queued, since no
    // question may follow.
    replace(QStringLiteral("[a"), QStringLiteral("x"), Regex, {});
    EXPECT_EQ(io.texts("Warn").size(), 1);
    EXPECT_EQ(editor.text(), TEXT);
}

TEST_F(SearchReplace, continueSearchGoesOnFromTheCaretAfterADialogSearchFromTheStart)
{
    select(20, 20);
    // NotFromCaret holds for the dialog's own search only. If ContinueSearch applied it again, it
    // would stay on 0-5 instead of going on to 12-17.
    search(QStringLiteral("alpha"), NotFromCaret);
    EXPECT_EQ(selection(), "0-5");
    runner.ContinueSearch();
    EXPECT_EQ(selection(), "12-17");
    runner.ContinueSearch();
    EXPECT_EQ(selection(), "24-29");
}

TEST_F(SearchReplace, continueSearchWithoutSearchTextDoesNothing)
{
    select(3, 3);
    // With no search text yet, ContinueSearch must not fall back to opening the dialog. Processing
    // events afterwards gives a delayed one the chance to show up.
    failOnNextDialog();
    runner.ContinueSearch();
    QApplication::processEvents();
    EXPECT_EQ(selection(), "3-3");
    EXPECT_TRUE(io.messages().isEmpty());
}

TEST_F(SearchReplace, replaceAsksForEachOccurrenceAndFollowsTheAnswers)
{
    // Each answer belongs to one "a". Skip followed by Replace all leaves the first and changes
    // the other two, giving "a b c b c". Cancel ends the run without touching the rest.
    struct Row {
        QList<const char *> answers;
        const char *text;
    } rows[] = {
        { { "btnReplace", "btnSkip", "btnReplace" }, "c b a b c" },
        { { "btnSkip", "btnCancel" }, "a b a b a" },
        { { "btnSkip", "btnReplaceAll" }, "a b c b c" },
        { { "btnReplaceAll" }, "c b c b c" },
    };
    for (const Row &r : rows) {
        editor.setText(QStringLiteral("a b a b a"));
        // The replace starts at the caret, so it is put at the start to have all three occurrences
        // ahead.
        select(0, 0);
        replace(QStringLiteral("a"), QStringLiteral("c"), 0, clicks(r.answers));
        EXPECT_EQ(editor.text(), QLatin1String(r.text)) << r.answers.size();
    }
}

TEST_F(SearchReplace, theQuestionNamesTheFoundText)
{
    editor.setText(QStringLiteral("Größe"));
    QString asked;
    // The search ignores case, so "ÖßE" finds "öße". The question has to quote the spelling in the
    // text, not the one typed in.
    replace(QStringLiteral("ÖßE"), QStringLiteral("x"), 0, { [&](QDialog *d) {
        asked = runner.confirmReplaceDialog()->lblConfirmation->text();
        // Rejecting the question ends the replacing and leaves the text as it was.
        d->reject();
    } });
    EXPECT_EQ(asked, "Dieses Auftreten von \"öße\" ersetzen?");
    EXPECT_EQ(editor.text(), "Größe");
}

// The found text is the document's: a tag in it is text, not markup that hides the rest of the question or loads
// the file an image names.
TEST_F(SearchReplace, theQuestionShowsAFoundTagAsItIs)
{
    editor.setText(QStringLiteral("where nr<b and nr>5 <!-- bis hier"));
    QString asked;
    // Starts with a value other than the expected one, so PlainText can only have come from the
    // label.
    Qt::TextFormat format = Qt::AutoText;
    // The found text holds "<b and nr>", which reads like a tag, and "<!--", which would open a
    // comment. As markup both would vanish from the question.
    replace(QStringLiteral("nr<b and nr>5 <!--"), QStringLiteral("x"), 0, { [&](QDialog *d) {
        asked = runner.confirmReplaceDialog()->lblConfirmation->text();
        format = runner.confirmReplaceDialog()->lblConfirmation->textFormat();
        d->reject();
    } });
    EXPECT_EQ(asked, "Dieses Auftreten von \"nr<b and nr>5 <!--\" ersetzen?");
    EXPECT_EQ(format, Qt::PlainText);
}

TEST_F(SearchReplace, replacingByTheSameTextNeverAsks)
{
    select(0, 0);
    // Case makes each hit equal to its replacement. Without it "Alpha" would be a hit too and
    // replacing it would be a real change.
    replace(QStringLiteral("alpha"), QStringLiteral("alpha"), Case, {});
    QApplication::processEvents();
    EXPECT_EQ(editor.text(), TEXT);
    EXPECT_TRUE(io.texts("Warn").isEmpty());
    // An empty undo history shows that the text was not even rewritten with the same characters.
    EXPECT_FALSE(editor.isUndoAvailable());
}

TEST_F(SearchReplace, replaceAllIsOneUndoStepAndOneChange)
{
    editor.setText(QStringLiteral("x=1 y=2 z=3"));
    select(0, 0);
    int changes = 0;
    // Connected after setText, so only changes made by the replacing are counted.
    QObject::connect(&editor, &QsciScintilla::textChanged, [&] { ++changes; });
    // $1 and $2 stand for the pattern's groups: "x=1" has the groups "x" and "1" and becomes
    // "1=x".
    replace(QStringLiteral("(\\w)=(\\d)"), QStringLiteral("$2=$1"), Regex, { click("btnReplaceAll") });
    EXPECT_EQ(editor.text(), "1=x 2=y 3=z");
    EXPECT_EQ(changes, 1);
    editor.undo();
    EXPECT_EQ(editor.text(), "x=1 y=2 z=3");
    EXPECT_FALSE(editor.isUndoAvailable());
}

TEST_F(SearchReplace, aPatternThatKeepsItsStartOutOfTheHitReplacesOnlyTheHit)
{
    // "\K" drops what it follows from the hit: the number is replaced, the "Nr. " before it stays.
    const struct {
        QList<const char *> answers;
        const char *text;
    } rows[] = {
        { { "btnReplace", "btnSkip" }, "Nr. <12>, Nr. 7" },
        { { "btnReplaceAll" }, "Nr. <12>, Nr. <7>" },
    };
    for (const auto &r : rows) {
        editor.setText(QStringLiteral("Nr. 12, Nr. 7"));
        select(0, 0);
        // $0 is the hit alone, "12" and not "Nr. 12". The replacement has to be worked out with
        // the text before the hit in view, because "12" by itself does not match the pattern.
        replace(QStringLiteral("Nr\\. \\K\\d+"), QStringLiteral("<$0>"), Regex, clicks(r.answers));
        EXPECT_EQ(editor.text(), QLatin1String(r.text)) << r.answers.size();
        EXPECT_TRUE(io.texts("Warn").isEmpty());
    }
}

TEST_F(SearchReplace, answeredReplacementsAndTheRestAreOneUndoStep)
{
    editor.setText(QStringLiteral("a b a b a"));
    // Position 9 is the end of the text, where a backward search has to begin to meet all three.
    select(9, 9);
    // The last "a" is replaced by its answer and the other two by Replace all. A single undo must
    // take back both kinds. The replacement is longer than the hit, so positions behind a replaced
    // hit shift.
    replace(QStringLiteral("a"), QStringLiteral("cc"), Back, { click("btnReplace"), click("btnReplaceAll") });
    EXPECT_EQ(editor.text(), "cc b cc b cc");
    editor.undo();
    EXPECT_EQ(editor.text(), "a b a b a");
}

TEST_F(SearchReplace, theDialogKeepsTenHistoryEntriesNewestFirst)
{
    TfmSynEditSearchReplace dialog;
    // The history goes in and out as one text with an entry per line, newest first.
    dialog.setSearchTextHistory(QStringLiteral("a\r\nb\r\nc"));
    // The rows build on each other. "b" moves to the front instead of appearing twice, an empty
    // entry is not recorded, and "d" joins at the front.
    const struct {
        const char *entered;
        const char *history;
    } rows[] = {
        { "b", "b\r\na\r\nc" },
        { "", "b\r\na\r\nc" },
        { "d", "d\r\nb\r\na\r\nc" },
    };
    for (const auto &r : rows) {
        // Queued in each round, as one call covers one dialog.
        onNextDialog([&](QDialog *) {
            dialog.setSearchText(QLatin1String(r.entered));
            QTest::mouseClick(dialog.btnSearch, Qt::LeftButton);
        });
        dialog.exec();
        EXPECT_EQ(dialog.SearchTextHistory(), QLatin1String(r.history)) << r.entered;
    }
    QStringList many;
    for (int i = 0; i < 12; ++i)
        many << QString::number(i);
    // Twelve entries are given and the first ten, 0 to 9, are kept, so the oldest fall away.
    dialog.setSearchTextHistory(many.join("\r\n"));
    EXPECT_EQ(dialog.SearchTextHistory(), many.mid(0, 10).join("\r\n"));
}

TEST_F(SearchReplace, resetRestoresTheDefaultOptions)
{
    TfmSynEditSearchReplace dialog;
    // Each option is set to the opposite of its default, so a reset that forgot one would show.
    // Searching from the cursor is the one that is on by default.
    dialog.setSearchCaseSensitive(true);
    dialog.setSearchFromCursor(false);
    dialog.setSearchInSelectionOnly(true);
    dialog.setSearchWholeWords(true);
    dialog.setSearchRegularExpression(true);
    dialog.setSearchBackwards(true);
    QTest::mouseClick(dialog.btnReset, Qt::LeftButton);
    EXPECT_FALSE(dialog.SearchCaseSensitive());
    EXPECT_TRUE(dialog.SearchFromCursor());
    EXPECT_FALSE(dialog.SearchInSelectionOnly());
    EXPECT_FALSE(dialog.SearchWholeWords());
    EXPECT_FALSE(dialog.SearchRegularExpression());
    EXPECT_FALSE(dialog.SearchBackwards());
}

TEST_F(SearchReplace, theReplacePageSharesTheSearchFieldAndOptions)
{
    onNextDialog([&](QDialog *d) {
        auto *f = static_cast<TfmSynEditSearchReplace *>(d);
        EXPECT_EQ(f->windowTitle(), "Ersetzen");
        // The search field and the options exist once and sit on the page in use. The second
        // dialog below checks that the options panel comes back to the search page.
        EXPECT_TRUE(f->tsReplace->isAncestorOf(f->cbSearchText));
        EXPECT_TRUE(f->tsReplace->isAncestorOf(f->pnSearchOptions));
        // The widget the window gives the focus to.
        QWidget *focus = f->focusWidget();
        ASSERT_NE(focus, nullptr);
        // The focus may be on the combo box or on a child of it, such as its line edit.
        EXPECT_TRUE(focus == f->cbSearchText || f->cbSearchText->isAncestorOf(focus));
        d->reject();
    });
    runner.ShowReplaceDialog();
    onNextDialog([&](QDialog *d) {
        auto *f = static_cast<TfmSynEditSearchReplace *>(d);
        EXPECT_EQ(f->windowTitle(), "Suchen");
        EXPECT_TRUE(f->tsSearch->isAncestorOf(f->pnSearchOptions));
        d->reject();
    });
    runner.ShowSearchDialog();
    EXPECT_EQ(editor.text(), TEXT);
}

TEST(ConfirmReplacePosition, followsTheOccurrenceInsideTheEditor)
{
    const QRect editor(100, 100, 400, 300); // two thirds of the height: y 300
    // x and y1 to y2 give the place and height of the line, and the dialog is 80 high. Below the
    // line it keeps a gap of 4: 135 + 4 = 139. At x 450 a width of 200 would pass the right edge
    // at 500, so x becomes 300. A width of 500 is 100 too much and is spread over both sides,
    // which gives x 50.
    const struct {
        int x, y1, y2, width;
        QPoint at;
    } rows[] = {
        { 150, 120, 135, 200, { 150, 139 } }, // below the line
        { 150, 320, 335, 200, { 150, 320 - 80 - 4 } }, // line in the lower third: above
        { 450, 120, 135, 200, { 300, 139 } }, // kept inside the right edge
        { 150, 120, 135, 500, { 50, 139 } }, // wider than the editor: centred
    };
    for (const auto &r : rows)
        EXPECT_EQ(confirmReplaceDialogPosition(editor, r.x, r.y1, r.y2, QSize(r.width, 80)), r.at)
            << r.x << "," << r.y1;
}
