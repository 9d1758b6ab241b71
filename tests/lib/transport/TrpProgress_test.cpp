// The progress of the transport import, of the loader import and of batch imports on a scripted progress manager:
// the positions it is shown, and a cancel at a given step with each answer to the question that follows, on the
// real cluster.
#include "lib/transport/TrpProgress.h"

#include "lib/data/GloParams.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/runlog/Progress.h"
#include "lib/source/ovkDatasource.h"
#include "lib/transport/TransportBatch.h"
#include "lib/transport/TransportImport.h"
#include "lib/transport/TrpFileImport.h"
#include "platform/core/LineBreak.h"
#include "platform/dataset/ClientDataSet.h"
#include "tests/lib/transport/ImportFixture.h"
#include "tests/lib/transport/ScriptedProgress.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <QRegularExpression>

namespace {

// 250 rows make three displayed positions with a part hundred at the end, so a cancel at the
// second one leaves 100 records done and 150 unread.
constexpr int FileRows = 250;

// Installs the scripted manager as the global progress manager, so that an import run by a test
// reports to it and takes its cancel from it. cancelAt picks the step of the cancel; the recorded
// positions, captions and infos are checked after the run, and the rows counted in the database
// tell what the import really did.
class TrpProgressTest : public ImportFixture {
protected:
    void SetUp() override
    {
        ImportFixture::SetUp();
        // The global holds the address of a member of this fixture, so TearDown() must clear it
        // before that member goes away.
        MyProgressManager = &manager;
        setGloBool(QStringLiteral("GloExecBatch"), false);
    }
    void TearDown() override
    {
        MyProgressManager = nullptr;
        // The batch flag is global as well, and the last case of the first test leaves it set;
        // tests that expect a question need it off.
        setGloBool(QStringLiteral("GloExecBatch"), false);
        ImportFixture::TearDown();
    }
    // Count rows of ids from First on, newer than the table's rows 1 and 2.
    void writeRows(int mode, int First, int Count)
    {
        QList<QStringList> rows;
        // The upper bound is exclusive: First 3 and Count 3 give the ids 3, 4 and 5.
        for (int i = First; i < First + Count; ++i)
            rows << QStringList { QString::number(i), QStringLiteral("n%1").arg(i), "01.02.2024 00:00:00", "7" };
        // appendBlock() adds to the file, so two calls in one test give a file of two blocks.
        appendBlock(file, { QStringLiteral("select * from t_imp"), fields, mode, rows });
    }
    // Ids 1 to 250 meet the two rows of the table, so an update block changes 2 rows and adds 248.
    void writeFileRows(int mode) { writeRows(mode, 1, FileRows); }
    // A fresh table already holds two rows, so a result of 2 means that nothing was added.
    int tableRows() const { return db->scalar(QStringLiteral("SELECT count(*) FROM t_imp")).toInt(); }

    ScriptedManager manager;
};

// Positions are shown every 100 records: at records 1, 101 and 201. A cancel at the second position is seen
// before record 101 is read.
TEST_F(TrpProgressTest, ACancelInAnUpdateBlockDoesWhatTheAnswerSays)
{
    struct Case {
        const char *what;
        int answer; // 0: batch mode, no question
        QString error;
        // ges is app plus upd, that is 248 + 2 = 250 or 98 + 2 = 100; the abort is counted in err
        // on top of that.
        int rows, ges, app, upd, err, resumes, shown;
    };
    const Case cases[] = {
        { "go on", 1, QString(), FileRows, FileRows, FileRows - 2, 2, 0, 1, 3 },
        { "closed without choice goes on", -1, QString(), FileRows, FileRows, FileRows - 2, 2, 0, 1, 3 },
        { "finish the block keeps the saved rows", 2, "Abbruch durch Benutzer", 100, 100, 98, 2, 1, 0, 2 },
        { "stop at once keeps the saved rows", 3, "Abbruch durch Benutzer", 100, 100, 98, 2, 1, 0, 2 },
        // The cancel stays, so the bar stands still.
        { "batch mode goes on unasked", 0, QString(), FileRows, FileRows, FileRows - 2, 2, 0, 0, 2 },
    };
    for (const Case &c : cases) {
        freshTable();
        writeFileRows(3);
        manager.cancelAt = 2;
        setGloBool(QStringLiteral("GloExecBatch"), c.answer == 0);
        int asked = 0;
        TrpFileImport imp(conn.get(), file);
        imp.bProgress = true;
        imp.AskCancelChoice = [&] {
            ++asked;
            // A dialog closed without a choice answers 0. The table writes it as -1, because 0
            // there already stands for batch mode.
            return c.answer < 0 ? 0 : c.answer;
        };
        EXPECT_EQ(imp.Execute(), c.error) << c.what;
        // A run that goes on is asked once too, although a third position follows the cancelled
        // one.
        EXPECT_EQ(asked, c.answer == 0 ? 0 : 1) << c.what;
        EXPECT_EQ(tableRows(), c.rows) << c.what;
        EXPECT_EQ(imp.Protocol.linesGes, c.ges) << c.what;
        EXPECT_EQ(imp.Protocol.linesApp, c.app) << c.what;
        EXPECT_EQ(imp.Protocol.linesUpd, c.upd) << c.what;
        EXPECT_EQ(imp.Protocol.linesErr, c.err) << c.what;
        EXPECT_EQ(manager.resumes, c.resumes) << c.what;
        EXPECT_EQ(manager.positions.size(), c.shown) << c.what;
        // The manager outlives the case, so its records are emptied, or the next case would count
        // these positions and resumes as well.
        manager.positions.clear();
        manager.resumes = 0;
    }
}

TEST_F(TrpProgressTest, TheBarFollowsTheReaderUnderTheFilesCaptionAndTheBlocksStatement)
{
    writeFileRows(3);
    TrpFileImport imp(conn.get(), file);
    imp.bProgress = true;
    EXPECT_EQ(imp.Execute(), QString());
    // This has to end the test when it fails, since the lines below index the list up to 2.
    ASSERT_EQ(manager.positions.size(), 3);
    EXPECT_LT(manager.positions.at(0), manager.positions.at(1));
    EXPECT_LT(manager.positions.at(1), manager.positions.at(2));
    // The maximum is the size of the file in bytes, so the bar measures how far the reader has
    // come in the file and not a number of records.
    EXPECT_EQ(manager.maxima.at(0), int(QFileInfo(file).size()));
    EXPECT_LE(manager.positions.at(2), manager.maxima.at(0));
    EXPECT_EQ(manager.captions.last(), QStringLiteral("Import: ") + file);
    EXPECT_EQ(manager.infos.last(), QStringLiteral("select * from t_imp"));
    EXPECT_EQ(manager.GetProgressCount(), 0);
    // The manager's own question comes back after the run.
    EXPECT_TRUE(manager.CancelQuery());
}

TEST_F(TrpProgressTest, AnAppendBlockLooksAtGloCancelOnly)
{
    writeFileRows(0);
    manager.cancelAt = 1;
    TrpFileImport imp(conn.get(), file);
    imp.bProgress = true;
    imp.AskCancelChoice = [] {
        // ADD_FAILURE does not leave the lambda, so a value must still be returned; 3 would stop
        // the import and so show up in the row count too.
        ADD_FAILURE() << "asked";
        return 3;
    };
    EXPECT_EQ(imp.Execute(), QString());
    // The 250 rows come on top of the two in the table, since an append block does not update ids
    // 1 and 2.
    EXPECT_EQ(tableRows(), 2 + FileRows);
    EXPECT_TRUE(io.questions().isEmpty());
}

TEST_F(TrpProgressTest, APreviewCancelledWithYesStopsTheFrontEnd)
{
    struct Case {
        const char *what;
        qint32 answer;
        bool ok;
        int previewRows;
    };
    // Records read before the stop stay in the preview: the cancel at the second position is
    // noticed after 100 of them.
    const Case cases[] = {
        { "yes stops", ovkIO_AnswerOkYes, false, 100 },
        { "no goes on", ovkIO_AnswerNo, true, FileRows },
    };
    for (const Case &c : cases) {
        freshTable();
        writeFileRows(3);
        manager.cancelAt = 2;
        TovkDatasource preview;
        preview.setConnection(conn.get());
        preview.SetDataMode(dm_Default);
        // Questions recorded in the case before must go, or the count of one below would not be
        // that of this case.
        io.clear();
        io.answer(c.answer);
        EXPECT_EQ(
            TransportImport(conn.get(), nullptr, file, -1, &preview, false, nullptr, false, false, QString(), true),
            c.ok)
            << c.what;
        ASSERT_EQ(io.questions().size(), 1) << c.what;
        EXPECT_EQ(io.questions().first().text, QStringLiteral("Wollen Sie den Import abbrechen?")) << c.what;
        // Going on leaves GloError empty; a stop leaves the general sentence, with the reason in
        // brackets on the next line.
        EXPECT_EQ(gloText(QStringLiteral("GloError")),
            c.ok ? QString()
                 : QStringLiteral("Der Import konnte nicht durchgeführt werden.") + CRLF
                    + QStringLiteral("(Abbruch durch Benutzer)"))
            << c.what;
        ASSERT_NE(preview.clientDataSet(), nullptr) << c.what;
        EXPECT_EQ(preview.clientDataSet()->RecordCount(), c.previewRows) << c.what;
        // The records land in the preview's data set and not in t_imp, so the table keeps its two
        // rows whatever the answer.
        EXPECT_EQ(tableRows(), 2) << c.what;
        manager.positions.clear();
    }
}

// The batch steps once per entry; a cancel in the display is asked about before the next entry.
TEST_F(TrpProgressTest, ABatchAsksBeforeTheNextEntryAfterACancel)
{
    struct Case {
        const char *what;
        qint32 answer;
        bool result;
        // The table starts with two rows and each file adds one: 3 means that the first file alone
        // went in, 4 that both did.
        int rows;
    };
    const Case cases[] = {
        { "yes ends the run", ovkIO_AnswerOkYes, false, 3 },
        { "no goes on", ovkIO_AnswerNo, true, 4 },
    };
    for (const Case &c : cases) {
        freshTable();
        // appendBlock() would add a second block to a file left by the case before, hence the
        // counter in the names.
        const QString a = dir.filePath(QStringLiteral("a%1.trp").arg(files));
        const QString b = dir.filePath(QStringLiteral("b%1.trp").arg(files));
        appendBlock(a, { QStringLiteral("select * from t_imp"), fields, 0, { { "", "a", "", "" } } });
        appendBlock(b, { QStringLiteral("select * from t_imp"), fields, 0, { { "", "b", "", "" } } });
        const QString trs = dir.filePath(QStringLiteral("stapel.trs"));
        writeFile(trs, (QStringLiteral("[Files]\r\n1=") + a + QStringLiteral("\r\n2=") + b).toUtf8());
        // The cancel comes with the first position, yet the first file is imported in both cases,
        // because the question waits for the next entry.
        manager.cancelAt = 1;
        io.clear();
        io.answer(c.answer);
        EXPECT_EQ(transportBatchCheck(nullptr, conn.get(), nullptr, nullptr, trs, true, false, false, false, false,
                      true, 3, true, QString(), true),
            c.result)
            << c.what;
        ASSERT_EQ(io.questions().size(), 1) << c.what;
        EXPECT_EQ(io.questions().first().text, QStringLiteral("Wollen Sie den Transport-Stapel-Import abbrechen?"))
            << c.what;
        EXPECT_EQ(tableRows(), c.rows) << c.what;
        EXPECT_EQ(manager.started.first(), QStringLiteral("Transport-Stapel-Import")) << c.what;
        // One bar for the batch and one for each file begun: 1 + 1 when the run is stopped, 1 + 2
        // when it goes on.
        EXPECT_EQ(manager.started.size(), c.result ? 3 : 2) << c.what;
        manager.started.clear();
        manager.positions.clear();
    }
}

// Sends the file through the loader import, which first loads the rows of a block and then merges
// them into the table in a separate step. The helper tables it needs for this are what
// loaderTables() counts.
class LoaderProgressTest : public TrpProgressTest {
protected:
    void SetUp() override
    {
        TrpProgressTest::SetUp();
        setGlo("GloSSID", QStringLiteral("77"));
    }
    // False stands for a cancelled run as well as a failed one; GloError then holds the reason.
    bool import()
    {
        return TransportImport(conn.get(), nullptr, file, -2, nullptr, false, nullptr, false, true, QString());
    }
    // Asks the catalogue of the database, so tables left behind by a cancelled import are found
    // whatever the import itself reports.
    int loaderTables() const
    {
        return db->scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename LIKE 'wkd_imp_%'")).toInt();
    }
};

// Builds the lines expected for one block; the leading "1" marks the outer bar. A step's message
// first appears with the old position and then with the new one, so loading gives "Rohdatenimport
// 0/3" and "Rohdatenimport 1/3".
QStringList blockSteps(int Block, int Start)
{
    const QString block = QStringLiteral("1 Verarbeite Block %1 - ").arg(Block);
    QStringList lines;
    // From the second block on, the new message appears while the bar still stands where the block
    // before left it: with Start 3, "Vorbereitung 3/3" comes ahead of "Vorbereitung 0/3".
    if (Block > 1)
        lines << block + QStringLiteral("Vorbereitung %1/3").arg(Start);
    return lines << block + QStringLiteral("Vorbereitung 0/3") << block + QStringLiteral("Rohdatenimport 0/3")
                 << block + QStringLiteral("Rohdatenimport 1/3") << block + QStringLiteral("Führe Merge-Befehl aus 1/3")
                 << block + QStringLiteral("Führe Merge-Befehl aus 2/3") << block + QStringLiteral("Bereinigung 2/3")
                 << block + QStringLiteral("Bereinigung 3/3");
}

// The outer bar walks its three steps again in every block, under "Verarbeite Block n - ..."; blocks of fewer
// than 1000 rows leave the inner bar at its start.
TEST_F(LoaderProgressTest, EachBlockShowsItsThreeStepsUnderItsMessages)
{
    writeRows(9, 3, 3);
    writeRows(7, 6, 2);
    EXPECT_TRUE(import()) << gloText(QStringLiteral("GloError")).toStdString();
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei|3 n3|4 n4|5 n5|6 n6|7 n7"));
    EXPECT_EQ(manager.started, QStringList({ "TransportImport", "", "" }));
    // Seven lines for the first block and eight for the second. Comparing the whole list also
    // shows that no line of the inner bar came in between.
    EXPECT_EQ(manager.shown, blockSteps(1, 0) + blockSteps(2, 3));
    EXPECT_EQ(manager.GetProgressCount(), 0);
    EXPECT_TRUE(manager.CancelQuery());
}

TEST_F(LoaderProgressTest, TheInnerBarMovesEveryThousandRows)
{
    writeRows(9, 1, 2500);
    EXPECT_TRUE(import()) << gloText(QStringLiteral("GloError")).toStdString();
    // 2500 and not 2502, because ids 1 and 2 are merged into the rows already there.
    EXPECT_EQ(tableRows(), 2500);
    // Lines of the inner bar begin with "2 ". The last 500 rows give none, as the bar moves at
    // full thousands.
    const QStringList inner = manager.shown.filter(QRegularExpression(QStringLiteral("^2 ")));
    EXPECT_EQ(inner,
        QStringList(
            { "2 Verarbeite Block 1 - Rohdatenimport 1000/2500", "2 Verarbeite Block 1 - Rohdatenimport 2000/2500" }));
}

// A block is merged whole or not at all: a cancel while it loads leaves it out; a cancel at the merge step lets
// the merge run and ends the file after it. The display shows nothing after the cancel.
TEST_F(LoaderProgressTest, ACancelKeepsTheMergedBlocksAndEndsTheFile)
{
    struct Case {
        const char *what;
        // The display line at which the manager cancels, letter for letter; it must then be the
        // last one shown.
        QString cancelOn;
        int rows;
    };
    // The first block brings ids 3 to 5, so 5 rows mean that it was merged and 2 that it was left
    // out.
    const Case cases[] = {
        { "while the second block loads", "2 Verarbeite Block 2 - Rohdatenimport 1000/1500", 5 },
        { "at the first block's load step", "1 Verarbeite Block 1 - Rohdatenimport 1/3", 2 },
        { "at the first block's merge step", "1 Verarbeite Block 1 - Führe Merge-Befehl aus 2/3", 5 },
    };
    for (const Case &c : cases) {
        freshTable();
        writeRows(9, 3, 3);
        // Ids above 1000 let the query below pick out the second block, and 1500 rows are enough
        // to move the inner bar once while loading.
        writeRows(9, 1001, 1500);
        manager.shown.clear();
        manager.cancelOn = c.cancelOn;
        EXPECT_FALSE(import()) << c.what;
        EXPECT_EQ(tableRows(), c.rows) << c.what;
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t_imp WHERE id > 1000")), QStringLiteral("0"))
            << c.what;
        EXPECT_EQ(gloText(QStringLiteral("GloError")),
            QStringLiteral("Der Import konnte nicht durchgeführt werden.") + CRLF
                + QStringLiteral("(Abbruch durch Benutzer)"))
            << c.what;
        // The helper tables must be gone even when the run is cut short in the middle of a load.
        EXPECT_EQ(loaderTables(), 0) << c.what;
        ASSERT_FALSE(manager.shown.isEmpty()) << c.what;
        EXPECT_EQ(manager.shown.last(), c.cancelOn) << c.what;
        EXPECT_EQ(manager.GetProgressCount(), 0) << c.what;
    }
}

} // namespace
