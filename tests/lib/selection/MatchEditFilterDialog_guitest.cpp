// The match edit's filter dialog through its hook, on the cluster with a scripted selection dialog: forced matches
// and matches of a text emptied by the clerk ask for the condition, typed ones do not; the condition narrows the
// rows, Cancel runs no match, the input of the last run goes in and comes back as a user parameter; without a
// hook the match runs as it always did.
#include "lib/selection/FilterDialogHook.h"

#include "lib/controls/ovkEditControl.h"
#include "lib/foundation/ovkContext.h"
#include "lib/selection/ovkMatchEdit.h"
#include "tests/lib/selection/MatchFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// What the scripted filter dialog saw and answers.
struct ScriptedFilterDialog {
    QStringList definitions;
    QString storedIn;
    // "NONE" stands for Cancel and is the default, so a test that sets no condition gets a
    // cancelled dialog. An empty string is a different answer: OK without a condition.
    QString where = QStringLiteral("NONE");
    QString storeOut;

    // Static, because the hook is given a plain function without an object. It finds the running
    // test's script through current, which must be set before a match can ask.
    static void show(const QString &Definitions, QStringList &List, QStringList *, QStringList *, QString &Where)
    {
        current->definitions << Definitions;
        // Read before the same entry is overwritten below, so storedIn holds what the match handed
        // in and not the script's own answer.
        current->storedIn = nameValueOf(List, QStringLiteral("PROPERTY_STORE_XML"));
        if (current->where != u"NONE")
            setNameValue(List, QStringLiteral("PROPERTY_STORE_XML"), current->storeOut);
        Where = current->where;
    }
    static ScriptedFilterDialog *current;
};
ScriptedFilterDialog *ScriptedFilterDialog::current = nullptr;

// sendEvent runs the widget's handlers before it returns, so a test can check the outcome on the
// next line.
void keyClick(QWidget *widget, Qt::Key key, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

class MatchEditFilterDialog : public MatchFixture {
protected:
    static void SetUpTestSuite()
    {
        createDatabase("CREATE TABLE t_kat (sid integer, code varchar(20), bez varchar(60), deleted integer);"
                       "INSERT INTO t_kat VALUES (1, 'A', 'Alpha', 0), (2, 'B', 'Beta', 0), (3, 'B2', 'Bestand', 0);");
    }
    void SetUp() override
    {
        MatchFixture::SetUp();
        ScriptedFilterDialog::current = &filter;
        // Installed after current is set, since show dereferences it; the hook found here goes
        // back in TearDown.
        previous = installFilterDialogFunction(&ScriptedFilterDialog::show);
        // The window is the parent and deletes the edit, so TearDown has nothing to free.
        edit = new TovkMatchEdit(&window);
        TMatchControl &mc = *edit->MatchControl();
        selectFromCatalogue(mc);
        mc.FilterDialog = QStringLiteral("FA01");
        // Notes the codes of the rows offered, then returns to the first one. The loop ends behind
        // the last row, and the OK that follows takes the current row as the choice.
        dialog.choose = [this](TovkDatasource &rows) {
            shownRows.clear();
            for (rows.first(); !rows.eof(); rows.next())
                shownRows << rows.asString(QStringLiteral("CODE"));
            rows.first();
        };
        window.show();
        edit->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The hook goes first, so that show can't be called once current is null.
        installFilterDialogFunction(previous);
        ScriptedFilterDialog::current = nullptr;
        MatchFixture::TearDown();
    }
    // Replaces the text by key events, as a user would. With an empty text just the Delete takes
    // effect, which gives the "emptied" cases below.
    void retype(const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        keyClick(edit, Qt::Key_Delete);
        for (QChar c : text)
            keyClick(edit, Qt::Key(c.toUpper().unicode()), QString(c));
    }
    QString stored() const
    {
        return GlobalContext->GetParam(
            QStringLiteral("FA01"), QStringLiteral("Filter"), QStringLiteral("LastFilterXML"), QString());
    }

    TFilterDialogFunction previous = nullptr;
    ScriptedFilterDialog filter;
    QWidget window;
    TovkMatchEdit *edit = nullptr;
    QStringList shownRows;
};

TEST_F(MatchEditFilterDialog, AForcedMatchTakesTheConditionAndKeepsTheInput)
{
    // An earlier input is stored first, so the test sees both directions: "<alt/>" goes into the
    // dialog and "<neu/>" replaces it.
    GlobalContext->SetParam(
        QStringLiteral("FA01"), QStringLiteral("Filter"), QStringLiteral("LastFilterXML"), QStringLiteral("<alt/>"));
    filter.where = QStringLiteral("code like 'B%'");
    filter.storeOut = QStringLiteral("<neu/>");
    keyClick(edit, Qt::Key_F2);
    EXPECT_EQ(filter.definitions, QStringList { "FA01" });
    EXPECT_EQ(filter.storedIn, "<alt/>");
    EXPECT_EQ(stored(), "<neu/>");
    EXPECT_EQ(dialog.shown.size(), 1);
    EXPECT_EQ(shownRows, (QStringList { "B", "B2" })) << "the condition narrows the rows";
    // The condition leaves B (SID 2) and B2 (SID 3); the dialog stands on the first, so the value
    // is 2.
    EXPECT_EQ(edit->Value(), "2");

    // An empty condition (OK with nothing filled) selects from all rows.
    filter.where.clear();
    keyClick(edit, Qt::Key_F2);
    EXPECT_EQ(shownRows.size(), 3);
}

TEST_F(MatchEditFilterDialog, CancelRunsNoMatchAndKeepsTheValue)
{
    // Gives the edit a value and its text to lose; both must still be there after the cancelled
    // F2.
    edit->SetValue(QStringLiteral("1"));
    filter.where = QStringLiteral("NONE");
    keyClick(edit, Qt::Key_F2);
    EXPECT_EQ(filter.definitions.size(), 1);
    EXPECT_TRUE(dialog.shown.isEmpty());
    EXPECT_EQ(edit->Value(), "1");
    EXPECT_EQ(edit->text(), "Alpha");
}

TEST_F(MatchEditFilterDialog, WhenTheDialogIsAsked)
{
    filter.where = QStringLiteral("code = 'A'");
    struct Case {
        const char *what;
        QString typed;
        Qt::Key key;
        bool blankAllowed;
        int asked;
    };
    // Typed text never asks, even with F2. Emptied text asks on F2, and on Enter just when the
    // edit may not be blank.
    for (const Case &c : {
             Case { "typed text, Enter", QStringLiteral("be"), Qt::Key_Return, true, 0 },
             Case { "typed text, F2", QStringLiteral("be"), Qt::Key_F2, true, 0 },
             Case { "emptied, F2", QStringLiteral(""), Qt::Key_F2, true, 1 },
             Case { "emptied, Enter, blank allowed", QStringLiteral(""), Qt::Key_Return, true, 0 },
             Case { "emptied, Enter, blank not allowed", QStringLiteral(""), Qt::Key_Return, false, 1 },
         }) {
        SCOPED_TRACE(c.what);
        filter.definitions.clear();
        edit->EditControl()->setCanBeBlank(c.blankAllowed);
        // Each case starts from a filled edit, whatever the case before left, so that emptying it
        // is a real change.
        edit->SetValue(QStringLiteral("3"));
        retype(c.typed);
        keyClick(edit, c.key);
        EXPECT_EQ(filter.definitions.size(), c.asked);
    }
    filter.definitions.clear();
    // The hook and the definition name stay in place; this flag alone keeps the dialog away.
    edit->MatchControl()->bUserFilterDlg = false;
    keyClick(edit, Qt::Key_F2);
    EXPECT_TRUE(filter.definitions.isEmpty()) << "switched off for the control";
}

TEST_F(MatchEditFilterDialog, WithoutAHookTheMatchRunsAsBefore)
{
    // Takes out the hook that SetUp installed. The control still names FA01, yet F2 goes straight
    // to the selection with all three rows.
    installFilterDialogFunction(nullptr);
    keyClick(edit, Qt::Key_F2);
    EXPECT_TRUE(filter.definitions.isEmpty());
    EXPECT_EQ(dialog.shown.size(), 1);
    EXPECT_EQ(shownRows.size(), 3);
}

} // namespace
