// A match edit whose selection asks for a filter first, end to end on the cluster: the installed filter dialog of
// a vis_s5010 definition with text, date, compare and multi-select fields narrows the rows of the selection (the
// last day counts up to its end), the stored input restores next time, and a match field in the dialog opens its
// own filter dialog on top.
#include "lib/filters/ovkFilterDialog.h"

#include "lib/controls/ovkDateEdit.h"
#include "lib/controls/ovkPageControl.h"
#include "lib/controls/ovkSpinEdit.h"
#include "lib/filters/CompareeditFrame.h"
#include "lib/filters/DateeditFrame.h"
#include "lib/filters/DynamicMatchEdit.h"
#include "lib/filters/MatcheditFrame.h"
#include "lib/filters/ovkDynamicForm.h"
#include "lib/foundation/ovkContext.h"
#include "lib/macros/MacroHooks.h"
#include "lib/selection/FilterDialogHook.h"
#include "lib/selection/ovkMatchEdit.h"
#include "tests/lib/selection/MatchFixture.h"
#include "tests/support/ModalDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Builds one INSERT for vis_s5010, with the layout lines joined by CRLF into a single text column.
// The id also serves as sid, and the code as bez. The fixed upd_date comes back in the status text
// of the opened dialog, so the nested test expects "ORTF (15.03.2024)".
QString definitionRow(int Id, const char *Code, const QStringList &Layout)
{
    QString layout = Layout.join(QStringLiteral("\r\n"));
    // The three texts go into one arg call, which replaces all places in a single pass, so a
    // percent sign with a digit inside a layout would not be taken for a place. Single quotes are
    // doubled because the layout stands inside an SQL literal.
    return QStringLiteral("INSERT INTO vis_s5010 (id, skz, code, bez, layout, sid, deleted, upd_date) VALUES "
                          "('%1', 10, '%2', '%2', '%3', %1, 0, '2024-03-15');")
        .arg(QString::number(Id), QString::fromLatin1(Code), layout.replace(u'\'', QStringLiteral("''")));
}

// Group 1 lies on the first sheet and group 2 on the second, by their owner numbers. The tests
// find typ=5 as a date frame, typ=3 as a compare frame and the plain Name field as a line edit.
// Orte takes several places through its match_multi condition, while Ort takes one and names ORTF
// as the filter to ask first.
const QStringList Btr { "[sheets]", "count=2", "sheet1=Betrieb", "sheet2=Termine", "[groups]", "count=2", "[group1]",
    "owner=1", "fields=3", "caption=Betrieb", "[1field1]", "name=Name", "label=Name", "Fieldname=name", "[1field2]",
    "name=Orte", "label=Orte", "match=", "match_multi=ort_sid = ::VALUE::", "sql=::Orte.match_multi::", "[1field3]",
    "name=Ort", "label=Ort", "match=", "match_FilterDialog=ORTF", "sql=ort_sid = ::VALUE::", "[group2]", "owner=2",
    "fields=2", "caption=Termine", "[2field1]", "typ=5", "name=Datum", "label=Datum", "Fieldname=datum", "[2field2]",
    "typ=3", "name=Anzahl", "label=Anzahl", "Fieldname=anzahl" };

// The code under which this definition is stored has to equal the match_FilterDialog entry of Ort
// in Btr, or the nested dialog is not the one the second test expects.
const QStringList Ortf { "[sheets]", "count=1", "sheet1=Ort", "[groups]", "count=1", "[group1]", "owner=1", "fields=1",
    "[1field1]", "name=Kreis", "label=Kreis", "Fieldname=kreis" };

// Joins a match edit on t_betrieb to the real filter dialog, while the selection that follows is
// the fixture's scripted one. A test passes its steps to match(), which plays them inside the
// filter dialog, and then reads from shownRows which rows the selection was offered. The hooks and
// the default connection are global, so SetUp keeps the former hooks and TearDown puts them back.
class MatchFilterDialog : public MatchFixture {
protected:
    static void SetUpTestSuite()
    {
        // The rows of t_betrieb sit on the edges of the filter: B1 has exactly the lowest number,
        // B6 lies one minute before the first day, B2 falls in the afternoon of the last day and
        // B5 on the midnight after it.
        createDatabase("CREATE TABLE t_ort (sid integer, code varchar(20), bez varchar(60), kreis varchar(20),"
                       " deleted integer);"
                       "INSERT INTO t_ort VALUES (1, 'KI', 'Kiel', 'KI', 0), (2, 'HU', 'Husum', 'NF', 0),"
                       " (3, 'HE', 'Heide', 'HEI', 0), (4, 'NI', 'Niebuell', 'NF', 0);"
                       "CREATE TABLE t_betrieb (sid integer, code varchar(20), name varchar(60), ort_sid integer,"
                       " datum timestamp, anzahl numeric, deleted integer);"
                       "INSERT INTO t_betrieb VALUES"
                       " (1, 'B1', 'Meier', 1, '2024-03-01 10:00', 5, 0),"
                       " (2, 'B2', 'Meier', 2, '2024-03-10 15:00', 12, 0),"
                       " (3, 'B3', 'Meier', 3, '2024-03-10 09:00', 20, 0),"
                       " (4, 'B4', 'Schulz', 1, '2024-03-05', 30, 0),"
                       " (5, 'B5', 'Meierhof', 2, '2024-03-11 00:00', 40, 0),"
                       " (6, 'B6', 'Meier', 1, '2024-02-29 23:59', 50, 0),"
                       " (7, 'B7', 'Meier', 2, '2024-03-05', 3, 0);");
        db->exec(definitionRow(1, "BTR", Btr) + definitionRow(2, "ORTF", Ortf));
    }
    void SetUp() override
    {
        MatchFixture::SetUp();
        SetDefaultConnection(conn.get());
        // As the host does: the condition's macros expand when the selection runs.
        macros = installMacroHooks();
        // Passing null hands back the function installed so far, which is kept for TearDown; only
        // then is the real dialog installed.
        previous = installFilterDialogFunction(nullptr);
        installFilterDialog();
        edit = new TovkMatchEdit(&window);
        TMatchControl &mc = *edit->MatchControl();
        mc.setConnection(conn.get());
        mc.RefTableName = QStringLiteral("t_betrieb");
        mc.SearchField = QStringLiteral("CODE");
        mc.FieldList = QStringLiteral("CODE;NAME");
        mc.ResultFields = QStringLiteral("SID;CODE");
        mc.DisplayFields = QStringLiteral("CODE");
        mc.SetFilterFB = false;
        // This code makes the selection ask for a filter first and picks the BTR row of vis_s5010.
        mc.FilterDialog = QStringLiteral("BTR");
        // Records the offered rows and picks none itself, so the selection goes on with the first
        // row.
        dialog.choose = [this](TovkDatasource &rows) { shownRows = codes(rows); };
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        edit->setFocus();
    }
    // Undoes SetUp in reverse order. The default connection is taken back before the base class
    // tears down, since it points at the fixture's own conn.
    void TearDown() override
    {
        installFilterDialogFunction(previous);
        installDataRequestHooks(macros);
        SetDefaultConnection(nullptr);
        MatchFixture::TearDown();
    }
    // Walks the rows the selection is about to use, so the cursor has to go back to the first one:
    // the row it stands on counts as the chosen one. In the nested test this is Husum, which gives
    // the value 2.
    static QStringList codes(TovkDatasource &rows)
    {
        QStringList seen;
        for (rows.first(); !rows.eof(); rows.next())
            seen << rows.asString(QStringLiteral("CODE"));
        rows.first();
        return seen;
    }
    // Controls are looked up by the definition's code and the field's name, as in "BTR.Name".
    static TDynamicControl *control(TDynamicForm &form, const char *name)
    {
        return form.DynamicControlList().getControlbyName(QString::fromLatin1(name), false);
    }
    static void type(QWidget *widget, const QString &text)
    {
        widget->setFocus();
        QTest::keyClicks(widget, text);
    }
    // Runs the forced match; Walk acts in the filter dialog and must close it.
    void match(const std::function<void(TDynamicForm &)> &Walk)
    {
        // Has to be registered before the key is sent, because the filter dialog runs its modal
        // loop inside the key click and the call comes back only after Walk has closed it.
        onNextDialog([Walk](QDialog *dialog) {
            auto *form = qobject_cast<TDynamicForm *>(dialog);
            ASSERT_NE(form, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
            Walk(*form);
        });
        QTest::keyClick(edit, Qt::Key_F2);
        QApplication::processEvents();
    }

    // The places of the dialog's match fields.
    static void selectPlaces(TDynamicControl *Control, TovkCustomConnection *Connection)
    {
        // The cast is unchecked, so only a match field may be passed. The definitions leave match=
        // empty, which is why table and fields are set here, before the field gets a value or a
        // key. SID is the single result field and so becomes the field's value.
        TMatchControl &mc = *static_cast<TDynamicMatchEdit *>(Control)->matchControl();
        mc.setConnection(Connection);
        mc.RefTableName = QStringLiteral("t_ort");
        mc.SearchField = QStringLiteral("BEZ");
        mc.FieldList = QStringLiteral("CODE;BEZ;KREIS");
        mc.ResultFields = QStringLiteral("SID");
        mc.DisplayFields = QStringLiteral("BEZ");
        mc.SetFilterFB = false;
    }

    DataRequestHooks macros;
    TFilterDialogFunction previous = nullptr;
    QWidget window;
    TovkMatchEdit *edit = nullptr;
    // Filled by the choose callback only, so it stays empty when no selection comes up. Clear it
    // between two matches of one test.
    QStringList shownRows;
};

TEST_F(MatchFilterDialog, TheInputNarrowsTheSelectionAndRestoresNextTime)
{
    match([this](TDynamicForm &form) {
        type(qobject_cast<QLineEdit *>(control(form, "BTR.Name")->ControlLink()), QStringLiteral("meier"));
        TDynamicControl *orte = control(form, "BTR.Orte");
        selectPlaces(orte, conn.get());
        // Two sids separated by a semicolon, Kiel and Husum, which rule out B3 in Heide.
        orte->setProperty(QStringLiteral("value"), QStringLiteral("1;2"));
        orte->callHandler();
        // The date and compare fields are on the second sheet. It has to be in front, since the
        // number below is typed into the widget that holds the focus.
        form.PageControl()->setCurrentIndex(1);
        auto *dates = static_cast<TfDateeditFrame *>(control(form, "BTR.Datum")->ControlLink());
        type(dates->edZRVon, QStringLiteral("01.03.2024"));
        type(dates->edZRBis, QStringLiteral("10.03.2024"));
        TDynamicControl *anzahl = control(form, "BTR.Anzahl");
        anzahl->setProperty(QStringLiteral("compareoperator"), QStringLiteral(">="));
        auto *compare = static_cast<TfCompareeditFrame *>(anzahl->ControlLink());
        compare->edValue->setFocus();
        // The keys go to the widget that really has the focus after setFocus, which need not be
        // edValue itself.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
        form.btnOk->click();
    });
    EXPECT_TRUE(sqlErrors.isEmpty()) << (sqlErrors.isEmpty() ? "" : sqlErrors.first().text.toStdString());
    // B3 fails on the place, B4 on the name, B5 and B6 on the date and B7 on its number 3. B1
    // stays because 5 meets >= 5, and B2 because 15:00 on 10.03. still belongs to the last day.
    EXPECT_EQ(shownRows, (QStringList { "B1", "B2" })) << edit->MatchControl()->sSQL_DlgFilter.toStdString();
    const QString stored = GlobalContext->GetParam(
        QStringLiteral("BTR"), QStringLiteral("Filter"), QStringLiteral("LastFilterXML"), QString());
    EXPECT_TRUE(stored.contains(QStringLiteral("meier"))) << stored.toStdString();

    // Next time: restored with the button, confirmed as it is.
    shownRows.clear();
    // The places are not set up again here: whatever narrows the rows this time comes from the
    // stored input alone.
    match([](TDynamicForm &form) {
        EXPECT_EQ(form.XMLData.isEmpty(), false);
        form.btnRestore->click();
        EXPECT_EQ(qobject_cast<QLineEdit *>(control(form, "BTR.Name")->ControlLink())->text(), "meier");
        form.btnOk->click();
    });
    EXPECT_EQ(shownRows, (QStringList { "B1", "B2" })) << "the restored places still narrow the rows";

    // Cancelled: no selection at all.
    shownRows.clear();
    // Both earlier matches left their entries here, so it is emptied to show that Cancel ends the
    // match before the selection.
    dialog.shown.clear();
    match([](TDynamicForm &form) { form.btnCancel->click(); });
    EXPECT_TRUE(dialog.shown.isEmpty());
}

TEST_F(MatchFilterDialog, AMatchFieldOfTheDialogOpensItsOwnFilterDialog)
{
    QStringList placesShown;
    QString outerTitle;
    match([&](TDynamicForm &form) {
        auto *ort = static_cast<TDynamicMatchEdit *>(control(form, "BTR.Ort"));
        selectPlaces(ort, conn.get());
        // The inner and the outer selection both end in the same scripted dialog, so its callback
        // is swapped for the places and set back before the outer OK.
        dialog.choose = [&](TovkDatasource &rows) {
            for (rows.first(); !rows.eof(); rows.next())
                placesShown << rows.asString(QStringLiteral("BEZ"));
            rows.first();
        };
        // Registered while the outer dialog is still open, so it catches the one that F2 in the
        // place field opens on top. The parameter hides the fixture's dialog member inside this
        // lambda.
        onNextDialog([&](QDialog *dialog) {
            auto *inner = qobject_cast<TDynamicForm *>(dialog);
            ASSERT_NE(inner, nullptr);
            ASSERT_NE(inner, &form);
            outerTitle = inner->statusText();
            type(qobject_cast<QLineEdit *>(control(*inner, "ORTF.Kreis")->ControlLink()), QStringLiteral("nf"));
            inner->btnOk->click();
        });
        QTest::keyClick(ort->frame()->ed1, Qt::Key_F2);
        QApplication::processEvents();
        // Husum is the first of the two places left by "nf", and its sid is 2.
        EXPECT_EQ(ort->getProperty(QStringLiteral("value")).toString(), "2");
        dialog.choose = [this](TovkDatasource &rows) { shownRows = codes(rows); };
        form.btnOk->click();
    });
    EXPECT_EQ(outerTitle, "Filterdefinition: [ORTF (15.03.2024)]");
    EXPECT_EQ(placesShown, (QStringList { "Husum", "Niebuell" })) << "the inner condition narrowed the places";
    // Only the place was filled in, so every row with ort_sid 2 is left, whatever its name, date
    // or number.
    EXPECT_EQ(shownRows, (QStringList { "B2", "B5", "B7" })) << "the chosen place narrowed the establishments";
}

} // namespace
