// The loader import on the real cluster: COPY into a temporary table and one MERGE per block, by mode; large
// texts and byte data travel whole; a value the table cannot take fails the block instead of arriving as null.
#include "lib/transport/TrpLoaderImport.h"

#include "lib/transport/TransportImport.h"
#include "lib/transport/TrpFileImport.h"
#include "platform/win/winAnsi.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/lib/transport/TrpFiles.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <QCryptographicHash>

namespace {

const QString loadFields = QStringLiteral("ID;NAME;UPD_DATE;DEL_DATE");

class LoaderImportTest : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        createDatabase("CREATE TABLE t_load (id varchar(32) PRIMARY KEY, name varchar(10), upd_date timestamp(0),"
                       " del_date timestamp(0), memo text, daten bytea, deleted integer, del_user varchar(32));"
                       "CREATE TABLE t_conv (id varchar(32) PRIMARY KEY, t1 timestamp(0), n1 numeric(20,4), i1 integer,"
                       " txt text);"
                       "CREATE TABLE t_num (id varchar(32) PRIMARY KEY, n numeric);"
                       "CREATE TABLE t_gen (id varchar(32) PRIMARY KEY, name varchar(10), upd_date timestamp(0),"
                       " del_date timestamp(0), match_name text GENERATED ALWAYS AS (upper(name)) STORED);");
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        db->exec(QStringLiteral("TRUNCATE t_load; INSERT INTO t_load (id, name, upd_date) VALUES "
                                "('1', 'alt', '2024-01-01'), ('2', 'zwei', '2024-01-01')"));
        setGlo("GloSSID", QStringLiteral("77"));
        file = dir.filePath(QStringLiteral("t_load%1.trp").arg(++files));
    }
    QString rows() const
    {
        return db->scalar(
            QStringLiteral("SELECT string_agg(id || ' ' || coalesce(name, '-'), '|' ORDER BY id) FROM t_load"));
    }
    int load()
    {
        TovkTransportImport import(conn.get());
        import.FileName = file;
        import.sProtFileName = dir.filePath(QStringLiteral("loader.txt"));
        const int result = import.Execute();
        lastError = import.LastError;
        return result;
    }
    // The protocol file is written in the ANSI code page.
    QString protocol() const { return stringFromAnsi(readFile(dir.filePath(QStringLiteral("loader.txt")))); }

    QString file;
    QString lastError;
    int files = 0;
};

TEST_F(LoaderImportTest, EachModeMergesByItsRule)
{
    const QList<QStringList> fileRows = {
        { "1", "neu", "01.02.2024 00:00:00", "" },
        { "2", "zwo", "01.12.2023 00:00:00", "" },
        { "3", "drei", "01.02.2024 00:00:00", "" },
    };
    const std::pair<int, const char *> cases[] = {
        { 7, "1 alt|2 zwei|3 drei" },
        { 8, "1 neu|2 zwei|3 drei" },
        { 9, "1 neu|2 zwo|3 drei" },
    };
    for (const auto &[mode, want] : cases) {
        SetUp();
        appendBlock(file, { QStringLiteral("select * from t_load order by id"), loadFields, mode, fileRows });
        EXPECT_EQ(load(), 0) << mode << lastError.toStdString();
        EXPECT_EQ(rows(), QString::fromLatin1(want)) << mode;
    }
}

// A statement that limited the exported rows has done so: the file holds those rows, and every one of them is merged.
TEST_F(LoaderImportTest, ARowLimitOfTheStatementMergesEveryRowOfTheFile)
{
    const QList<QStringList> fileRows = { { "3", "drei", "", "" }, { "4", "vier", "", "" }, { "5", "fünf", "", "" } };
    for (const char *limit :
        { "limit 1", "offset 2", "offset 1 rows fetch next 1 rows only", "desc nulls last fetch first 1 rows only" }) {
        SetUp();
        appendBlock(file,
            { QStringLiteral("select * from t_load order by id ") + QLatin1String(limit), loadFields, 9, fileRows });
        EXPECT_EQ(load(), 0) << limit << lastError.toStdString();
        EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei|3 drei|4 vier|5 fünf")) << limit;
    }
}

// A file from a database of the same schema carries the generated column's value: the server computes it anew.
TEST_F(LoaderImportTest, AGeneratedColumnIsLeftToTheServer)
{
    db->exec(QStringLiteral("TRUNCATE t_gen; INSERT INTO t_gen (id, name) VALUES ('1', 'alt')"));
    appendBlock(file,
        { QStringLiteral("select * from t_gen"), loadFields + QStringLiteral(";MATCH_NAME"), 9,
            { { "1", "neu", "01.02.2024 00:00:00", "", "FALSCH" }, { "2", "zwei", "", "", "FALSCH" } } });
    EXPECT_EQ(load(), 0) << lastError.toStdString();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(id || ' ' || match_name, '|' ORDER BY id) FROM t_gen")),
        QStringLiteral("1 NEU|2 ZWEI"));
}

// A field the list names twice ("NAME;name") takes the later value, in the merged update and the insert alike.
TEST_F(LoaderImportTest, AFieldNamedTwiceTakesTheLaterValue)
{
    for (const int mode : { 7, 9 }) {
        SetUp();
        TrpBlock block { QStringLiteral("select * from t_load"), loadFields + QStringLiteral(";LATER"), mode,
            { { "1", "x", "01.02.2024 00:00:00", "", "neu" }, { "3", "y", "01.02.2024 00:00:00", "", "drei" } } };
        block.headerFields = loadFields + QStringLiteral(";name");
        appendBlock(file, block);
        EXPECT_EQ(load(), 0) << mode << lastError.toStdString();
        EXPECT_EQ(rows(), mode == 7 ? QStringLiteral("1 alt|2 zwei|3 drei") : QStringLiteral("1 neu|2 zwei|3 drei"))
            << mode;
    }
}

TEST_F(LoaderImportTest, ALaterDeletionDateUpdatesInModeEight)
{
    appendBlock(file,
        { QStringLiteral("select * from t_load"), loadFields, 8,
            { { "1", "weg", "01.01.2024 00:00:00", "05.01.2024 00:00:00" } } });
    EXPECT_EQ(load(), 0) << lastError.toStdString();
    EXPECT_EQ(rows(), QStringLiteral("1 weg|2 zwei"));
}

TEST_F(LoaderImportTest, LargeTextsAndBytesTravelWhole)
{
    QString memo;
    for (int i = 0; i < 30000; ++i)
        memo += QStringLiteral("Zeile %1 äöü€\n").arg(i);
    QByteArray bytes;
    for (int i = 0; i < 200000; ++i)
        bytes.append(char(i * 7 % 256));
    appendBlock(file,
        { QStringLiteral("select * from t_load"), QStringLiteral("ID;NAME;MEMO;DATEN"), 9,
            { { "1", "gross", memo, QString::fromLatin1(bytes.toHex()) }, { "5", "leer", "", "" } }, {}, {}, {},
            true });
    EXPECT_EQ(load(), 0) << lastError.toStdString();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT md5(memo) || ' ' || md5(daten) FROM t_load WHERE id = '1'")),
        QString::fromLatin1(QCryptographicHash::hash(memo.toUtf8(), QCryptographicHash::Md5).toHex() + ' '
            + QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT concat_ws('|', name, memo, daten) FROM t_load WHERE id = '5'")),
        QStringLiteral("leer"));
}

// Blocks before version 2.3 carry byte data as text: the loader stores it as the record loop does, not as the
// bytes of its encoding.
TEST_F(LoaderImportTest, BytesAreRawOnlyInStreamedBlocks)
{
    const QString value = QString::fromUtf8("Ä-\\x41");
    appendBlock(file, { QStringLiteral("select * from t_load"), QStringLiteral("ID;DATEN"), 9, { { "1", value } } });
    EXPECT_EQ(load(), 0) << lastError.toStdString();
    file = dir.filePath(QStringLiteral("loop.trp"));
    appendBlock(file, { QStringLiteral("select * from t_load"), QStringLiteral("ID;DATEN"), 6, { { "2", value } } });
    TrpFileImport loop(conn.get(), file);
    EXPECT_EQ(loop.Execute(), QString());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(DISTINCT daten) || ' ' || count(daten) FROM t_load")),
        QStringLiteral("1 2"));
}

// A text too long for its column fails the block: the live row keeps its value instead of getting null.
TEST_F(LoaderImportTest, AnOverlongTextFailsTheBlock)
{
    appendBlock(file,
        { QStringLiteral("select * from t_load"), loadFields, 9,
            { { "3", "drei", "", "" }, { "1", "viel zu lang fuer zehn", "", "" } } });
    EXPECT_EQ(load(), -1);
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei"));
    EXPECT_TRUE(protocol().contains(QStringLiteral("Fehler beim Rohdaten-Import (Zeile:2")))
        << protocol().toStdString();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename LIKE 'wkd_imp_%'")),
        QStringLiteral("0"));
}

TEST_F(LoaderImportTest, AColumnTheTableLacksIsProtocolledAndLeftOut)
{
    appendBlock(file,
        { QStringLiteral("select * from t_load"), QStringLiteral("ID;NAME;GIBTS_NICHT"), 9, { { "1", "neu", "x" } } });
    EXPECT_EQ(load(), 0) << lastError.toStdString();
    EXPECT_EQ(rows(), QStringLiteral("1 neu|2 zwei"));
    EXPECT_TRUE(protocol().contains(
        QStringLiteral("Spalte ist nicht mehr in der Zieltabelle vorhanden und wird ignoriert: \"GIBTS_NICHT\"")));
}

// The protocol tells which file went into which server before the steps of the import.
TEST_F(LoaderImportTest, TheProtocolNamesTheFileAndTheServersVersion)
{
    appendBlock(file, { QStringLiteral("select * from t_load"), loadFields, 9, { { "3", "drei", "", "" } } });
    EXPECT_EQ(load(), 0) << lastError.toStdString();
    ASSERT_FALSE(conn->DBVersion().isEmpty());
    const QStringList lines = protocol().split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3) << protocol().toStdString();
    // Each line begins with the date and time of writing.
    EXPECT_TRUE(lines.at(0).endsWith(QStringLiteral(" Beginne TransportImport der Datei \"") + file + u'"'))
        << protocol().toStdString();
    EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral(" Datenbank-Version: ") + conn->DBVersion()))
        << protocol().toStdString();
}

TEST_F(LoaderImportTest, ABlankSessionNumberEndsBeforeAnyTable)
{
    setGlo("GloSSID", QString());
    appendBlock(file, { QStringLiteral("select * from t_load"), loadFields, 9, { { "3", "drei", "", "" } } });
    EXPECT_EQ(load(), -1);
    EXPECT_EQ(lastError, QStringLiteral("SessionID ist leer"));
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei"));
}

TEST_F(LoaderImportTest, SeveralBlocksEachGetTheirOwnTable)
{
    appendBlock(file, { QStringLiteral("select * from t_load"), loadFields, 9, { { "3", "drei", "", "" } } });
    appendBlock(file, { QStringLiteral("select * from t_load"), loadFields, 7, { { "4", "vier", "", "" } } });
    EXPECT_EQ(load(), 0) << lastError.toStdString();
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei|3 drei|4 vier"));
    const QString text = protocol();
    EXPECT_TRUE(text.contains(QStringLiteral("Lösche Temp-Tabelle \"WKD_IMP_77_1\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("Lösche Temp-Tabelle \"WKD_IMP_77_2\"")));
}

TEST_F(LoaderImportTest, TheFrontEndTakesTheLoaderForLoaderModes)
{
    appendBlock(file, { QStringLiteral("select * from t_load"), loadFields, 8, { { "3", "drei", "", "" } } });
    TovkTransImpHeader header;
    ReadTransportHeader(file, header);
    EXPECT_TRUE(CanUseLoaderImport(conn.get(), header));
    EXPECT_TRUE(TransportImport(conn.get(), nullptr, file, -2, nullptr, true, nullptr, false, true, QString()));
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei|3 drei"));
    EXPECT_EQ(glo("WKD_IMP_Count"), QStringLiteral("1"));
}

// A delete-only block after a loader block deletes what its condition selects, as in the record loop.
TEST_F(LoaderImportTest, ADeleteOnlyBlockDeletes)
{
    appendBlock(file, { QStringLiteral("select * from t_load"), loadFields, 9, { { "3", "drei", "", "" } } });
    appendBlock(file, { QStringLiteral("select * from t_load where name = 'zwei'"), loadFields, 5, {} });
    EXPECT_EQ(load(), 0) << lastError.toStdString();
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT string_agg(id || ' ' || coalesce(deleted, 0), '|' ORDER BY id) FROM t_load")),
        QStringLiteral("1 0|2 -2|3 0"));
}

// A cancel that an earlier operation left set does not cancel this import.
TEST_F(LoaderImportTest, AnEarlierCancelDoesNotCancel)
{
    setGlo("GloCancel", QStringLiteral("1"));
    appendBlock(file, { QStringLiteral("select * from t_load"), loadFields, 9, { { "3", "drei", "", "" } } });
    EXPECT_EQ(load(), 0) << lastError.toStdString();
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei|3 drei"));
}

// A count that leaves records unread fails the block before its merge.
TEST_F(LoaderImportTest, ADamagedRecordCountMergesNothing)
{
    TrpBlock block { QStringLiteral("select * from t_load"), loadFields, 9,
        { { "3", "drei", "", "" }, { "4", "vier", "", "" } } };
    block.countField = QStringLiteral("0000000000");
    appendBlock(file, block);
    EXPECT_EQ(load(), -1);
    EXPECT_TRUE(lastError.startsWith(QStringLiteral("Transportdatei fehlerhaft: Nach 1 Datensätzen folgt kein")))
        << lastError.toStdString();
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei"));
}

// A file of no bytes holds no block to merge: no transport file.
TEST_F(LoaderImportTest, AnEmptyFileIsNoTransportFile)
{
    writeFile(file, QByteArray());
    EXPECT_EQ(load(), -1);
    EXPECT_EQ(lastError, QStringLiteral("Die Datei ist keine gültige Transportdatei."));
}

// A zero character refuses the record with its position, as in the record loop.
TEST_F(LoaderImportTest, ATextWithAZeroCharacterNamesItsRecord)
{
    appendBlock(file,
        { QStringLiteral("select * from t_load"), loadFields, 9,
            { { "3", "drei", "", "" }, { "4", QString::fromUtf8("ab\0cd", 5), "", "" } } });
    EXPECT_EQ(load(), -1);
    EXPECT_TRUE(lastError.contains(QStringLiteral("enthält ein Nullzeichen"))) << lastError.toStdString();
    EXPECT_TRUE(lastError.contains(QStringLiteral("Record 2/2"))) << lastError.toStdString();
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei"));
}

// Byte data of a 2.2 block, the default version, arrives byte for byte through the loader too.
TEST_F(LoaderImportTest, BytesOfAVersionTwoTwoBlockArriveWhole)
{
    const QString hex = QString::fromLatin1(allBytes().toHex());
    TrpBlock block { QStringLiteral("select * from t_load"), QStringLiteral("ID;DATEN"), 9, { { "3", hex } } };
    block.byteData = true;
    appendBlock(file, block);
    EXPECT_EQ(load(), 0) << lastError.toStdString();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT encode(daten, 'hex') FROM t_load WHERE id = '3'")), hex);
}

// The loader writes values straight into COPY's text form: every text a column takes arrives as the record loop
// stores it, plain forms and others alike.
TEST_F(LoaderImportTest, EveryValueArrivesAsTheRecordLoopStoresIt)
{
    const QList<QStringList> values = {
        { "01.02.2024 13:14:15", "1,25", "42", QString::fromUtf8("Müller") },
        { "01.02.2024", "-0", "-7", QString::fromUtf8("a\tb\\c\nd\re") },
        { "1.2.2024", "0,1", "", QString::fromUtf8("\u00a0€ x") },
        { " 01.02.2024 ", "123456789,1234", "0", QString::fromUtf8("\ufeffmit BOM") },
        { "01.02.2024 13:14", "-1234567,5", "", "" },
        { "29.02.2024 00:00:00", "12345678901,99999", "", "x" },
        { "13:14:15", "000,5", "", "" },
        { "31.12.0999 23:59:59", " 1,5", "", "\\N" },
        { "", "0,30000000000000004", "", "" },
        { "01.02.2024  13:14:15", "1,0", "", " " },
        { "", "", "", QString::fromUtf8("Müller Straße ").repeated(5) },
        { "", "", "", QString(45, QLatin1Char('x')) + QString::fromUtf8("ä\\") },
        { "", "", "", QString::fromUtf8("Grüße ").repeated(8) + QStringLiteral("\t") },
    };
    const auto rowsOf = [&values](const QString &prefix) {
        QList<QStringList> rows;
        for (qsizetype i = 0; i < values.size(); ++i)
            rows << (QStringList { prefix + QString::number(i) } + values.at(i));
        return rows;
    };
    const QString fields = QStringLiteral("ID;T1;N1;I1;TXT");
    appendBlock(file, { QStringLiteral("select * from t_conv"), fields, 9, rowsOf(QStringLiteral("L")) });
    EXPECT_EQ(load(), 0) << lastError.toStdString();
    file = dir.filePath(QStringLiteral("conv_loop.trp"));
    appendBlock(file, { QStringLiteral("select * from t_conv"), fields, 6, rowsOf(QStringLiteral("P")) });
    TrpFileImport loop(conn.get(), file);
    EXPECT_EQ(loop.Execute(), QString());
    const auto stored = [this](const char *prefix) {
        return db->scalar(QStringLiteral("SELECT string_agg(concat_ws('~', substr(id, 2), coalesce(t1::text, '-'),"
                                         " coalesce(n1::text, '-'), coalesce(i1::text, '-'), coalesce(txt, '-')),"
                                         " '|' ORDER BY id) FROM t_conv WHERE id LIKE '%1%'")
                              .arg(QLatin1String(prefix)));
    };
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t_conv")), QString::number(2 * values.size()));
    EXPECT_EQ(stored("L"), stored("P"));
}

// A column without precision keeps the decimal the file holds, not the binary double's seventeenth digit.
TEST_F(LoaderImportTest, ADecimalArrivesAsWrittenInAColumnWithoutPrecision)
{
    appendBlock(file,
        { QStringLiteral("select * from t_num"), QStringLiteral("ID;N"), 9,
            { { "a", "0,1" }, { "b", "1234,5678" }, { "c", "-0,000025" }, { "d", "0,30000000000000004" } } });
    EXPECT_EQ(load(), 0) << lastError.toStdString();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(CAST(n AS text), ';' ORDER BY id) FROM t_num")),
        QStringLiteral("0.1;1234.5678;-0.000025;0.30000000000000004"));
}

} // namespace
