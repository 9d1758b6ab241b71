// The text editor and its text-block catalogue on the real cluster: the read-only call, the form name that keys the
// blocks, inserting a block, the length limit, and the catalogue's entries with the pending-changes question.
#include "lib/editors/ovkMemoEditForm.h"

#include "lib/controls/SynEditSearchDialog.h"
#include "lib/controls/ovkMemoBasic.h"
#include "lib/controls/ovkSynEditWrapper.h"
#include "lib/editors/TextBlockCatalogue.h"
#include "lib/foundation/RtfText.h"
#include "lib/grid/ovkDBTreeList.h"
#include "lib/macros/UserParams.h"
#include "lib/source/ovkDatasource.h"
#include "tests/lib/forms/StdFormDatabase.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/PrintDialogs.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedDebugMode.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/WindowKeys.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <functional>

namespace {

// Runs the reaction on the editor that comes up next as a modal window; the reaction must close it.
void onNextEditor(std::function<void(TfrmovkMemoEditForm *)> reaction)
{
    // The call that opens an editor blocks in its modal loop, so the reaction has to be queued
    // beforehand. The zero timer fires once that loop runs, when the new editor is the active
    // modal widget. The reaction is copied into the timer and may outlive the caller's argument.
    QTimer::singleShot(0, [reaction] {
        auto *form = qobject_cast<TfrmovkMemoEditForm *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr) << "no editor came up";
        reaction(form);
        // An editor left open would keep the blocked call from returning and hang the test run;
        // hiding it ends the modal loop after the failure is recorded.
        if (form->isVisible()) {
            ADD_FAILURE() << "the editor was left open";
            form->hide();
        }
    });
}

// Tests that go through MemoEditText or SelectTextBlock register an onNextEditor reaction first,
// because those calls block. Tests that use catalogue() or prepare() work on a form without a
// modal loop and call its methods directly. Answers to questions are queued in io before the step
// that asks.
class MemoEditForm : public StdFormDatabase {
public:
    // The database is made once for the whole suite, so whatever a test leaves in it is seen by
    // the next one.
    static void SetUpTestSuite() { createDatabase(""); }
    void SetUp() override
    {
        StdFormDatabase::SetUp();
        // The tests count rows and look blocks up by name alone, which works only if each starts
        // with an empty table.
        db->exec(QStringLiteral("TRUNCATE vis_a0018"));
        // Without a user record the user parameters live in this ini file.
        setGlo("GloIniFile", dir.filePath(QStringLiteral("benutzer.ini")));
    }

    // A stored block of the form; its ID.
    QString storeBlock(const QString &form, const QString &bez, const QString &text)
    {
        // The row is found again by its name only, so a name may be used once per test; it is put
        // into the SQL as it stands and must not hold a quote.
        EXPECT_TRUE(storeTextBlock(conn.get(), form, bez, text));
        return db->scalar(QStringLiteral("SELECT id FROM vis_a0018 WHERE bez = '%1'").arg(bez));
    }
    QString storedText(const QString &bez) const
    {
        // The column holds RTF, so it is converted back before a test compares it with the text
        // that was typed.
        return rtfToPlainText(db->scalar(QStringLiteral("SELECT inhalt FROM vis_a0018 WHERE bez = '%1'").arg(bez)));
    }
    int storedRows() const { return db->scalar(QStringLiteral("SELECT count(*) FROM vis_a0018")).toInt(); }

    // A catalogue form of the form name, prepared but not shown.
    std::unique_ptr<TfrmovkMemoEditForm> catalogue(const QString &formName)
    {
        // The name passes through memoEditFormName as it does for a real call, so a test may give
        // the long name, such as "frmD010104", and still see the blocks of "frmD0101".
        auto form = std::make_unique<TfrmovkMemoEditForm>();
        EXPECT_TRUE(form->prepare(TfrmovkMemoEditForm::stateCatalogue, QStringLiteral("Textbausteine"), QString(), true,
            true, memoEditFormName(formName), 0));
        return form;
    }
};

TEST_F(MemoEditForm, ARead_onlyCallOffersOnlyClosingAndReturnsFalse)
{
    onNextEditor([](TfrmovkMemoEditForm *form) {
        // With nothing to save, OK disappears and the cancel button becomes the one way out,
        // renamed to say so.
        EXPECT_TRUE(form->btnOk->isHidden());
        EXPECT_EQ(form->btnCancel->text(), "&Schließen");
        EXPECT_TRUE(form->Editor->isReadOnly());
        EXPECT_FALSE(form->acttb->isEnabled()) << "no block goes into a read-only text";
        EXPECT_FALSE(form->actsavetb->isEnabled());
        // CR and LF of the title are each replaced by a blank, hence the two blanks between the
        // words.
        EXPECT_EQ(form->windowTitle(), "Bemerkung  zum Betrieb");
        form->btnCancel->click();
    });
    // Starts with another value so that "Text" below shows the result being filled although the
    // call returns false.
    QString result = QStringLiteral("alt");
    EXPECT_FALSE(MemoEditText(QStringLiteral("Bemerkung\r\nzum Betrieb"), QStringLiteral("Text"), result, false, false,
        true, QStringLiteral("frmD0101")));
    EXPECT_EQ(result, "Text");
    EXPECT_TRUE(io.questions().isEmpty());
}

TEST_F(MemoEditForm, OkReturnsTheEditedText)
{
    onNextEditor([](TfrmovkMemoEditForm *form) {
        EXPECT_FALSE(form->acttb->isEnabled()) << "called without text blocks";
        // The changed text switches the button from "Ok" to "Speichern"; the next test sees "Ok"
        // on an untouched one.
        form->Editor->setText(QStringLiteral("neu\r\nzweite Zeile"));
        EXPECT_EQ(form->btnOk->text(), "Speichern");
        form->btnOk->click();
    });
    QString result;
    EXPECT_TRUE(MemoEditText(
        QStringLiteral("Texteingabe"), QStringLiteral("alt"), result, true, false, false, QStringLiteral("frmD0101")));
    EXPECT_EQ(result, "neu\r\nzweite Zeile");
}

// OK on a text left as it came gives it back with the line ends it had, so that a caller storing it changes nothing.
TEST_F(MemoEditForm, OkOnAnUntouchedTextReturnsItAsGiven)
{
    // One text has a bare LF, the other mixes CR with CR LF. The editor hands out its own text
    // with CR LF, so an untouched text has to come back from the given string and not from the
    // editor.
    for (const QString &text :
        { QStringLiteral("Hauptstraße 1\n53111 Bonn"), QStringLiteral("Zeile 1\rZeile 2\r\n") }) {
        onNextEditor([](TfrmovkMemoEditForm *form) {
            EXPECT_EQ(form->btnOk->text(), "Ok");
            form->btnOk->click();
        });
        QString result;
        EXPECT_TRUE(
            MemoEditText(QStringLiteral("Texteingabe"), text, result, true, false, false, QStringLiteral("frmD0101")));
        EXPECT_EQ(result, text);
    }
}

TEST_F(MemoEditForm, ReturnIsALineBreakInTheTextAndPressesTheFocusedButtonOrOk)
{
    // Each row names the widget that has the focus, whether Return alone closes the form, whether
    // the call reports a save, and the resulting text. In the editor Return closes nothing and
    // adds a line break, so "neu" becomes "neu\r\n".
    const struct {
        const char *focus;
        bool closedByKey;
        bool saved;
        const char *result;
    } cases[] = {
        { "btnCancel", true, false, "alt" },
        { "btnOk", true, true, "neu" },
        { "Editor", false, true, "neu\r\n" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.focus);
        bool closedByKey = false;
        onNextEditor([&](TfrmovkMemoEditForm *form) {
            // The key goes to the focus widget, and only an active window has one.
            activateWindow(form);
            form->Editor->setText(QStringLiteral("neu"));
            form->findChild<QWidget *>(QLatin1String(c.focus))->setFocus();
            QApplication::processEvents();
            // The break must come after the word: with the cursor left at the start, the result
            // would be "\r\nneu".
            if (QString::fromLatin1(c.focus) == "Editor")
                form->Editor->moveCursor(QTextCursor::End);
            // Sent to whatever really holds the focus and not to the named widget, so a failed
            // focus change shows up in the result.
            typeWindowKey(QApplication::focusWidget(), Qt::Key_Return, Qt::NoModifier);
            QApplication::processEvents();
            // Taken before the fallback click on OK, so that it tells a close by the key from one
            // by the button.
            closedByKey = !form->isVisible();
            // Where Return stayed in the text as a line break, OK saves it.
            if (!closedByKey)
                form->btnOk->click();
        });
        // Abbrechen of a changed text asks whether to drop it.
        if (!c.saved)
            io.answer(ovkIO_AnswerOkYes);
        QString result;
        EXPECT_EQ(MemoEditText(QStringLiteral("Texteingabe"), QStringLiteral("alt"), result, true, false, false,
                      QStringLiteral("frmD0101")),
            c.saved);
        EXPECT_EQ(closedByKey, c.closedByKey);
        EXPECT_EQ(result, QString::fromLatin1(c.result));
    }
}

TEST_F(MemoEditForm, CancellingAChangedTextAsksAndNoKeepsTheEditorOpen)
{
    // Answers are used in the order they are queued: No for the first click on cancel, Yes for the
    // second.
    io.answer(ovkIO_AnswerNo);
    io.answer(ovkIO_AnswerOkYes);
    onNextEditor([](TfrmovkMemoEditForm *form) {
        form->Editor->setText(QStringLiteral("geändert"));
        form->btnCancel->click();
        EXPECT_TRUE(form->isVisible()) << "No keeps the editor open";
        form->btnCancel->click();
    });
    QString result;
    EXPECT_FALSE(MemoEditText(
        QStringLiteral("Texteingabe"), QStringLiteral("alt"), result, true, false, false, QStringLiteral("frmD0101")));
    // The dropped change leaves no trace: the result is the text the call was given.
    EXPECT_EQ(result, "alt");
    EXPECT_EQ(io.questions().size(), 2);
    EXPECT_EQ(io.questions().value(0).text, "Wollen Sie die Änderungen verwerfen?");
}

TEST_F(MemoEditForm, TheFormNameKeysTheBlocks)
{
    // Stands in for an empty form name, and is itself shortened from "frmA0101_2" to "frmA0101".
    setGlo("GloObjFormname", QStringLiteral("frmA0101_2"));
    // What follows the four digits is cut, so "frmD010104" and "frmD0101_3" share the blocks of
    // "frmD0101". A name of another shape, such as "frmX_01", is kept whole, underscore included.
    const struct {
        const char *given, *key;
    } cases[] = { { "frmD010104", "frmD0101" }, { "frmD0101_3", "frmD0101" }, { "frmD0101", "frmD0101" },
        { "", "frmA0101" }, { "frmX_01", "frmX_01" } };
    for (const auto &c : cases)
        EXPECT_EQ(memoEditFormName(QString::fromLatin1(c.given)), c.key) << c.given;

    storeBlock(QStringLiteral("frmD0101"), QStringLiteral("Gruß"), QStringLiteral("Mit freundlichen Grüßen"));
    // The block of another form must stay out of the catalogue, so the record count below is 1 and
    // not 2.
    storeBlock(QStringLiteral("frmAndere"), QStringLiteral("Fremd"), QStringLiteral("anderes Formular"));
    for (const char *given : { "frmD010104", "frmD0101_3" }) {
        auto form = catalogue(QString::fromLatin1(given));
        EXPECT_EQ(form->dsKatData->recordcount(), 1) << given;
        EXPECT_EQ(form->edBeschreibung->text(), "Gruß") << given;
        EXPECT_EQ(form->Editor->Text(), "Mit freundlichen Grüßen") << given;
    }
}

TEST_F(MemoEditForm, TheCatalogueBindsAFormNameHoldingAQuote)
{
    // A quote in the form name has to survive both storing and filtering; spliced into the SQL it
    // would end the literal early and show up in sqlErrors.
    storeBlock(QStringLiteral("frm'O"), QStringLiteral("Zitat"), QStringLiteral("mit Apostroph"));
    auto form = catalogue(QStringLiteral("frm'O"));
    EXPECT_EQ(form->dsKatData->recordcount(), 1);
    EXPECT_TRUE(sqlErrors.isEmpty());
    // As a bound value this ID matches no row. As part of the SQL text its condition would hold
    // for the block stored above, and the call would return true.
    TextBlock block;
    EXPECT_FALSE(readTextBlock(conn.get(), QStringLiteral("x' or '1'='1"), block));
}

TEST_F(MemoEditForm, InsertingABlockPutsItsPlainTextAtTheCursor)
{
    // Braces are control characters in RTF, so the text comes back unchanged only if storing
    // escapes them and reading undoes it. The closing line break is part of the block as well.
    const QString id = storeBlock(
        QStringLiteral("frmD0101"), QStringLiteral("Anrede"), QStringLiteral("Sehr geehrte {Damen} & Herren,\r\n"));
    storeBlock(QStringLiteral("frmD0101"), QStringLiteral("Schluss"), QStringLiteral("Gruß"));
    onNextEditor([id](TfrmovkMemoEditForm *form) {
        // With the cursor at position 0 the block lands in front of "Text", which makes the insert
        // position visible in the result.
        QTextCursor cursor = form->Editor->textCursor();
        cursor.setPosition(0);
        form->Editor->setTextCursor(cursor);
        // Registered inside the first reaction because the trigger below opens the catalogue as a
        // second modal window on top of the editor and blocks until it closes.
        onNextEditor([id](TfrmovkMemoEditForm *select) {
            EXPECT_EQ(select->state(), TfrmovkMemoEditForm::stateCatalogue);
            EXPECT_EQ(select->formName(), "frmD0101");
            // Picks the record by its ID, since the catalogue also holds "Schluss" and may open on
            // either one.
            ASSERT_TRUE(select->dsKatData->locate(QStringLiteral("ID"), id));
            select->btnOk->click();
        });
        form->acttb->trigger();
        // The trigger has returned, so the catalogue is closed; the editor now shows the name of
        // the inserted block.
        EXPECT_EQ(form->edBeschreibung->text(), "Anrede");
        form->btnOk->click();
    });
    QString result;
    ASSERT_TRUE(MemoEditText(QStringLiteral("Texteingabe"), QStringLiteral("Text"), result, true, false, true,
        QStringLiteral("frmD010104")));
    EXPECT_EQ(result, "Sehr geehrte {Damen} & Herren,\r\nText");
    // The chosen block's SID is remembered under the shortened form name "frmD0101", although the
    // call was made with "frmD010104".
    EXPECT_EQ(
        getUserParam(QStringLiteral("frmD0101"), QStringLiteral("Textbausteine"), QStringLiteral("LastSID"), QString()),
        db->scalar(QStringLiteral("SELECT sid FROM vis_a0018 WHERE id = '%1'").arg(id)));
}

TEST_F(MemoEditForm, ACancelledSelectionLeavesTheTextAsItIs)
{
    storeBlock(QStringLiteral("frmD0101"), QStringLiteral("Anrede"), QStringLiteral("Hallo"));
    onNextEditor([](TfrmovkMemoEditForm *form) {
        // Cancel in the catalogue ends only the selection; the editor below it stays open and has
        // to be closed by its own button.
        onNextEditor([](TfrmovkMemoEditForm *select) { select->btnCancel->click(); });
        form->acttb->trigger();
        EXPECT_EQ(form->Editor->Text(), "Text");
        form->btnOk->click();
    });
    QString result;
    ASSERT_TRUE(MemoEditText(
        QStringLiteral("Texteingabe"), QStringLiteral("Text"), result, true, false, true, QStringLiteral("frmD0101")));
    EXPECT_EQ(result, "Text");
}

TEST_F(MemoEditForm, ATextOverTheLimitTurnsTheTitleRedAndWarnsOnce)
{
    onNextEditor([this](TfrmovkMemoEditForm *form) {
        // The text is already 120 long when the editor opens, so the single warning counted
        // further down was raised on opening and not by the typed character.
        EXPECT_EQ(form->statusPanels[2]->text(), "Textlänge: 120/100");
        EXPECT_EQ(form->lblTitle->palette().color(QPalette::WindowText), QColor(Qt::red));
        form->Editor->insertPlainText(QStringLiteral("x"));
        EXPECT_EQ(form->statusPanels[2]->text(), "Textlänge: 121/100");
        // Still one message at 121 characters: the warning is given when the limit is crossed, not
        // at each change beyond it.
        EXPECT_EQ(io.texts(QStringLiteral("Info")).size(), 1);
        EXPECT_EQ(form->Editor->Text().size(), 121) << "the text is not cut";
        // Going back to 90 characters clears the red title and arms the warning again, so the 101
        // that follow bring the second message.
        form->Editor->setText(QString(90, u'a'));
        EXPECT_NE(form->lblTitle->palette().color(QPalette::WindowText), QColor(Qt::red));
        form->Editor->setText(QString(101, u'a'));
        form->btnOk->click();
    });
    QString result;
    // The last argument is the limit of 100.
    ASSERT_TRUE(MemoEditText(QStringLiteral("Texteingabe"), QString(120, u'a'), result, true, false, false,
        QStringLiteral("frmD0101"), QString(), QString(), smDefaultMode, false, 100));
    EXPECT_EQ(io.texts(QStringLiteral("Info")),
        QStringList(2,
            QStringLiteral("Die maximale Textlänge wurde überschritten. Es wird nicht der komplette Text "
                           "gespeichert.")))
        << "once, and once more after the text fit again";
    // The warning does not shorten anything: the caller gets all 101 characters and has to deal
    // with the excess.
    EXPECT_EQ(result.size(), 101);
}

// The limit is a column's size, which the server counts in characters: one beyond the BMP is one, not its two
// UTF-16 units, so that a text the column takes raises no warning that it would not be saved whole.
TEST_F(MemoEditForm, TheLengthCountsACharacterBeyondTheBmpOnce)
{
    // Five characters, each a surrogate pair, so QString::size() is 10. Counted in UTF-16 units
    // the text would be twice over the limit of 5.
    const QString fitting = QString::fromUtf8("😀😀😀𝔄𝔄");
    // Lets the server itself confirm the count: a varchar(5) column refuses a text of six
    // characters with an error, so the insert succeeds only if it counts five.
    db->exec(QStringLiteral("CREATE TABLE t_limit (txt varchar(5)); INSERT INTO t_limit VALUES ('%1')").arg(fitting));
    ASSERT_EQ(db->scalar(QStringLiteral("SELECT txt FROM t_limit")), fitting) << "the column takes the text";
    onNextEditor([&fitting](TfrmovkMemoEditForm *form) {
        EXPECT_EQ(form->statusPanels[2]->text(), "Textlänge: 5/5");
        EXPECT_NE(form->lblTitle->palette().color(QPalette::WindowText), QColor(Qt::red));
        // One more character, two more units: the display goes from 5 to 6 and the title turns
        // red.
        form->Editor->insertPlainText(QString::fromUtf8("😀"));
        EXPECT_EQ(form->statusPanels[2]->text(), "Textlänge: 6/5");
        EXPECT_EQ(form->lblTitle->palette().color(QPalette::WindowText), QColor(Qt::red));
        // Puts the fitting text back, so the result equals the input and the one warning belongs
        // to the character added above.
        form->Editor->setText(fitting);
        form->btnOk->click();
    });
    QString result;
    ASSERT_TRUE(MemoEditText(QStringLiteral("Texteingabe"), fitting, result, true, false, false,
        QStringLiteral("frmD0101"), QString(), QString(), smDefaultMode, false, 5));
    EXPECT_EQ(io.texts(QStringLiteral("Info")).size(), 1) << "only for the text over the limit";
    EXPECT_EQ(result, fitting);
}

TEST_F(MemoEditForm, ModesWithoutACallerAreRefused)
{
    ScopedDebugMode debugMode;
    // Each refused mode makes prepare return false and leaves one internal warning, three in all.
    // The form is new in each round, so nothing carries over from the one before.
    for (const int mode : { 2, 3, 6 }) {
        TfrmovkMemoEditForm form;
        EXPECT_FALSE(form.prepare(mode, QStringLiteral("x"), QString(), true, true, QStringLiteral("frmD0101"), 0));
    }
    EXPECT_EQ(io.texts(QStringLiteral("IntWarn")).size(), 3);
}

TEST_F(MemoEditForm, TheSourceTextModesShowTheSourceEditorWithTheConfiguredSettings)
{
    // A folder of its own with a tab width of 5 makes it recognisable below that the settings were
    // read from the configured place.
    QTemporaryDir templates;
    QFile settings(templates.filePath(QStringLiteral("synedit_conf.xml")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("<conf><editor><tabWidth>5</tabWidth></editor></conf>");
    // Closing flushes the buffered bytes; until then a form reading the file could find it empty.
    settings.close();
    ScopedHost host;
    // Must be set before the first prepare, which builds the source editor and gives it its
    // settings.
    host->setConfig(QStringLiteral("PATH"), QStringLiteral("EDITOR_TEMPLATES"), templates.path());
    // Pairs each mode with the language its lexer must report, so a mode wired to the wrong lexer
    // fails by name.
    const struct {
        int mode;
        const char *language;
    } rows[] = { { 7, "SQL" }, { 8, "Properties" }, { 9, "XML" } };
    for (const auto &r : rows) {
        TfrmovkMemoEditForm form;
        ASSERT_TRUE(form.prepare(r.mode, QStringLiteral("Abfrage"), QStringLiteral("select 1\r\nfrom dual"), true,
            false, QStringLiteral("frmD0101"), 0));
        // The source editor is reached through a pointer, so its existence is checked before the
        // lines below use it.
        ASSERT_NE(form.SynEdit, nullptr) << r.mode;
        EXPECT_TRUE(form.Editor->isHidden());
        EXPECT_EQ(QString::fromLatin1(form.SynEdit->editor()->lexer()->language()), QLatin1String(r.language));
        EXPECT_EQ(form.SynEdit->editor()->tabWidth(), 5) << "the settings of the configured folder";
        EXPECT_EQ(form.SynEdit->Text(), "select 1\r\nfrom dual");
        // These actions belong to the plain text or the catalogue. They have to be disabled as
        // well as hidden, because an action can also be triggered without its menu entry.
        for (QAction *hidden : { form.actPrint, form.actFont, form.actFontReset, form.actNew, form.actSave,
                 form.actDelete, form.actFirst, form.actNext }) {
            EXPECT_FALSE(hidden->isVisible()) << hidden->text().toStdString();
            EXPECT_FALSE(hidden->isEnabled()) << hidden->text().toStdString();
        }
        // Filling the editor in prepare must not count as a change by the user, or closing would
        // ask about changes nobody made.
        EXPECT_FALSE(form.textChanged());
    }
    EXPECT_TRUE(io.texts(QStringLiteral("Error")).isEmpty());
}

TEST_F(MemoEditForm, InTheSqlModeFindAndOkGoThroughTheSourceEditor)
{
    TfrmovkMemoEditForm form;
    ASSERT_TRUE(form.prepare(TfrmovkMemoEditForm::stateSQL, QStringLiteral("Abfrage"),
        QStringLiteral("select a\r\nfrom b"), true, false, QStringLiteral("frmD0101"), 0));
    // Shown without a modal loop, so the test goes on in a straight line; the window has to be
    // exposed before focus and typed keys can be relied on.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QsciScintilla *editor = form.SynEdit->editor();
    EXPECT_EQ(QApplication::focusWidget(), editor);
    // Arranged before the trigger, which blocks while the search dialog is open.
    onNextDialog([](QDialog *d) {
        EXPECT_TRUE(qobject_cast<TfmSynEditSearchReplace *>(d) != nullptr) << "the source editor's search";
        auto *f = static_cast<TfmSynEditSearchReplace *>(d);
        f->setSearchText(QStringLiteral("from"));
        QTest::mouseClick(f->btnSearch, Qt::LeftButton);
    });
    form.actFind->trigger();
    // The match is left selected, so the typing below replaces it and turns "from b" into "join
    // b".
    EXPECT_EQ(editor->selectedText(), "from");
    QTest::keyClicks(editor, QStringLiteral("join"));
    // Lets pending events run, so that the status panel and the button have caught up with the
    // typed keys.
    QApplication::processEvents();
    EXPECT_TRUE(form.textChanged());
    EXPECT_EQ(form.statusPanels[1]->text(), "Verändert");
    EXPECT_EQ(form.btnOk->text(), "Speichern");
    form.btnOk->click();
    EXPECT_EQ(form.resultText(), "select a\r\njoin b");
    // The form has two editors and only the visible one may hold the text; a value here would mean
    // that loading or saving touched the wrong one.
    EXPECT_TRUE(form.Editor->Text().isEmpty()) << "the hidden memo is not used";
}

TEST_F(MemoEditForm, NewEntriesAreSavedBeforeTheNextOne)
{
    auto form = catalogue(QStringLiteral("frmD0101"));
    // The new entry exists only in the catalogue's dataset until it is saved, which is why the
    // button already reads "Speichern" before anything is typed.
    form->newEntry(TfrmovkMemoEditForm::newSibling);
    EXPECT_EQ(form->btnOk->text(), "Speichern");
    form->edBeschreibung->setText(QStringLiteral("Oben"));
    // QLineEdit::setText clears the modified flag, so it is set by hand to make the name look
    // typed by the user.
    form->edBeschreibung->setModified(true);
    form->Editor->setText(QStringLiteral("Oberer {Text}\r\n\r\nEnde"));
    // Read while the first entry is current; the child created next has to carry this SID in
    // TV_OWN.
    const QString parentSID = form->dsKatData->asString(QStringLiteral("SID"));

    // Starting another entry first asks about the unsaved one. With Yes it is stored, and only
    // then is the child added below it.
    io.answer(ovkIO_AnswerOkYes);
    form->newEntry(TfrmovkMemoEditForm::newChild);
    EXPECT_EQ(storedText(QStringLiteral("Oben")), "Oberer {Text}\r\n\r\nEnde");
    EXPECT_EQ(form->dsKatData->asString(QStringLiteral("TV_OWN")), parentSID);
    // No description is given this time, so saving has to take the name from the text.
    form->Editor->setText(QStringLiteral("Unten"));

    io.answer(ovkIO_AnswerOkYes);
    // The second Yes stores "Unten" before the folder is added.
    form->newEntry(TfrmovkMemoEditForm::newFolder);
    EXPECT_EQ(storedText(QStringLiteral("Unten")), "Unten") << "a blank description takes the first line";
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT tv_own FROM vis_a0018 WHERE bez = 'Unten'")), parentSID);
    EXPECT_TRUE(form->dsKatData->isFolder());
    // A folder has a name but no text, so the editor is taken away.
    EXPECT_TRUE(form->Editor->isHidden());
    form->edBeschreibung->setText(QStringLiteral("Ordner"));
    form->edBeschreibung->setModified(true);
    form->saveBlock();
    // Joins both columns into one value to compare: a folder is stored with image 0 and under the
    // shortened form name. SQL gives NULL for the whole if either part is NULL, so a missing value
    // fails too.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT tv_img || '/' || for_formular FROM vis_a0018 WHERE bez = 'Ordner'")),
        "0/frmD0101");
    EXPECT_EQ(storedRows(), 3);
}

TEST_F(MemoEditForm, NoDropsTheUnsavedNewEntry)
{
    auto form = catalogue(QStringLiteral("frmD0101"));
    form->newEntry(TfrmovkMemoEditForm::newSibling);
    form->Editor->setText(QStringLiteral("verworfen"));
    // No on an entry that was never stored removes it from the dataset. The count therefore stays
    // at 1, where keeping it would give 2.
    io.answer(ovkIO_AnswerNo);
    form->newEntry(TfrmovkMemoEditForm::newSibling);
    EXPECT_EQ(form->dsKatData->recordcount(), 1) << "the first new entry went, the second came";
    form->saveBlock();
    EXPECT_EQ(storedRows(), 1);
    // Looks into the stored RTF itself; the word has only plain letters, which RTF keeps readable,
    // so LIKE would find it.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM vis_a0018 WHERE inhalt LIKE '%verworfen%'")), "0");
}

TEST_F(MemoEditForm, CancelReturnsToTheUnsavedNewEntryAndKeepsIt)
{
    auto form = catalogue(QStringLiteral("frmD0101"));
    form->newEntry(TfrmovkMemoEditForm::newSibling);
    form->edBeschreibung->setText(QStringLiteral("Behalten"));
    form->edBeschreibung->setModified(true);
    form->Editor->setText(QStringLiteral("noch nicht gespeichert"));
    // Cancel stops the step that asked: no second entry is added, and the first keeps its name and
    // text, both still unsaved.
    io.answer(ovkIO_AnswerCancel);
    form->newEntry(TfrmovkMemoEditForm::newSibling);
    EXPECT_EQ(form->dsKatData->recordcount(), 1);
    EXPECT_EQ(form->edBeschreibung->text(), "Behalten");
    EXPECT_EQ(form->Editor->Text(), "noch nicht gespeichert");
    // The entry has to be still savable after the cancelled step, not just visible.
    form->saveBlock();
    EXPECT_EQ(storedText(QStringLiteral("Behalten")), "noch nicht gespeichert");
}

TEST_F(MemoEditForm, AChangedSavedBlockIsKeptOnNoAndStopsOnCancel)
{
    storeBlock(QStringLiteral("frmD0101"), QStringLiteral("Alt"), QStringLiteral("alter Text"));
    auto form = catalogue(QStringLiteral("frmD0101"));
    // Only the text is changed; the name stays "Alt", so the stored row can be looked up by it
    // throughout.
    form->Editor->setText(QStringLiteral("geändert"));
    io.answer(ovkIO_AnswerCancel);
    form->newEntry(TfrmovkMemoEditForm::newSibling);
    EXPECT_EQ(form->dsKatData->recordcount(), 1) << "Cancel stops the new entry";
    EXPECT_EQ(form->Editor->Text(), "geändert");

    // Here No drops just the change. The record exists in the database, so it stays and the new
    // entry makes it 2, unlike an unsaved new entry, which No removes.
    io.answer(ovkIO_AnswerNo);
    form->newEntry(TfrmovkMemoEditForm::newSibling);
    EXPECT_EQ(form->dsKatData->recordcount(), 2) << "No goes on without saving";
    EXPECT_EQ(storedText(QStringLiteral("Alt")), "alter Text");
    // Nothing left in the queue proves that the question came both times, once for Cancel and once
    // for No.
    EXPECT_EQ(io.pendingAnswers(), 0);
}

// A change to a stored block that the database refused, dropped with No: the block stays as it was stored.
TEST_F(MemoEditForm, NoAfterARefusedSaveOfAStoredBlockKeepsTheBlock)
{
    storeBlock(QStringLiteral("frmD0101"), QStringLiteral("Alt"), QStringLiteral("alter Text"));
    auto form = catalogue(QStringLiteral("frmD0101"));
    // A name longer than the name column takes: the changed block cannot be stored.
    form->edBeschreibung->setText(QString(250, u'x'));
    // Without the flag the long name would not count as typed, and the save might not try to store
    // it.
    form->edBeschreibung->setModified(true);
    form->Editor->setText(QStringLiteral("neuer Text"));
    form->saveBlock();
    // Makes sure that the save really was refused; otherwise the rest would test an ordinary
    // stored block.
    ASSERT_EQ(storedText(QStringLiteral("Alt")), "alter Text");

    // After the failed save the block is still unsaved, as a new entry is, but it has a row in the
    // database. No may therefore not treat it like a new entry and delete it.
    io.answer(ovkIO_AnswerNo);
    form->newEntry(TfrmovkMemoEditForm::newSibling);
    EXPECT_EQ(storedRows(), 1) << "No deleted the stored block";
    EXPECT_EQ(storedText(QStringLiteral("Alt")), "alter Text");
    EXPECT_EQ(io.pendingAnswers(), 0);
}

TEST_F(MemoEditForm, MovingToAnotherEntrySavesTheChangedBlockAndShowsTheNext)
{
    storeBlock(QStringLiteral("frmD0101"), QStringLiteral("Erster"), QStringLiteral("eins"));
    storeBlock(QStringLiteral("frmD0101"), QStringLiteral("Zweiter"), QStringLiteral("zwei"));
    auto form = catalogue(QStringLiteral("frmD0101"));
    // Makes "Erster" the current record, whichever one the catalogue opened on, so the change
    // below belongs to it.
    ASSERT_TRUE(form->dsKatData->locate(QStringLiteral("BEZ"), QStringLiteral("Erster")));
    form->Editor->setText(QStringLiteral("eins, geändert"));
    // Moving the dataset on is what triggers the save. The text in the editor has to be stored
    // under the old record before the new one replaces it.
    ASSERT_TRUE(form->dsKatData->locate(QStringLiteral("BEZ"), QStringLiteral("Zweiter")));
    EXPECT_EQ(form->edBeschreibung->text(), "Zweiter");
    EXPECT_EQ(form->Editor->Text(), "zwei");
    // The block now shown is unchanged, so the button has gone back from "Speichern" to "Ok".
    EXPECT_EQ(form->btnOk->text(), "Ok");
    EXPECT_EQ(storedText(QStringLiteral("Erster")), "eins, geändert");
    // Moving to another entry saves silently, whereas newEntry asks first; no answer is queued
    // here for that reason.
    EXPECT_TRUE(io.questions().isEmpty());
}

// The title names the block by its record's name: a tag in it is text, not markup that hides the rest or loads the
// file an image names.
TEST_F(MemoEditForm, TheTitleShowsABlocksNameAsItIs)
{
    // As rich text "<b und nr>" would be read as a tag and "<!--" as the start of a comment, so
    // most of the name would vanish from the title.
    const QString name = QStringLiteral("Frist nr<b und nr>5 <!-- alt");
    storeBlock(QStringLiteral("frmD0101"), name, QStringLiteral("eins"));
    auto form = catalogue(QStringLiteral("frmD0101"));
    ASSERT_TRUE(form->dsKatData->locate(QStringLiteral("BEZ"), name));
    // The title puts one blank before the name, and the plain text format keeps the label from
    // guessing at markup.
    EXPECT_EQ(form->lblTitle->text(), u' ' + name);
    EXPECT_EQ(form->lblTitle->textFormat(), Qt::PlainText);
}

TEST_F(MemoEditForm, ABlockTheDatabaseRefusesKeepsTheCatalogueOpenOnOk)
{
    QString result;
    // Starts as true so that the check after the call also fails if the reaction never ran.
    bool closed = true;
    onNextEditor([&closed](TfrmovkMemoEditForm *form) {
        form->newEntry(TfrmovkMemoEditForm::newSibling);
        // A first line longer than the name column takes: the name cannot be stored.
        form->Editor->setText(QString(250, u'x') + QStringLiteral("\r\nText"));
        // No description was entered, so the first line of 250 characters is taken as the name,
        // the database refuses it and OK must not close the form.
        form->btnOk->click();
        // Recorded here because the editor is closed by the time the call returns.
        closed = !form->isVisible();
        EXPECT_EQ(form->btnOk->text(), "Speichern");
        if (closed)
            return;
        // A short first line gives a name that fits, so this OK stores the block and ends the
        // call.
        form->Editor->setText(QStringLiteral("Kurz\r\nText"));
        form->btnOk->click();
    });
    EXPECT_TRUE(SelectTextBlock(
        QStringLiteral("Textbausteine"), QString(), result, true, false, true, QStringLiteral("frmD0101")));
    EXPECT_FALSE(closed) << "OK closed the catalogue on a block that was not stored";
    EXPECT_EQ(storedRows(), 1);
    EXPECT_EQ(storedText(QStringLiteral("Kurz")), "Kurz\r\nText");
    // The call hands back the ID of the block that was just stored, not its text.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT id FROM vis_a0018")), result);
}

TEST_F(MemoEditForm, DeleteRemovesTheEntryFromTheCatalogue)
{
    storeBlock(QStringLiteral("frmD0101"), QStringLiteral("Weg"), QStringLiteral("weg damit"));
    storeBlock(QStringLiteral("frmD0101"), QStringLiteral("Bleibt"), QStringLiteral("bleibt"));
    auto form = catalogue(QStringLiteral("frmD0101"));
    // deleteEntry works on the current record, so the block to delete has to be made current
    // first.
    ASSERT_TRUE(form->dsKatData->locate(QStringLiteral("BEZ"), QStringLiteral("Weg")));
    form->deleteEntry();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(bez, ',') FROM vis_a0018")), "Bleibt");
}

// The catalogue's captions with an accelerator take their key as a button's would: Alt+L deletes the current entry
// and Alt+N starts a new one.
TEST_F(MemoEditForm, AltLAndAltNDeleteAndAddCatalogueEntries)
{
    storeBlock(QStringLiteral("frmD0101"), QStringLiteral("Weg"), QStringLiteral("weg damit"));
    auto form = catalogue(QStringLiteral("frmD0101"));
    activateWindow(form.get());
    // The keys have to arrive from the tree, where a user browsing the catalogue is; the focus
    // must lie in the form for its shortcuts to apply.
    form->tv0->view()->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(form->dsKatData->locate(QStringLiteral("BEZ"), QStringLiteral("Weg")));

    // No answer is queued for this step: the row goes from the database and the entry from the
    // dataset without a question.
    typeWindowKey(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
    // A key of a button presses it as a click that shows for a moment.
    EXPECT_TRUE(QTest::qWaitFor([this] { return storedRows() == 0; }));
    EXPECT_EQ(form->dsKatData->recordcount(), 0);

    typeWindowKey(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    // Only the dataset grows: a new entry is not stored until it is saved, so the row count would
    // not show it.
    EXPECT_TRUE(QTest::qWaitFor([&form] { return form->dsKatData->recordcount() == 1; }));
    EXPECT_EQ(form->btnOk->text(), "Speichern");
}

// A delete the database refuses leaves the entry in the catalogue, and the next block is saved on its own.
TEST_F(MemoEditForm, ADeleteTheDatabaseRefusesLeavesTheEntryInTheCatalogue)
{
    // The trigger raises an error only for the row named "Gesperrt", so deletes of other blocks
    // still work.
    db->exec(QStringLiteral(R"(
        CREATE FUNCTION refuse_delete() RETURNS trigger LANGUAGE plpgsql AS
          $$ BEGIN RAISE EXCEPTION 'gesperrt'; END $$;
        CREATE TRIGGER refuse_delete BEFORE DELETE ON vis_a0018 FOR EACH ROW
          WHEN (OLD.bez = 'Gesperrt') EXECUTE FUNCTION refuse_delete();
    )"));
    // The guard also runs when an ASSERT leaves the test early. The database is shared by the
    // suite and TRUNCATE removes rows but no trigger, so without this later tests would inherit
    // it.
    const auto dropped = qScopeGuard(
        [this] { db->exec(QStringLiteral("DROP TRIGGER refuse_delete ON vis_a0018; DROP FUNCTION refuse_delete()")); });
    storeBlock(QStringLiteral("frmD0101"), QStringLiteral("Gesperrt"), QStringLiteral("bleibt"));
    storeBlock(QStringLiteral("frmD0101"), QStringLiteral("Anderer"), QStringLiteral("alt"));
    auto form = catalogue(QStringLiteral("frmD0101"));
    ASSERT_TRUE(form->dsKatData->locate(QStringLiteral("BEZ"), QStringLiteral("Gesperrt")));
    form->deleteEntry();
    // Both rows are still there; the lookup after it checks that the dataset agrees with the
    // table.
    EXPECT_EQ(storedRows(), 2);
    EXPECT_TRUE(form->dsKatData->locate(QStringLiteral("BEZ"), QStringLiteral("Gesperrt")))
        << "the entry vanished from the catalogue while it stays stored";
    ASSERT_TRUE(form->dsKatData->locate(QStringLiteral("BEZ"), QStringLiteral("Anderer")));
    form->Editor->setText(QStringLiteral("neu"));
    // If the refused delete were still waiting in the dataset, it could be sent again with this
    // save and make it fail; the new text in the table shows that the save went through.
    form->saveBlock();
    EXPECT_EQ(storedText(QStringLiteral("Anderer")), "neu");
}

// The server ends the session before the delete is sent: the error is shown and the entry, still stored, stays in
// the catalogue.
TEST_F(MemoEditForm, ADeleteOnALostConnectionLeavesTheEntryInTheCatalogue)
{
    storeBlock(QStringLiteral("frmD0101"), QStringLiteral("Weg"), QStringLiteral("weg damit"));
    storeBlock(QStringLiteral("frmD0101"), QStringLiteral("Bleibt"), QStringLiteral("bleibt"));
    auto form = catalogue(QStringLiteral("frmD0101"));
    ASSERT_TRUE(form->dsKatData->locate(QStringLiteral("BEZ"), QStringLiteral("Weg")));
    // Ends each other client session on this database, the form's among them, but not the one db
    // uses, which still has to count the rows afterwards. The timeout of 60000 ms makes the call
    // wait until a session is really gone, so the delete cannot slip through on a dying
    // connection.
    db->exec(QStringLiteral("SELECT pg_terminate_backend(pid, 60000) FROM pg_stat_activity "
                            "WHERE datname = current_database() AND pid <> pg_backend_pid() "
                            "AND backend_type = 'client backend'"));
    form->actDelete->trigger();
    // The loss reaches the user as ORA-03113, the Oracle code for a broken connection, although
    // the server is PostgreSQL.
    EXPECT_TRUE(io.texts(QStringLiteral("Error")).join(u'|').contains(QStringLiteral("ORA-03113")));
    EXPECT_EQ(storedRows(), 2);
    EXPECT_TRUE(form->dsKatData->locate(QStringLiteral("BEZ"), QStringLiteral("Weg")))
        << "the entry vanished from the catalogue while it stays stored";
    // A delete still recorded as a change would be sent with the next save, long after the user
    // was told that it failed.
    EXPECT_EQ(form->dsKatData->changeCount(), 0) << "no delete left pending";
}

TEST_F(MemoEditForm, StoringTheTextAsABlockAsksForItsName)
{
    QString seen;
    onNextEditor([&seen](TfrmovkMemoEditForm *form) {
        // Has to be arranged before the trigger, which blocks in the name dialog. The reaction
        // also writes what the dialog showed into seen.
        answerInputDialog(QStringLiteral("Vorlage 1"), &seen);
        form->actsavetb->trigger();
        // Storing a block does not change the text, so cancel closes without a question and no
        // answer is queued.
        form->btnCancel->click();
    });
    QString result;
    MemoEditText(QStringLiteral("Texteingabe"), QStringLiteral("Erste Zeile\r\nZweite"), result, true, false, true,
        QStringLiteral("frmD0101"));
    // Title, label and preset joined by bars: the preset is the first line of the text, "Erste
    // Zeile", and the typed name replaces it.
    EXPECT_EQ(seen, "Textbaustein speichern|Bezeichnung:|Erste Zeile");
    EXPECT_EQ(storedText(QStringLiteral("Vorlage 1")), "Erste Zeile\r\nZweite");
    EXPECT_EQ(io.texts(QStringLiteral("Info")).value(0), "Der Textblock wurde als Vorlage \"Vorlage 1\" gespeichert");
}

TEST_F(MemoEditForm, TextFilesKeepEveryCharacter)
{
    // Each row gives a text and the exact bytes of its file. The first fits a code page with one
    // byte per character, where the euro sign is 0x80. "Łódź" does not fit, so it is written as
    // UTF-8 behind a byte order mark, which tells the reader which of the two it has.
    const struct {
        const char *name;
        QString text;
        // The first literal is split after \xDF because the following "e" is a hex digit and would
        // be read as part of the escape.
        QByteArray bytes;
    } cases[] = {
        { "the code page holds it", QStringLiteral("Grüße €\r\nZeile 2"),
            QByteArray("Gr\xFC\xDF"
                       "e \x80\r\nZeile 2\r\n") },
        { "beyond the code page", QStringLiteral("Łódź"),
            QByteArray("\xEF\xBB\xBF") + QStringLiteral("Łódź\r\n").toUtf8() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString fileName = dir.filePath(QStringLiteral("text.txt"));
        TfrmovkMemoEditForm form;
        ASSERT_TRUE(form.prepare(TfrmovkMemoEditForm::stateEdit, QStringLiteral("Bericht"), c.text, true, true,
            QStringLiteral("frmD0101"), 0));
        // The choice is prepared before the action, since the file dialog blocks while it is open.
        chooseInFileDialog(fileName);
        form.actSaveAs->trigger();
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The file ends with a line break that the text itself does not have.
        EXPECT_EQ(file.readAll(), c.bytes);

        // Another text is put in first, so that the final comparison proves the file was loaded.
        // As this is a change, opening a file asks, and Yes lets it go on.
        form.Editor->setText(QStringLiteral("anderer Text"));
        io.answer(ovkIO_AnswerOkYes);
        chooseInFileDialog(fileName);
        form.actFileOpen->trigger();
        // The closing line break added on saving is taken off again on loading, so a save followed
        // by a load gives back the same text.
        EXPECT_EQ(form.Editor->Text(), c.text);
    }
}

TEST_F(MemoEditForm, APrintThatFailsIsTold)
{
    TfrmovkMemoEditForm form;
    ASSERT_TRUE(form.prepare(TfrmovkMemoEditForm::stateEdit, QStringLiteral("Bericht"), QStringLiteral("Zeile"), true,
        true, QStringLiteral("frmD0101"), 0));
    // The folder "fehlt" is not created, so the PDF cannot be written and the print has to fail.
    printToFileInDialog(dir.filePath(QStringLiteral("fehlt/text.pdf")));
    form.actPrint->trigger();
    EXPECT_EQ(io.texts(QStringLiteral("Error")), QStringList { "Der Text konnte nicht gedruckt werden." });
}

TEST_F(MemoEditForm, ALoadedFileEndsWithItsLastLineWhateverItsLineBreaks)
{
    // Each file has two lines and a break after the last one. Whatever the breaks are, the editor
    // must show CR LF between the lines and no empty third line.
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        { "CR LF", "Zeile 1\r\nZeile 2\r\n" },
        { "LF", "Zeile 1\nZeile 2\n" },
        { "CR", "Zeile 1\rZeile 2\r" },
        { "mixed", "Zeile 1\rZeile 2\n" },
    };
    const QString fileName = dir.filePath(QStringLiteral("text.txt"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(fileName);
        // All rows use the same file name, so the content of the previous row has to be cut off
        // first.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        TfrmovkMemoEditForm form;
        ASSERT_TRUE(form.prepare(TfrmovkMemoEditForm::stateEdit, QStringLiteral("Bericht"), QString(), true, true,
            QStringLiteral("frmD0101"), 0));
        io.answer(ovkIO_AnswerOkYes);
        chooseInFileDialog(fileName);
        form.actFileOpen->trigger();
        EXPECT_EQ(form.Editor->Text(), "Zeile 1\r\nZeile 2");
    }
}

// The keys that end the editor from its text, with its menus shown (text blocks) or hidden: Alt+B is "A&bbrechen",
// Ctrl+Enter with either Enter key is OK; Return there is a line break, and Tab a tab.
TEST_F(MemoEditForm, AltBCancelsAndCtrlEnterIsOkFromTheText)
{
    // The rows give the key, whether the call is made with text blocks, which brings up the menus,
    // and whether it must end as OK. Alt+B is tried both ways because shown menus have mnemonics
    // of their own.
    const struct {
        const char *what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool textBlocks;
        bool ok;
    } cases[] = {
        { "Alt+B", Qt::Key_B, Qt::AltModifier, false, false },
        { "Alt+B with the menus", Qt::Key_B, Qt::AltModifier, true, false },
        { "Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, true, true },
        { "Ctrl+Enter", Qt::Key_Enter, Qt::ControlModifier, true, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        bool closedByKey = false;
        onNextEditor([&](TfrmovkMemoEditForm *form) {
            activateWindow(form);
            // Only the OK rows change the text. After a change Alt+B would bring up the question
            // about dropping it, for which no answer is queued.
            if (c.ok)
                form->Editor->setText(QStringLiteral("neu"));
            form->Editor->setFocus();
            QApplication::processEvents();
            typeWindowKey(QApplication::focusWidget(), c.key, c.modifiers);
            // A mnemonic presses its button as a click that shows for a moment.
            closedByKey = QTest::qWaitFor([form] { return !form->isVisible(); });
            // Closes the form if the key did nothing, so the call still returns and the failure
            // shows in closedByKey.
            if (!closedByKey)
                form->btnCancel->click();
        });
        QString result;
        EXPECT_EQ(MemoEditText(QStringLiteral("Texteingabe"), QStringLiteral("alt"), result, true, false, c.textBlocks,
                      QStringLiteral("frmD0101")),
            c.ok);
        // The return value and the text alone would not do for the Alt+B rows: the fallback click
        // on cancel gives the same false and "alt".
        EXPECT_TRUE(closedByKey);
        EXPECT_EQ(result, c.ok ? "neu" : "alt");
    }
}

} // namespace
