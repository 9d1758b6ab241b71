// The source editor host: its keys, its text and its highlighting by mode.
#include "lib/controls/ovkSynEditWrapper.h"

#include "lib/controls/SynEditFilterIniLexer.h"
#include "lib/controls/SynEditPopupMenu.h"
#include "lib/controls/SynEditSearchDialog.h"
#include "lib/controls/SynEditSearchReplace.h"

#include "lib/source/ovkDatasource.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedIO.h"

#include <QBuffer>
#include <QLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh editor inside a panel that is really on screen, because the keyboard
// tests work through focus and key events. The panel, text and focus from SetUp are the common
// start: two lines joined by CR LF, with the caret in the editor.
class Wrapper : public testing::Test {
protected:
    // The steps build on each other: the panel is shown before the wait, and focus is set last,
    // once the window can take it. A failed ASSERT here makes gtest skip the test body, so no test
    // runs against a window that never appeared.
    void SetUp() override
    {
        panel.resize(500, 300);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        wrapper.setText(QStringLiteral("select 1\r\nfrom dual"));
        wrapper.editor()->setFocus();
    }

    // Loads the settings from XML text; the result of LoadSettings.
    bool load(const QString &xml)
    {
        // The buffer is handed over unopened, so opening it is left to LoadSettings. It lives only
        // for this call.
        QBuffer buffer;
        buffer.setData(xml.toUtf8());
        return wrapper.LoadSettings(&buffer);
    }
    // The two arguments default to 0 for messages that take none. The call is synchronous and its
    // result is Scintilla's own, so it reads the state of the editor and not that of the wrapper.
    long send(unsigned int message, unsigned long w = 0, long l = 0)
    {
        return wrapper.editor()->SendScintilla(message, w, l);
    }
    // The position counts bytes of the UTF-8 text, not characters, and the answer is only as fresh
    // as the last styling run.
    int styleAt(long position) { return int(send(QsciScintillaBase::SCI_GETSTYLEAT, position)); }
    void type(const QString &text) { QTest::keyClicks(wrapper.editor(), text); }

    // The order of these three members matters. The scripted IO is installed before the wrapper
    // exists and outlives it. The wrapper is destroyed before the panel; the other way round the
    // panel would delete its child, which is a member here and not a heap object.
    InstalledScriptedIO io;
    QWidget panel;
    TovkSynEditWrapper wrapper { &panel };
};

// Two items end in "(" and have parameters, one is a plain word. The item indexes are therefore
// SUBSTR 0, SELECT 1, SUM 2, while among the functions alone SUM has index 1. The tests below rely
// on both countings.
const char *const kSqlLanguage = "<conf><codeProposal language=\"sql\" paramStartChar=\"(\" paramEndChar=\")\" "
                                 "paramSeperator=\",\">"
                                 "<item><code>SUBSTR(</code><parameters>\"str\", \"pos\"</parameters></item>"
                                 "<item><code>SELECT</code><parameters></parameters></item>"
                                 "<item><code>SUM(</code><parameters>\"expr\"</parameters></item>"
                                 "</codeProposal></conf>";

} // namespace

TEST_F(Wrapper, textKeepsCrLfAndStartsWithoutUndo)
{
    EXPECT_EQ(wrapper.Text(), "select 1\r\nfrom dual");
    // The text was set in SetUp, so setText must not leave a step that would let the user undo
    // back to an empty editor.
    EXPECT_FALSE(wrapper.editor()->isUndoAvailable());
    EXPECT_EQ(wrapper.editor()->parentWidget(), &panel);
}

TEST_F(Wrapper, theSearchKeysOpenTheDialogsAndTypeNothing)
{
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char *title;
    } rows[] = {
        { Qt::Key_Less, Qt::ControlModifier, "Suchen" },
        { Qt::Key_Greater, Qt::ControlModifier | Qt::ShiftModifier, "Suchen" }, // no search text yet
        { Qt::Key_H, Qt::ControlModifier, "Ersetzen" },
    };
    for (const auto &r : rows) {
        QString title;
        // The handler has to be registered before the key is sent: the dialog is modal, so
        // keyClick returns only after the handler has closed it. If no dialog opens, the title
        // stays empty and the comparison below fails.
        onNextDialog([&](QDialog *d) {
            title = d->windowTitle();
            d->reject();
        });
        QTest::keyClick(wrapper.editor(), Qt::Key(r.key), r.modifiers);
        EXPECT_EQ(title, QLatin1String(r.title)) << r.key;
        EXPECT_EQ(wrapper.Text(), "select 1\r\nfrom dual") << r.key;
    }
}

TEST_F(Wrapper, continueSearchAfterADialogSearchFindsTheNextHit)
{
    // The hits are at columns 2 and 6, so the column of the selection tells the first hit from the
    // second.
    wrapper.setText(QStringLiteral("a x a x"));
    onNextDialog([](QDialog *d) {
        // The cast is unchecked and relies on SearchText opening this very dialog class.
        auto *f = static_cast<TfmSynEditSearchReplace *>(d);
        f->setSearchText(QStringLiteral("x"));
        QTest::mouseClick(f->btnSearch, Qt::LeftButton);
    });
    wrapper.SearchText();
    EXPECT_EQ(wrapper.editor()->selectedText(), "x");
    // The same key opened the dialog in the test above. Now a search text is known from the
    // dialog, so it goes straight on to the next hit.
    QTest::keyClick(wrapper.editor(), Qt::Key_Greater, Qt::ControlModifier | Qt::ShiftModifier);
    int from = 0, index = 0, to = 0, indexTo = 0;
    wrapper.editor()->getSelection(&from, &index, &to, &indexTo);
    // Column 6 is the second "x". A search that started again from the top would give 2.
    EXPECT_EQ(index, 6);
    EXPECT_EQ(wrapper.Text(), "a x a x");
}

TEST_F(Wrapper, theModeChoosesTheHighlighter)
{
    const struct {
        TovkSynEditHighlighterMode mode;
        const char *language;
    } rows[] = {
        { hlmSQL, "SQL" },
        { hlmXML, "XML" },
        { hlmINI, "Properties" },
        { hlmNone, "" },
    };
    for (const auto &r : rows) {
        wrapper.setActiveHighlighter(r.mode);
        EXPECT_EQ(wrapper.ActiveHighlighter(), r.mode);
        // Without a highlighter the editor has no lexer at all, so the null pointer is read as the
        // empty language name of the hlmNone row.
        const QsciLexer *lexer = wrapper.editor()->lexer();
        EXPECT_EQ(QString::fromLatin1(lexer ? lexer->language() : ""), QLatin1String(r.language));
    }
}

TEST_F(Wrapper, thePopupMenuOffersTheEditorsFunctions)
{
    // The menu is found as a child object of the editor, so the test needs no right click and no
    // open popup.
    auto *menu = wrapper.editor()->findChild<TOvkSynEditPopupMenu *>();
    ASSERT_NE(menu, nullptr);
    QStringList captions;
    for (const QAction *a : menu->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(captions.join(u'|'),
        "Ausschnieden|Kopieren|Einfügen|Löschen|Alles Auswählen|-|Rückgänig|Wiederholen|-|Suchen|Weiter Suchen "
        "...|Ersetzen");
    // Delete works on the selection, so the whole text is selected first. One Undo must bring both
    // lines back, which shows that the deletion is a single step.
    wrapper.editor()->selectAll();
    menu->Delete();
    EXPECT_EQ(wrapper.Text(), "");
    menu->Undo();
    EXPECT_EQ(wrapper.Text(), "select 1\r\nfrom dual");
}

TEST_F(Wrapper, settingsSetTheEditorAndItsOptionsAsTheFileNamesThem)
{
    // Option names match in any case, and an unknown one is passed over without an error message.
    // The options that are not named matter too: loading switches them off instead of leaving them
    // as they were.
    ASSERT_TRUE(load(QStringLiteral("<conf><editor><tabWidth>4</tabWidth><option>EOAUTOINDENT</option>"
                                    "<option>eoTabsToSpaces</option><option>eoNoSuchOption</option>"
                                    "<colors><activeLine>$00FFFF</activeLine></colors>"
                                    "<rightEdge><position>100</position></rightEdge></editor></conf>")));
    QsciScintilla *e = wrapper.editor();
    EXPECT_EQ(e->tabWidth(), 4);
    EXPECT_TRUE(e->autoIndent());
    EXPECT_FALSE(e->indentationsUseTabs());
    EXPECT_FALSE(e->backspaceUnindents()) << "eoSmartTabDelete is not named";
    EXPECT_EQ(e->edgeColumn(), 100);
    EXPECT_TRUE(io.texts("Error").isEmpty());

    // Without option elements every option is off.
    ASSERT_TRUE(load(QStringLiteral("<conf><editor/></conf>")));
    EXPECT_FALSE(e->autoIndent());
    EXPECT_TRUE(e->indentationsUseTabs());
    EXPECT_FALSE(e->tabIndents());
    // The previous load set 4 and 100. Getting 2 and 80 now shows that a successful load starts
    // from the defaults and does not build on the values of the last one.
    EXPECT_EQ(e->tabWidth(), 2) << "a missing element gives its default";
    EXPECT_EQ(e->edgeColumn(), 80);
}

TEST_F(Wrapper, highlighterAttributesTakeColoursAndStylesByName)
{
    wrapper.setActiveHighlighter(hlmSQL);
    // The lexer is fetched before the load and read after it, so loading has to change the
    // existing lexer and not put a new one in its place.
    QsciLexer *sql = wrapper.editor()->lexer();
    const QFont before = sql->font(QsciLexerSQL::Keyword);
    // Element names, the class, attribute names and styles are written in varying case on purpose.
    // The unknown attribute and the unknown class must be skipped: if the last block were applied
    // to the SQL lexer, its "keyword" entry, which names only bold, would take away the italic set
    // above.
    ASSERT_TRUE(load(QStringLiteral(
        "<conf><HIGHLIGHTER class=\"tsynsqlsyn\"><Attribute name=\"KEYWORD\"><foreground>clRed</foreground>"
        "<background>255</background><style>FSBOLD</style><style>fsItalic</style></Attribute>"
        "<attribute name=\"noSuchStyle\"><foreground>clRed</foreground></attribute>"
        "<attribute name=\"comment\"><foreground>clGreen</foreground></attribute></HIGHLIGHTER>"
        "<highlighter class=\"TSynUnknownSyn\"><attribute name=\"keyword\"><style>fsBold</style></attribute>"
        "</highlighter></conf>")));
    EXPECT_EQ(sql->color(QsciLexerSQL::Keyword), QColor(Qt::red));
    // A colour number has red in its lowest byte, so 255 is 0x0000FF and means red, not blue.
    EXPECT_EQ(sql->paper(QsciLexerSQL::Keyword), QColor(Qt::red));
    EXPECT_TRUE(sql->font(QsciLexerSQL::Keyword).bold());
    EXPECT_TRUE(sql->font(QsciLexerSQL::Keyword).italic());
    EXPECT_EQ(sql->color(QsciLexerSQL::Comment), QColor(0, 0x80, 0));
    EXPECT_FALSE(sql->font(QsciLexerSQL::Comment).bold()) << "no style named: plain";
    // Only bold and italic come from the settings here; the font family must survive the change of
    // style.
    EXPECT_EQ(sql->font(QsciLexerSQL::Keyword).family(), before.family());
    // The editor shows the new style.
    EXPECT_EQ(send(QsciScintillaBase::SCI_STYLEGETFORE, QsciLexerSQL::Keyword), 0x0000FF);
}

TEST_F(Wrapper, settingsThatCannotBeReadAreReportedAndTheEarlierOnesStay)
{
    // The value 6 is the mark of the earlier settings; it differs from the default 2 and from the
    // 3 in the broken texts.
    ASSERT_TRUE(load(QStringLiteral("<conf><editor><tabWidth>6</tabWidth></editor></conf>")));
    const QTemporaryDir dir;
    // The first three texts name a tab width of 3 ahead of the fault. Had values been applied
    // while reading, the width would be 3 after the failure, so the 6 checked below shows that
    // nothing is taken over from a text that fails. A colour name that is not known is reported as
    // a bad integer.
    const struct {
        const char *xml; // nullptr: a file that does not exist
        const char *error;
    } rows[] = {
        { "<conf><editor><tabWidth>3</tabWidth><extraLineSpacing>zwei</extraLineSpacing></editor></conf>",
            "(EConvertError) mit der Meldung: 'zwei' ist kein gültiger Integerwert" },
        { "<conf><editor><tabWidth>3</tabWidth><colors><background>clNoColour</background></colors></editor></conf>",
            "(EConvertError) mit der Meldung: 'clNoColour' ist kein gültiger Integerwert" },
        { "<conf><editor><tabWidth>3</tabWidth></editor>", "(EOvkSynEditWrapperException) mit der Meldung: " },
        { "", "(EOvkSynEditWrapperException) mit der Meldung: " },
        { nullptr, "(EFOpenError) mit der Meldung: Datei \"" },
    };
    for (const auto &r : rows) {
        // The messages of the previous row are dropped, so that the count of one below belongs to
        // this row alone.
        io.clear();
        bool loaded = true;
        if (r.xml)
            loaded = load(QString::fromUtf8(r.xml));
        else
            loaded = wrapper.LoadSettingsFromFile(dir.filePath(QStringLiteral("synedit_conf.xml")));
        EXPECT_FALSE(loaded) << r.error;
        ASSERT_EQ(io.texts("Error").size(), 1) << r.error;
        // Only the beginning is compared, because the rest holds details such as the parser's text
        // or the path in the temporary folder.
        EXPECT_TRUE(io.texts("Error").first().startsWith(
            QStringLiteral("Laden der Synedit Settings fehlgeschlagen. Fehler: ") + QString::fromUtf8(r.error)))
            << io.texts("Error").first().toStdString();
        EXPECT_EQ(wrapper.editor()->tabWidth(), 6) << r.error;
    }
}

TEST_F(Wrapper, aLanguageFillsTheProposalsAndAModeWithoutOneKeepsThem)
{
    ASSERT_TRUE(load(QString::fromUtf8(kSqlLanguage)));
    wrapper.setActiveHighlighter(hlmSQL);
    // The completion list holds the functions only, without their "(", so SELECT is absent. The
    // parameter list runs parallel to it: entry 1 of both is SUM.
    EXPECT_EQ(wrapper.CodeCompletionList(), QStringList({ "SUBSTR", "SUM" }));
    EXPECT_EQ(wrapper.ParamCompletionList(), QStringList({ "\"str\", \"pos\"", "\"expr\"" }));
    // The proposals hold all three items, so their indexes differ from those of the completion
    // list. Display loses the quotes of the parameters, Insert keeps the "(", and the image is 1
    // for the function and 0 for the plain word.
    ASSERT_EQ(wrapper.ProposalItems().size(), 3);
    // Shown plain: image, code and parameters, no markup.
    EXPECT_EQ(wrapper.ProposalItems()[0].Display, "SUBSTR( str, pos");
    EXPECT_EQ(wrapper.ProposalItems()[0].Image, 1);
    EXPECT_EQ(wrapper.ProposalItems()[0].Insert, "SUBSTR(");
    EXPECT_EQ(wrapper.ProposalItems()[1].Display, "SELECT");
    EXPECT_EQ(wrapper.ProposalItems()[1].Image, 0);

    wrapper.setActiveHighlighter(hlmXML);
    EXPECT_EQ(wrapper.ProposalItems().size(), 3) << "no \"xml\" language: the SQL proposals stay";
    EXPECT_EQ(wrapper.CodeCompletionList(), QStringList({ "SUBSTR", "SUM" }));
    // Switching highlighting off empties the lists, unlike a mode that merely has no language in
    // the settings.
    wrapper.setActiveHighlighter(hlmNone);
    EXPECT_TRUE(wrapper.ProposalItems().isEmpty());
    EXPECT_TRUE(wrapper.CodeCompletionList().isEmpty());
}

TEST_F(Wrapper, theCodeProposalListsTheMatchingItemsAndCompletesWithTabOrEnter)
{
    ASSERT_TRUE(load(QString::fromUtf8(kSqlLanguage)));
    wrapper.setActiveHighlighter(hlmSQL);
    // Both keys run the same course from a fresh text, since each round ends with the completed
    // word in the editor.
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Tab }) {
        wrapper.setText(QStringLiteral("x := s"));
        // Column 6 is right behind the "s", the prefix that the proposal takes from the text.
        wrapper.editor()->setCursorPosition(0, 6);
        QTest::keyClick(wrapper.editor(), Qt::Key_Space, Qt::ControlModifier);
        ASSERT_TRUE(wrapper.editor()->isListActive());
        EXPECT_EQ(wrapper.Text(), "x := s") << "the key types nothing";
        // With "s" the three items match; "su" leaves SUBSTR and SUM. Down then moves to SUM, and
        // completing replaces the typed "su" as a whole, in spite of the different case.
        type(QStringLiteral("u"));
        ASSERT_TRUE(wrapper.editor()->isListActive());
        QTest::keyClick(wrapper.editor(), Qt::Key_Down);
        QTest::keyClick(wrapper.editor(), key);
        EXPECT_FALSE(wrapper.editor()->isListActive());
        EXPECT_EQ(wrapper.Text(), "x := SUM(") << "the second item of those starting with \"su\"";
    }
    wrapper.setText(QStringLiteral("zz"));
    wrapper.editor()->setCursorPosition(0, 2);
    wrapper.ExecuteCodeProposal();
    EXPECT_FALSE(wrapper.editor()->isListActive()) << "no item matches";
    // The list's two images.
    EXPECT_EQ(QPixmap(QStringLiteral(":/SYNEDIT_PROPOSAL_ATTRIB")).size(), QSize(16, 16));
    EXPECT_EQ(QPixmap(QStringLiteral(":/SYNEDIT_PROPOSAL_METHOD")).size(), QSize(16, 16));
}

TEST_F(Wrapper, theParameterHintHighlightsTheParameterAtTheCaret)
{
    ASSERT_TRUE(load(QString::fromUtf8(kSqlLanguage)));
    wrapper.setActiveHighlighter(hlmSQL);
    wrapper.setText(QString());
    // Typing leaves the caret behind the comma. One separator since the open "(" makes the
    // parameter index 1, that is "pos" of SUBSTR.
    type(QStringLiteral("x := SUBSTR(a,"));
    QTest::keyClick(wrapper.editor(), Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(send(QsciScintillaBase::SCI_CALLTIPACTIVE));
    EXPECT_EQ(wrapper.ParamHintFunction(), 0);
    EXPECT_EQ(wrapper.ParamHintParameter(), 1);
    EXPECT_EQ(wrapper.Text(), "x := SUBSTR(a,") << "the key types nothing";
    // The caret is now inside two open calls and the innermost one counts: SUM is function 1, and
    // no comma of its own has been typed, so the parameter is 0.
    type(QStringLiteral(" SUM(b"));
    EXPECT_EQ(wrapper.ParamHintFunction(), 1) << "the inner function";
    EXPECT_EQ(wrapper.ParamHintParameter(), 0);
    // The first ")" closes SUM, the second SUBSTR. No open call is left, so the hint disappears by
    // itself and the function index becomes -1.
    type(QStringLiteral("))"));
    EXPECT_FALSE(send(QsciScintillaBase::SCI_CALLTIPACTIVE)) << "outside every known function";
    EXPECT_EQ(wrapper.ParamHintFunction(), -1);

    // "(" shows the hint after a pause.
    type(QStringLiteral(" || substr("));
    // The hint must not be there at once. The macro below then runs the event loop and looks again
    // until it appears or three seconds have passed. The lower-case "substr" finds its function as
    // well.
    EXPECT_FALSE(send(QsciScintillaBase::SCI_CALLTIPACTIVE));
    QTRY_VERIFY_WITH_TIMEOUT(send(QsciScintillaBase::SCI_CALLTIPACTIVE), 3000);
    EXPECT_EQ(wrapper.ParamHintFunction(), 0);
    EXPECT_EQ(wrapper.ParamHintParameter(), 0);
}

TEST_F(Wrapper, theFilterDefinitionModeShowsTheSqlValuesInSqlStyles)
{
    // The first key is plain, the other two have SQL values. The "ä" is there because it takes two
    // bytes, which shifts the positions behind it.
    wrapper.setText(QStringLiteral("[Filter]\r\nName=select\r\nSQL=select a from b\r\nMatch_Filter = 'ä' || c"));
    wrapper.setActiveHighlighter(hlmFilterINI);
    // Scintilla styles text lazily, usually when it is painted. This forces styling from 0 to the
    // end, without which the style bytes read below might not be set yet.
    send(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    // SQL styles are shifted by this offset so that they do not collide with the ini style numbers
    // in the same document.
    constexpr int sql = TSynFilterIniLexer::SqlStyleOffset;
    const long line2 = send(QsciScintillaBase::SCI_POSITIONFROMLINE, 1);
    const long line3 = send(QsciScintillaBase::SCI_POSITIONFROMLINE, 2);
    const long line4 = send(QsciScintillaBase::SCI_POSITIONFROMLINE, 3);
    // The offsets are byte counts within a line. In "SQL=select a from b" the "=" is at 3,
    // "select" at 4, "a" at 11 and "from" at 13. In the last line the quote opens at 15, "ä" takes
    // 16 and 17, the closing quote is at 18 and "||" starts at 20.
    const struct {
        long position;
        int style;
    } rows[] = {
        { 0, QsciLexerProperties::Section }, { line2, QsciLexerProperties::Key },
        { line2 + 5, QsciLexerProperties::Default }, // not an SQL key
        { line3, QsciLexerProperties::Key }, { line3 + 3, QsciLexerProperties::Assignment },
        { line3 + 4, sql + QsciLexerSQL::Keyword }, { line3 + 11, sql + QsciLexerSQL::Identifier },
        { line3 + 13, sql + QsciLexerSQL::Keyword }, { line4, QsciLexerProperties::Key },
        { line4 + 15, sql + QsciLexerSQL::SingleQuotedString },
        { line4 + 20, sql + QsciLexerSQL::Operator }, // behind the two bytes of "ä"
    };
    for (const auto &r : rows)
        EXPECT_EQ(styleAt(r.position), r.style) << r.position;
    // The "=" is at 11 and the value starts right behind it, so the blank at 12 already belongs to
    // it. A line without "=" gives -1, even if it begins with "sql".
    EXPECT_EQ(TSynFilterIniLexer::sqlValueStart("mysql_view = x"), 12);
    EXPECT_EQ(TSynFilterIniLexer::sqlValueStart("sqlnotkey"), -1);
}

TEST_F(Wrapper, loadAndSaveGoThroughTheFieldOfAnActiveDatasource)
{
    TovkDatasource source;
    wrapper.setFieldname(QStringLiteral("TEXT"));
    // Takes Load or Save as a member pointer, so both go through the same checks. A missing
    // exception is reported as a failure, and one of another type leaves the lambda and fails the
    // test.
    const auto expectRaised = [this](void (TovkSynEditWrapper::*call)(), const char *message) {
        try {
            (wrapper.*call)();
            ADD_FAILURE() << "no exception: " << message;
        } catch (const EOvkSynEditWrapperException &e) {
            EXPECT_EQ(e.message(), QLatin1String(message));
        }
    };
    // The two states are checked in this order: no data source at all, then one that has no data
    // set yet and so is not active.
    for (auto call : { &TovkSynEditWrapper::Load, &TovkSynEditWrapper::Save }) {
        wrapper.setDatasource(nullptr);
        expectRaised(call, "EOvkSynEditWrapperException: No Datasource assigned.");
        wrapper.setDatasource(&source);
        expectRaised(call, "EOvkSynEditWrapperException: Datasource is not active.");
    }

    TDataSet data;
    data.FieldDefs().Add(QStringLiteral("TEXT"), TFieldType::ftString, 200);
    data.CreateDataSet();
    data.Append();
    data.FieldByName(QStringLiteral("TEXT"))->setAsString(QStringLiteral("select 1\r\nfrom dual"));
    data.Post();
    source.setDataSet(&data);
    // The typed letter makes the text modified and undoable. Without it the checks after Load
    // would hold even if Load reset nothing.
    type(QStringLiteral("x"));
    wrapper.Load();
    EXPECT_EQ(wrapper.Text(), "select 1\r\nfrom dual");
    EXPECT_FALSE(wrapper.editor()->isUndoAvailable());
    EXPECT_FALSE(wrapper.editor()->isModified());

    wrapper.editor()->setCursorPosition(1, 9);
    // The three trailing blanks are typed on purpose: Save must drop them, while the CR LF inside
    // the text stays.
    type(QStringLiteral(" where 1 = 1   "));
    wrapper.Save();
    EXPECT_EQ(data.FieldByName(QStringLiteral("TEXT"))->AsString(), "select 1\r\nfrom dual where 1 = 1");
    EXPECT_FALSE(wrapper.editor()->isUndoAvailable());
}

TEST_F(Wrapper, theShippedSettingsFileLoads)
{
    // The macro has to expand to a string literal, because QStringLiteral accepts nothing else.
    ASSERT_TRUE(wrapper.LoadSettingsFromFile(QStringLiteral(TAVEK_SHIPPED_SYNEDIT_CONF)));
    EXPECT_TRUE(io.texts("Error").isEmpty());
    wrapper.setActiveHighlighter(hlmSQL);
    EXPECT_TRUE(wrapper.CodeCompletionList().contains("SUBSTR"));
    EXPECT_TRUE(wrapper.editor()->lexer()->font(QsciLexerSQL::Keyword).bold());
}

TEST_F(Wrapper, theGutterAndTheTabKeyFollowTheSettings)
{
    auto *next = new QLineEdit(&panel);
    // The test sets no layout on the panel, so the one used here comes from the wrapper. The line
    // edit gives the Tab key somewhere to go.
    panel.layout()->addWidget(next);
    next->show();
    QsciScintilla *e = wrapper.editor();
    ASSERT_TRUE(load(QStringLiteral("<conf><editor><wantTabs>false</wantTabs><gutter><visible>false</visible>"
                                    "</gutter></editor></conf>")));
    EXPECT_EQ(e->marginWidth(0), 0);
    EXPECT_EQ(e->marginWidth(1), 0);
    e->setFocus();
    QTest::keyClick(e, Qt::Key_Tab);
    // With wantTabs off, Tab leaves the editor for the next widget and the text stays as it was.
    EXPECT_EQ(wrapper.Text(), "select 1\r\nfrom dual") << "no tab typed";
    EXPECT_TRUE(next->hasFocus());

    ASSERT_TRUE(load(QStringLiteral("<conf><editor><gutter><digitCount>8</digitCount></gutter></editor></conf>")));
    // The width in pixels depends on the font, so only the relation is checked: 8 digits need more
    // room than 2. This file does not mention visible, so the gutter is back by default.
    const int wide = e->marginWidth(0);
    ASSERT_TRUE(load(QStringLiteral("<conf><editor><gutter><digitCount>2</digitCount></gutter></editor></conf>")));
    EXPECT_GT(wide, e->marginWidth(0));
    EXPECT_GT(e->marginWidth(0), 0);
    wrapper.setShowLineNumbers(false);
    EXPECT_EQ(e->marginWidth(0), 0);
    e->setFocus();
    QTest::keyClick(e, Qt::Key_Tab);
    // Either character will do, because the options decide whether a tab or blanks are inserted.
    EXPECT_TRUE(wrapper.Text().startsWith(u'\t') || wrapper.Text().startsWith(u' ')) << "wantTabs: the tab is typed";
}

// This runs without the fixture, because it deletes the wrapper and the container itself.
TEST(WrapperLifetime, theWrapperFreesItsEditorAndAFreedContainerFreesBoth)
{
    QWidget panel;
    auto *wrapper = new TovkSynEditWrapper(&panel);
    // The editor is a child of the panel, not of the wrapper, so Qt would not remove it along with
    // the wrapper; the wrapper has to delete it.
    delete wrapper;
    EXPECT_EQ(panel.findChild<QsciScintilla *>(), nullptr);

    auto *container = new QWidget;
    // QPointer turns null when its object is destroyed, so it can be asked after the container is
    // gone. The filter mode is set first so that its lexer is in use during the teardown.
    QPointer<TovkSynEditWrapper> kept = new TovkSynEditWrapper(container);
    kept->setActiveHighlighter(hlmFilterINI);
    delete container;
    EXPECT_TRUE(kept.isNull());
}
