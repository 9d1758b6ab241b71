// The match control on the cluster with a scripted dialog: the result codes with their events and warnings, one
// row without dialog, accepting the search text, the VIP retry, multiple choice, pick lists and data sources
// handed in; and the faults it once had: several search fields over a data source, and the result data source
// read after the shared dialog was freed, and the preselection in an order by the choice column.
#include "lib/selection/MatchControl.h"

#include "lib/data/ovkClientDataSet.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "tests/lib/selection/MatchFixture.h"

#include <functional>

namespace {

// Drives one match control through searches over a table, a client data set or a pick list. Every
// test starts from the valid setup of configure(), changes the few settings it is about and runs
// match(), then compares the returned code with the results, the warnings and the events that the
// two handlers noted. The dialog is scripted: it records the search texts it was shown with, and
// its choose function stands for the user. STX, the character with code 2, separates the values in
// ResultValuesEx().
const QChar STX(2);

class MatchControlRun : public MatchFixture {
protected:
    // Created once for the whole suite, so the tests share these rows and depend on their details:
    // "al" fits one BEZ, "b" and "be" fit two (Beta, Bestand), only Gamma has auswahl 0, and no
    // row has vip 1. A new or changed row can alter the code that another test expects.
    static void SetUpTestSuite()
    {
        createDatabase(
            "CREATE TABLE t_kat (sid integer, code varchar(20), bez varchar(60), auswahl integer, vip integer,"
            " sel integer DEFAULT 0, deleted integer);"
            "INSERT INTO t_kat VALUES (1, 'A', 'Alpha', 1, 0, 0, 0), (2, 'B', 'Beta', 1, 0, 0, 0),"
            " (3, 'G', 'Gamma', 0, 0, 0, 0), (4, 'B2', 'Bestand', 1, 0, 0, 0);");
    }
    void SetUp() override
    {
        MatchFixture::SetUp();
        configure();
        control.OnBeforeMatch = [this](QObject *, TField *, TMatchControl *, int code, bool &Continue) {
            events << QStringLiteral("before %1").arg(code);
            // The switch counts only for code 0, the question whether to go on. A call that
            // reports an error code is noted and answered with true, so beforeContinues cannot
            // disturb those cases.
            Continue = code != 0 || beforeContinues;
        };
        control.OnAfterMatch = [this](QObject *, TField *, TMatchControl *, int code, bool &Continue) {
            events << QStringLiteral("after %1").arg(code);
            Continue = code != 0 || afterContinues;
        };
    }
    // A table match on t_kat returning SID and BEZ.
    void configure()
    {
        // With false as its first argument Reset keeps the event handlers: the configuration cases
        // call configure() again and still expect their events. Reset(true, true) drops them, as
        // the last test shows.
        control.Reset(false, true);
        control.setConnection(conn.get());
        control.RefKeyField = QStringLiteral("SID");
        control.ParentField = QStringLiteral("TV_OWN");
        control.SearchField = QStringLiteral("BEZ");
        control.SetFilterFB = false;
        control.RefTableName = QStringLiteral("t_kat");
        control.FieldList = QStringLiteral("CODE;BEZ");
        // The order here is the order of the values in the result, so row 1 gives "1;Alpha".
        control.ResultFields = QStringLiteral("SID;BEZ");
    }
    int match(const QString &searchText, bool force = false)
    {
        return control.Match(nullptr, nullptr, searchText, force);
    }
    // A client data set with the columns and rows ("1;Alpha" per row) and a data source over it.
    TovkDatasource *dataSource(const QStringList &fields, const QStringList &rows)
    {
        dataSet = std::make_unique<TovkClientDataSet>();
        for (const QString &field : fields)
            dataSet->AddField(TFieldType::ftWideString, field, 60);
        dataSet->CreateDataSet();
        for (const QString &row : rows) {
            dataSet->Append();
            // Splits at every semicolon, so a value cannot contain one, and a row must not have
            // more values than there are fields, or fields.at(i) runs out of range. A shorter row
            // leaves its last fields unset.
            const QStringList values = row.split(u';');
            for (int i = 0; i < values.size(); ++i)
                dataSet->FieldByName(fields.at(i))->setAsString(values.at(i));
            dataSet->Post();
        }
        source = std::make_unique<TovkDatasource>();
        source->ovkStandardFieldParams()->setEnabled(false);
        source->setDataSet(dataSet.get());
        return source.get();
    }

    // A multiple choice in SEL giving CODE, preselecting InitValues; the dialog notes the codes ticked when it
    // opens, sorted.
    void multipleChoice(const QString &InitValues, QStringList &Ticked)
    {
        control.setMultiSelable(true);
        control.MultiSelActive = true;
        control.MultiSelFieldName = QStringLiteral("SEL");
        control.ResultFields = QStringLiteral("CODE");
        control.InitValues = InitValues;
        // Ticked is held by reference and must outlive every match that opens the dialog. It is
        // appended to and not emptied, so a second match adds its codes to those of the first.
        dialog.choose = [&Ticked](TovkDatasource &rows) {
            for (rows.first(); !rows.eof(); rows.next())
                if (rows.asInteger(QStringLiteral("SEL")) == 1)
                    Ticked << rows.asString(QStringLiteral("CODE"));
            Ticked.sort();
        };
    }

    // Grows over all matches of a test, so a test with several matches clears it before it
    // compares the next one.
    QStringList events;
    bool beforeContinues = true;
    bool afterContinues = true;
    std::unique_ptr<TovkClientDataSet> dataSet;
    // Declared after dataSet and therefore destroyed before it, while the data set it points to
    // still exists.
    std::unique_ptr<TovkDatasource> source;
};

TEST_F(MatchControlRun, ConfigurationErrorsGiveTheirCodesEventsAndWarnings)
{
    // One broken setup: arrange spoils a single aspect of the valid configuration, and code and
    // warning are what match() must then give.
    struct Case {
        int code;
        const char *warning;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases = {
        { -5, "Match : keine Connection", [this] { control.setConnection(nullptr); } },
        { -6, "Match : RefTablename empty", [this] { control.RefTableName.clear(); } },
        { -7, "Match : kein KeyField", [this] { control.RefKeyField.clear(); } },
        { -8, "Match : kein ParentField",
            [this] {
                control.TreeListable = true;
                control.ParentField.clear();
            } },
        { -10, "Match : RefDataSource hat kein DataSet",
            [this] {
                source = std::make_unique<TovkDatasource>();
                control.RefDataSource = source.get();
            } },
        { -11, "Match : RefKeyField nicht in RefDataSource enthalten",
            [this] { control.RefDataSource = dataSource({ QStringLiteral("CODE") }, { QStringLiteral("A") }); } },
        { -12, "Match : MultiSelFieldName nicht im SQL-Statement",
            [this] {
                control.setMultiSelable(true);
                // The statement selects only sid and bez, so it cannot deliver a column for the
                // ticks.
                control.RefSQL = QStringList { QStringLiteral("select k.sid, k.bez from t_kat k") };
            } },
        { -13, "Match : MultiSelFieldName nicht in uebergebener DataSource",
            [this] {
                control.setMultiSelable(true);
                // SID is present so that the key field gives no reason to refuse, as it does for
                // code -11; only the choice column is absent.
                control.RefDataSource = dataSource({ QStringLiteral("SID") }, { QStringLiteral("1") });
            } },
        { -14, "Match : ungueltiger MultiSelFieldName, verboten sind TV_POS, AUSWAHL, TV_IMG",
            [this] {
                control.TreeListActive = true;
                control.setMultiSelable(true);
                // Written in lower case on purpose of the comparison: the forbidden name AUSWAHL
                // is recognised whatever its case.
                control.MultiSelFieldName = QStringLiteral("auswahl");
            } },
    };
    for (const Case &c : cases) {
        // Repairs what the case before has spoiled; without it the first broken setting would
        // decide the codes of the later cases.
        configure();
        events.clear();
        io.clear();
        c.arrange();
        EXPECT_EQ(match(QString()), c.code) << c.warning;
        // A configuration error is reported by a second call of OnBeforeMatch with the error code.
        // OnAfterMatch is not called, unlike for the codes -1 and -9.
        EXPECT_EQ(events, (QStringList { QStringLiteral("before 0"), QStringLiteral("before %1").arg(c.code) }))
            << c.warning;
        EXPECT_EQ(warnings(), QStringList { fromControl(QString::fromLatin1(c.warning)) });
        EXPECT_TRUE(dialog.shown.isEmpty());
    }
}

TEST_F(MatchControlRun, TheEventsAnswersAndTheDialogGiveTheirCodes)
{
    beforeContinues = false;
    EXPECT_EQ(match(QStringLiteral("al")), -2);
    EXPECT_EQ(events, QStringList { QStringLiteral("before 0") });
    beforeContinues = true;
    afterContinues = false;
    events.clear();
    // "al" finds only Alpha, so the row is taken without a dialog and the refusal comes from
    // OnAfterMatch. Refused by OnBeforeMatch, the match gave -2 and never reached the second
    // event.
    EXPECT_EQ(match(QStringLiteral("al")), -3);
    EXPECT_EQ(events, (QStringList { QStringLiteral("before 0"), QStringLiteral("after 0") }));
    afterContinues = true;
    events.clear();
    dialog.answerOk = false;
    // "b" finds Beta and Bestand, so the dialog does open and can be cancelled. OnAfterMatch hears
    // of the cancelling too.
    EXPECT_EQ(match(QStringLiteral("b")), -1);
    EXPECT_EQ(events, (QStringList { QStringLiteral("before 0"), QStringLiteral("after -1") }));
}

TEST_F(MatchControlRun, NothingFoundShowsTheMessageUnlessSilenced)
{
    EXPECT_EQ(match(QStringLiteral("zzz")), -9);
    EXPECT_EQ(events, (QStringList { QStringLiteral("before 0"), QStringLiteral("after -9") }));
    EXPECT_EQ(io.texts(QStringLiteral("Info")), QStringList { QStringLiteral("Es wurden keine Daten gefunden.") });
    control.NoRecordMessage = QStringLiteral("Kein Eintrag.");
    match(QStringLiteral("zzz"));
    EXPECT_EQ(io.texts(QStringLiteral("Info")).last(), "Kein Eintrag.");
    control.NoMessage = true;
    match(QStringLiteral("zzz"));
    // The first two matches left one message each; the silenced third adds none.
    EXPECT_EQ(io.texts(QStringLiteral("Info")).size(), 2);
}

TEST_F(MatchControlRun, ExactlyOneRowIsChosenWithoutDialog)
{
    EXPECT_EQ(match(QStringLiteral("alp")), 0);
    EXPECT_TRUE(dialog.shown.isEmpty());
    EXPECT_EQ(control.ResultValues, "1;Alpha");
    EXPECT_EQ(control.ResultValuesEx(), QStringLiteral("1") + STX + QStringLiteral("Alpha"));
    // Asked in lower case although ResultFields says BEZ: the field name is found regardless of
    // case.
    EXPECT_EQ(control.GetResultValue(QStringLiteral("bez")), "Alpha");
    EXPECT_EQ(control.GetFirstResult(), "1");
    // The result rows are those of the shared dialog's data source even though the dialog was not
    // shown.
    EXPECT_EQ(control.ResultDataSource(), dialog.MatchDataSource());
}

TEST_F(MatchControlRun, OneRowThatMayNotBeChosenOpensTheDialog)
{
    // Gamma has 0 in AUSWAHL, so it is not taken by itself although it is the only hit. The OK of
    // the dialog still takes it.
    control.FieldList = QStringLiteral("CODE;BEZ;AUSWAHL");
    EXPECT_EQ(match(QStringLiteral("gam")), 0);
    EXPECT_EQ(dialog.shown, QStringList { QStringLiteral("gam") });
    EXPECT_EQ(control.ResultValues, "3;Gamma");
}

TEST_F(MatchControlRun, SeveralRowsOpenTheDialogAndTheFocusedRowIsTaken)
{
    dialog.choose = [](TovkDatasource &rows) { rows.LocateField(QStringLiteral("CODE"), QStringLiteral("B2")); };
    EXPECT_EQ(match(QStringLiteral("be")), 0);
    EXPECT_EQ(control.ResultValues, "4;Bestand");
}

TEST_F(MatchControlRun, AnAcceptedSearchTextFillsTheResultFieldOfTheSearchField)
{
    control.AcceptNoMatch = true;
    EXPECT_EQ(match(QStringLiteral("Neu")), 0);
    EXPECT_TRUE(control.NoMatchAccepted);
    // The text goes to the place of the search field: with SID;BEZ and a search in BEZ, SID stays
    // empty in front of the separator.
    EXPECT_EQ(control.ResultValues, ";Neu");
    EXPECT_EQ(control.ResultValuesEx(), STX + QStringLiteral("Neu"));
    // Now the search field is not among the result fields, and the text goes into the only one
    // there is.
    control.ResultFields = QStringLiteral("SID");
    EXPECT_EQ(match(QStringLiteral("Neu")), 0);
    EXPECT_EQ(control.ResultValues, "Neu");
    // A forced match does not accept the text, although AcceptNoMatch is still set, and reports
    // that nothing was found.
    EXPECT_EQ(match(QStringLiteral("Neu"), true), -9);
}

TEST_F(MatchControlRun, AVipSearchThatFindsNothingRunsAgainWithoutIt)
{
    // The first run asks for VIP = 1 and finds none of the four rows, the second drops the
    // condition and finds them all. The dialog opens only for the second, and VIPSearch stays
    // switched off afterwards.
    EXPECT_EQ(match(QString()), 0);
    EXPECT_FALSE(control.VIPSearch);
    EXPECT_FALSE(control.SQLWhere().contains(QStringLiteral("VIP = 1")));
    EXPECT_EQ(dialog.shown.size(), 1);
}

TEST_F(MatchControlRun, AMultipleChoiceCollectsTheTickedRowsOfItsOneResultField)
{
    QStringList preselected;
    multipleChoice(QStringLiteral("B;B2"), preselected);
    control.MultiSelResultSeparator = QStringLiteral(",");
    EXPECT_EQ(match(QStringLiteral("b")), 0);
    EXPECT_EQ(preselected, (QStringList { QStringLiteral("B"), QStringLiteral("B2") }));
    EXPECT_EQ(control.ResultValues, "B,B2");
    EXPECT_EQ(control.ResultValuesEx(), QStringLiteral("B") + STX + QStringLiteral("B2"));
    // Ticked rows can be collected for one result field only. With two the match still returns 0,
    // but the result is empty, so the code alone does not tell a caller that there are values.
    control.ResultFields = QStringLiteral("CODE;BEZ");
    EXPECT_EQ(match(QStringLiteral("b")), 0);
    EXPECT_TRUE(control.ResultValues.isEmpty());
}

// A data source ordered by its choice column: each row moves as it is ticked, and still every row is judged.
TEST_F(MatchControlRun, AMultipleChoiceInAnOrderByItsChoiceColumnPreselectsEveryInitValue)
{
    QStringList preselected;
    multipleChoice(QStringLiteral("A;B"), preselected);
    control.RefDataSource
        = dataSource({ QStringLiteral("SID"), QStringLiteral("CODE"), QStringLiteral("BEZ"), QStringLiteral("SEL") },
            { QStringLiteral("1;A;Alpha;0"), QStringLiteral("2;B;Beta;0"), QStringLiteral("3;G;Gamma;0") });
    // All rows start with SEL 0 in the order A, B, G. Ticking A moves it behind G, and a plain
    // step to the next row from there would end the walk before B was judged.
    dataSet->setIndexFieldNames(QStringLiteral("SEL"));
    EXPECT_EQ(match(QString(), true), 0);
    EXPECT_EQ(preselected, (QStringList { QStringLiteral("A"), QStringLiteral("B") }));
}

TEST_F(MatchControlRun, SeveralSearchFieldsFilterADataSourceEachOrEd)
{
    control.SearchField = QStringLiteral("CODE;BEZ");
    control.ResultFields = QStringLiteral("SID");
    control.RefDataSource = dataSource({ QStringLiteral("SID"), QStringLiteral("CODE"), QStringLiteral("BEZ") },
        { QStringLiteral("1;XA;Alpha"), QStringLiteral("2;B;Xaver"), QStringLiteral("3;C;Cäsar") });
    QStringList shownRows;
    dialog.choose = [&shownRows](TovkDatasource &rows) {
        for (rows.first(); !rows.eof(); rows.next())
            shownRows << rows.asString(QStringLiteral("SID"));
        // The focused row is the one taken, and the loop has run past the last row, so the
        // position must be set back for row 1 to be the result.
        rows.first();
    };
    EXPECT_EQ(match(QStringLiteral("xa")), 0);
    // Row 1 fits by its CODE "XA", row 2 by its BEZ "Xaver"; row 3 fits in neither field.
    EXPECT_EQ(shownRows, (QStringList { QStringLiteral("1"), QStringLiteral("2") }));
    EXPECT_EQ(control.ResultValues, "1");
    EXPECT_EQ(dataSet->RecordCount(), 3);
    // "c" alone would fit row 3. The quote must be treated as part of the text and not end the
    // filter's string, so the search finds nothing instead of failing.
    EXPECT_EQ(match(QStringLiteral("c'")), -9);
}

TEST_F(MatchControlRun, TheResultDataSourceAfterTheDialogWasFreedIsTheFallback)
{
    ASSERT_EQ(match(QStringLiteral("alp")), 0);
    FreeMatchDialog();
    TovkDatasource *result = control.ResultDataSource();
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result->DataSet(), nullptr);
    // The fallback is kept: asking again gives the same object, not a new one per call.
    EXPECT_EQ(control.ResultDataSource(), result);
}

TEST_F(MatchControlRun, APickListChoosesByItsDisplayText)
{
    control.RefTableName.clear();
    EXPECT_EQ(control.InitPickList(QStringLiteral("k1;Erster\r\nk2;Zweiter"), QStringLiteral("Liste"),
                  QStringLiteral("KEY"), QStringLiteral("TEXT"), false, true),
        1);
    // The display text comes first in the columns and is what the search runs on, while the result
    // is the key: "zw" finds "Zweiter" and gives "k2".
    EXPECT_EQ(control.FieldList, "TEXT;KEY");
    EXPECT_EQ(control.ColumnLabelList, "Text;Key");
    EXPECT_EQ(match(QStringLiteral("zw")), 0);
    EXPECT_EQ(control.ResultValues, "k2");
    EXPECT_EQ(control.PickListDataSet->RecordCount(), 2);
    // An item can be added after a match; the list does not have to be set up again for the next
    // search to find it.
    control.AddPickItem(QStringLiteral("k3;Dritter"));
    EXPECT_EQ(match(QStringLiteral("dr")), 0);
    EXPECT_EQ(control.ResultValues, "k3");
    // The last field takes the rest of the item.
    control.AddPickItem(QStringLiteral("k4;Vierter; mit Zusatz"));
    EXPECT_EQ(match(QStringLiteral("vi")), 0);
    EXPECT_EQ(control.ResultValues, "k4");
    EXPECT_EQ(control.PickListDataSet->Lookup(QStringLiteral("KEY"), QStringLiteral("k4"), QStringLiteral("TEXT")),
        QVariant(QStringLiteral("Vierter; mit Zusatz")));
}

TEST_F(MatchControlRun, AnUnknownResultFieldGivesAnEmptyTextAndAWarning)
{
    EXPECT_EQ(control.GetResultValue(QStringLiteral("FEHLT")), "");
    EXPECT_EQ(warnings(),
        QStringList {
            fromControl(QStringLiteral("TMatchControl.GetResultValue : _ResultField nicht gefunden: FEHLT")) });
}

TEST_F(MatchControlRun, ColumnWidthsAreSummedAndTextsWarned)
{
    control.ColumnWidthList = QStringLiteral("200;0;x;50");
    // 200 + 0 + 50: the "x" adds nothing and is warned about, while the 0 is a valid number and
    // brings no warning.
    EXPECT_EQ(control.GetSummeColWidth(), 250);
    EXPECT_EQ(
        warnings(), QStringList { fromControl(QStringLiteral("GetSummeColWidth : numerischen Werte erwartet: x")) });
}

TEST_F(MatchControlRun, ResetEmptiesTheKeyFieldAndAssignCopiesTheSettings)
{
    control.setAAMatchDefDDCode(QStringLiteral("X"));
    control.Reset(true, true);
    EXPECT_TRUE(control.RefKeyField.isEmpty());
    EXPECT_TRUE(control.AAMatchDefDDCode().isEmpty());
    EXPECT_FALSE(control.OnBeforeMatch);
    EXPECT_TRUE(control.VIPSearch);
    TMatchControl other;
    other.RefTableName = QStringLiteral("t_kat");
    other.SetFilterMD = true;
    other.Title = QStringLiteral("Titel");
    control.Assign(other);
    EXPECT_EQ(control.RefTableName, "t_kat");
    // The key field was emptied by Reset and never set in other, so "SID" is the value a new
    // control starts with, and Assign copies that too.
    EXPECT_EQ(control.RefKeyField, "SID");
    EXPECT_TRUE(control.SetFilterMD);
    EXPECT_EQ(control.Title, "Titel");
}

} // namespace
