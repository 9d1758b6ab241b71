// Batch imports of transport files: the entries of the section Files, missing files, failed entries and the
// questions after them, on the real cluster.
#include "lib/transport/TransportBatch.h"

#include "lib/transport/TransportImport.h"

#include "tests/lib/transport/ImportFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <QDir>

namespace {

class TransportBatchTest : public ImportFixture {
protected:
    QString batch(const QStringList &lines)
    {
        const QString name = dir.filePath(QStringLiteral("stapel.trs"));
        writeFile(name, lines.join(QStringLiteral("\r\n")).toUtf8());
        return name;
    }
    // A file of one mode-0 block that appends one row of the name.
    QString trp(const QString &name, const QString &row)
    {
        const QString path = dir.filePath(name);
        appendBlock(path, { QStringLiteral("select * from t_imp"), fields, 0, { { "", row, "", "" } } });
        return path;
    }
    bool run(const QString &trs, bool askOnError = true)
    {
        return transportBatchCheck(nullptr, conn.get(), nullptr, nullptr, trs, true, false, false, false, false,
            askOnError, 3, true, QString());
    }
};

TEST_F(TransportBatchTest, EntriesComeInTheOrderOfTheirLines)
{
    const QString trs = batch({ "[files]", "3 = c.trp;VIS_T01;12  -- dritte", "1=sub/a.trp", "; Kommentar",
        "2 = /abs/b.trp -- zweite;x", "4 =  -- leer" });
    EXPECT_EQ(transportBatchFiles(trs),
        (QStringList { dir.filePath(QStringLiteral("c.trp")), dir.filePath(QStringLiteral("sub/a.trp")),
            QStringLiteral("/abs/b.trp") }));
}

TEST_F(TransportBatchTest, EveryListedFileIsImported)
{
    trp(QStringLiteral("a.trp"), QStringLiteral("a"));
    trp(QStringLiteral("b.trp"), QStringLiteral("b"));
    EXPECT_TRUE(run(batch({ "[Files]", "1=a.trp", "2=b.trp", "3=a.trp" })));
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei|100 a|101 b"));
    EXPECT_EQ(glo("GloError"), QString());
}

TEST_F(TransportBatchTest, WithoutAnExistingFileTheFormatIsExplained)
{
    EXPECT_FALSE(run(batch({ "[Files]", "1=fehlt.trp" })));
    const QStringList infos = io.texts(QStringLiteral("Info"));
    ASSERT_EQ(infos.size(), 1);
    EXPECT_TRUE(infos.at(0).contains(QStringLiteral("Eine Transport-Stapeldatei (TRS) hat folgenden Aufbau:")));
}

// A missing file is reported and, passed over or not, leaves the run false.
TEST_F(TransportBatchTest, AMissingFileMakesTheRunFalse)
{
    trp(QStringLiteral("a.trp"), QStringLiteral("a"));
    io.answer(ovkIO_AnswerOkYes);
    EXPECT_FALSE(run(batch({ "[Files]", "1=fehlt.trp", "2=a.trp" })));
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei|100 a"));
    ASSERT_EQ(io.questions().size(), 1);
    EXPECT_TRUE(
        io.questions().at(0).text.endsWith(QStringLiteral("Wollen Sie den Transport-Import trotzdem fortsetzen?")));
    EXPECT_EQ(glo("GloError"),
        QStringLiteral("Die Transport-Datei ") + dir.filePath(QStringLiteral("fehlt.trp"))
            + QStringLiteral(" wurde nicht gefunden."));
}

TEST_F(TransportBatchTest, AMissingLastFileIsReportedWithoutAQuestion)
{
    trp(QStringLiteral("a.trp"), QStringLiteral("a"));
    EXPECT_FALSE(run(batch({ "[Files]", "1=a.trp", "2=fehlt.trp" })));
    EXPECT_TRUE(io.questions().isEmpty());
    EXPECT_EQ(io.texts(QStringLiteral("Info")),
        QStringList { QStringLiteral("Die Transport-Datei ") + dir.filePath(QStringLiteral("fehlt.trp"))
            + QStringLiteral(" wurde nicht gefunden.") });
}

// A failed entry asks once whether to go on; going on still leaves the run false with that failure.
TEST_F(TransportBatchTest, AFailurePassedOverKeepsTheRunFalse)
{
    const QString bad = dir.filePath(QStringLiteral("bad.trp"));
    appendBlock(bad, { QStringLiteral("select * from t_fehlt"), fields, 0, { fileRows.at(2) } });
    trp(QStringLiteral("b.trp"), QStringLiteral("b"));
    io.answer(ovkIO_AnswerOkYes);
    EXPECT_FALSE(run(batch({ "[Files]", "1=bad.trp", "2=b.trp" })));
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei|100 b"));
    ASSERT_EQ(io.questions().size(), 1);
    EXPECT_TRUE(io.questions().at(0).text.startsWith(QStringLiteral("Bei der Abarbeitung der Stapeldatei ")));
    EXPECT_TRUE(glo("GloError").contains(QStringLiteral("t_fehlt"))) << glo("GloError").toStdString();
}

TEST_F(TransportBatchTest, WithoutAskingAFailureEndsTheRun)
{
    const QString bad = dir.filePath(QStringLiteral("bad.trp"));
    appendBlock(bad, { QStringLiteral("select * from t_fehlt"), fields, 0, { fileRows.at(2) } });
    trp(QStringLiteral("b.trp"), QStringLiteral("b"));
    EXPECT_FALSE(run(batch({ "[Files]", "1=bad.trp", "2=b.trp" }), false));
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei"));
    EXPECT_TRUE(io.questions().isEmpty());
}

// An entry that exists but cannot be read fails like any other: the import answers false, the run goes on after
// the question and ends false with the reason in GloError.
TEST_F(TransportBatchTest, AnUnreadableEntryFailsTheRun)
{
    trp(QStringLiteral("a.trp"), QStringLiteral("a"));
    trp(QStringLiteral("c.trp"), QStringLiteral("c"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("b.trp")));
    EXPECT_FALSE(TransportImport(conn.get(), nullptr, dir.filePath(QStringLiteral("b.trp")), -2, nullptr, false,
        nullptr, false, true, QString()));
    EXPECT_FALSE(glo("GloError").isEmpty());
    io.answer(ovkIO_AnswerOkYes);
    EXPECT_FALSE(run(batch({ "[Files]", "1=a.trp", "2=b.trp", "3=c.trp" })));
    EXPECT_FALSE(glo("GloError").isEmpty());
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei|100 a|101 c"));
}

} // namespace
