// The transport export on the real cluster: round trips through the landed import in every version and in the
// record loop and the loader, the header byte for byte, the edge cases of a block, and failures that must leave a
// new, an existing and an appended file as they were.
#include "lib/transport/TransportExport.h"

#include "lib/data/GloParams.h"
#include "lib/files/Md5SideFiles.h"
#include "lib/foundation/ovkProgressBar.h"
#include "lib/foundation/qzvCipher.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ovkDatasource.h"
#include "lib/transport/TransportImport.h"
#include "lib/transport/TrpFileSeries.h"
#include "lib/transport/TrpRecord.h"
#include "lib/transport/TrpWriter.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSet.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/lib/transport/ScriptedProgress.h"
#include "tests/lib/transport/TrpSupport.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <optional>

namespace {

const char *const Columns = "id, txt, ts, dec, big, daten";

class TransportExportTest : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        createDatabase("CREATE TABLE t_exp (id varchar(32) PRIMARY KEY, txt text, ts timestamp(0),"
                       " dec numeric(14,2), big bigint, daten bytea, upd_date timestamp(0));"
                       "CREATE TABLE t_orig AS SELECT * FROM t_exp;"
                       "CREATE TABLE t_float (id varchar(32) PRIMARY KEY, dec numeric(16,2), dbl double precision);"
                       "CREATE TABLE t_float_orig AS SELECT * FROM t_float;"
                       "CREATE TABLE t_whole (id varchar(32) PRIMARY KEY, nr numeric(10,0));");
        // Apart from the schema text, which is read as Latin-1.
        db->exec(QStringLiteral("CREATE TABLE t_mass (id varchar(32) PRIMARY KEY, \"größe\" text, \"Maß\" integer)"));
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        setGlo("GloUserSID", QStringLiteral("U1"));
        setGlo("GloSSID", QStringLiteral("77"));
        db->exec(QStringLiteral("TRUNCATE t_exp; TRUNCATE t_orig; TRUNCATE vis_d91"));
        file = dir.filePath(QStringLiteral("t_exp%1.trp").arg(++files));
    }
    // Opens the data source on the statement (with ParamValues for its parameters).
    void open(const QString &sql, const QString &paramValues = QString())
    {
        ds = std::make_unique<TovkDatasource>();
        ds->setObjectName(QStringLiteral("dsExport"));
        ds->setConnection(conn.get());
        ds->SetDataMode(dm_Default);
        ASSERT_EQ(data_request(conn.get(), ds.get(), sql, QString(), paramValues, true), 0) << sql.toStdString();
    }
    bool exportTo(TTRP_Version version, int mode = 6, bool append = false, TovkProgressBar *bar = nullptr,
        bool currentOnly = false)
    {
        TTRP_Options options;
        options.TRP_Version = version;
        options.iImportMode = mode;
        return TransportExport(ds.get(), file, options, nullptr, nullptr, bar, currentOnly, false, false, true,
            QString(), QString(), QString(), QStringLiteral("ID"), nullptr, false, append);
    }
    // Keeps the table's rows as the expected ones (an empty text or byte string arrives as null), empties the table and
    // imports the file.
    bool importIntoEmptyCopy()
    {
        db->exec(QStringLiteral("INSERT INTO t_orig SELECT * FROM t_exp; UPDATE t_orig SET txt = NULL WHERE txt = '';"
                                "UPDATE t_orig SET daten = NULL WHERE daten = '';"
                                "TRUNCATE t_exp"));
        return TransportImport(conn.get(), nullptr, file, -2, nullptr, false, nullptr, false, true, QString());
    }
    // The keys of rows that differ between the table and the expected rows, in either direction.
    QString differences() const
    {
        const QString cols = QString::fromLatin1(Columns);
        return db->scalar(
            QStringLiteral("SELECT coalesce(string_agg(d.id || ' ' || d.w, ', ' ORDER BY d.id, d.w), '') FROM"
                           " ((SELECT %1, 'fehlt' w FROM t_orig EXCEPT SELECT %1, 'fehlt' FROM t_exp)"
                           " UNION ALL (SELECT %1, 'anders' FROM t_exp EXCEPT SELECT %1, 'anders' FROM t_orig)) d")
                .arg(cols));
    }
    QStringList leftovers() const { return QDir(dir.path()).entryList({ QStringLiteral("*.tmp") }, QDir::Files); }
    QString error() const { return glo("GloError"); }

    std::unique_ptr<TovkDatasource> ds;
    QString file;
    int files = 0;
};

const QString notDone = QStringLiteral("Der Export konnte nicht durchgeführt werden.\r\n(");

// Every kind of value that must survive the trip; rows 5 and 6 hold characters outside the ANSI code page, rows 12
// to 14 a lone CR, a lone LF and line ends of both kinds in a row.
void insertValues(TestDatabase *db, bool withUnicode)
{
    db->exec(QStringLiteral(
        "INSERT INTO t_exp (id, txt, ts, dec, big, daten) VALUES"
        " ('1', NULL, NULL, NULL, NULL, NULL),"
        " ('2', '', '2024-03-05 13:14:15', -1234.56, 3000000000, ''),"
        " ('3', 'äöüÄÖÜß', '2024-03-05 00:00:00', -0.01, -3000000000, NULL),"
        " ('4', '€', NULL, 0, 2147483648, NULL),"
        " ('12', 'a' || chr(13) || 'b', NULL, NULL, NULL, NULL),"
        " ('13', 'a' || chr(10) || 'b', NULL, NULL, NULL, NULL),"
        " ('14', chr(10) || chr(13) || chr(13) || 'a' || chr(13) || chr(10) || 'b' || chr(10), NULL, NULL, NULL, NULL),"
        " ('7', rpad('a''b::c' || chr(13) || chr(10), 2000, 'x'), NULL, NULL, NULL, NULL),"
        " ('8', rpad('a''b::c' || chr(13) || chr(10), 2001, 'y'), NULL, NULL, NULL, NULL),"
        " ('9', repeat('z''::' || chr(13) || chr(10), 200000), NULL, NULL, NULL, NULL),"
        " ('10', NULL, NULL, NULL, NULL, (SELECT string_agg(set_byte('\\x00'::bytea, 0, b), ''::bytea ORDER BY b)"
        "       FROM generate_series(0, 255) b)),"
        " ('11', NULL, NULL, NULL, NULL, (SELECT string_agg(sha256(int4send(i)), ''::bytea ORDER BY i)"
        "       FROM generate_series(1, 32768) i))"));
    if (withUnicode)
        db->exec(QString::fromUtf8("INSERT INTO t_exp (id, txt) VALUES ('5', 'Łódź'), ('6', 'a𝄞b')"));
}

TEST_F(TransportExportTest, EveryValueSurvivesTheTripInEachVersionAndImport)
{
    struct Case {
        TTRP_Version version;
        int mode;
    };
    for (const Case c : { Case { trp_2_1, 6 }, Case { trp_2_1, 9 }, Case { trp_2_2, 6 }, Case { trp_2_2, 9 },
             Case { trp_2_3, 6 }, Case { trp_2_3, 9 } }) {
        const std::string what = "version " + std::to_string(int(c.version)) + " mode " + std::to_string(c.mode);
        SetUp();
        insertValues(db, c.version != trp_2_1);
        open(QStringLiteral("select * from t_exp order by id"));
        ASSERT_TRUE(exportTo(c.version, c.mode)) << what << error().toStdString();
        EXPECT_EQ(error(), QString()) << what;
        EXPECT_TRUE(QFile::exists(md5FileName(file))) << what;
        ds.reset();
        ASSERT_TRUE(importIntoEmptyCopy()) << what << error().toStdString();
        EXPECT_EQ(differences(), QString()) << what;
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t_exp")),
            db->scalar(QStringLiteral("SELECT count(*) FROM t_orig")))
            << what;
        EXPECT_TRUE(leftovers().isEmpty()) << what;
    }
}

// Numbers whose text needs 16 or 17 digits: a data set holds them exactly, so they must arrive as they left.
TEST_F(TransportExportTest, NumbersOfSixteenAndSeventeenDigitsSurviveTheTrip)
{
    struct Case {
        TTRP_Version version;
        int mode;
    };
    for (const Case c : { Case { trp_2_1, 6 }, Case { trp_2_1, 9 }, Case { trp_2_2, 3 }, Case { trp_2_2, 9 },
             Case { trp_2_3, 6 }, Case { trp_2_3, 9 } }) {
        const std::string what = "version " + std::to_string(int(c.version)) + " mode " + std::to_string(c.mode);
        SetUp();
        db->exec(QStringLiteral("TRUNCATE t_float; TRUNCATE t_float_orig; INSERT INTO t_float VALUES"
                                " ('1', 12345678901234.56, 0.30000000000000004), ('2', -1234567890123.45, 0.1),"
                                " ('3', 0.01, 123456789.123456789), ('4', NULL, 1e300), ('5', 2, NULL);"
                                "INSERT INTO t_float_orig SELECT * FROM t_float"));
        open(QStringLiteral("select * from t_float order by id"));
        ASSERT_TRUE(exportTo(c.version, c.mode)) << what << error().toStdString();
        ds.reset();
        db->exec(QStringLiteral("TRUNCATE t_float"));
        ASSERT_TRUE(TransportImport(conn.get(), nullptr, file, -2, nullptr, false, nullptr, false, true, QString()))
            << what << error().toStdString();
        EXPECT_EQ(db->scalar(QStringLiteral(
                      "SELECT coalesce(string_agg(id || ' ' || coalesce(CAST(dec AS text), '-') || ' ' || "
                      "coalesce(CAST(dbl AS text), '-'), ', ' ORDER BY id), '') FROM (SELECT * FROM t_float EXCEPT "
                      "SELECT * FROM t_float_orig) d")),
            QString())
            << what;
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t_float")), QStringLiteral("5")) << what;
    }
}

// A ten-digit whole-number column reads as an integer field, yet its values pass 32 bits: they arrive as they left.
TEST_F(TransportExportTest, TenDigitWholeNumbersBeyond32BitsSurviveTheTrip)
{
    const QString values = QStringLiteral("1 9999999999, 2 -9999999999, 3 2147483648, 4 7, 5 -");
    const QString stored = QStringLiteral("SELECT string_agg(id || ' ' || coalesce(CAST(nr AS text), '-'), ', ' "
                                          "ORDER BY id) FROM t_whole");
    struct Case {
        TTRP_Version version;
        int mode;
    };
    for (const Case c : { Case { trp_2_1, 6 }, Case { trp_2_2, 9 }, Case { trp_2_3, 6 }, Case { trp_2_3, 9 } }) {
        const std::string what = "version " + std::to_string(int(c.version)) + " mode " + std::to_string(c.mode);
        SetUp();
        db->exec(QStringLiteral("TRUNCATE t_whole; INSERT INTO t_whole VALUES ('1', 9999999999), ('2', -9999999999),"
                                " ('3', 2147483648), ('4', 7), ('5', NULL)"));
        open(QStringLiteral("select * from t_whole order by id"));
        ASSERT_TRUE(exportTo(c.version, c.mode)) << what << error().toStdString();
        ds.reset();
        db->exec(QStringLiteral("UPDATE t_whole SET nr = 0 WHERE id = '1'; DELETE FROM t_whole WHERE id <> '1'"));
        EXPECT_TRUE(TransportImport(conn.get(), nullptr, file, -2, nullptr, false, nullptr, false, true, QString()))
            << what << error().toStdString();
        EXPECT_EQ(db->scalar(stored), values) << what << error().toStdString();
    }
}

// Columns named with umlauts and ß ("größe", and "Maß" with its capital as the table was made): the file names them
// in capitals (GRÖßE, MAß), and their values arrive in the record loop and in the loader.
TEST_F(TransportExportTest, ColumnsNamedWithUmlautsArrive)
{
    struct Case {
        TTRP_Version version;
        int mode;
    };
    for (const Case c : { Case { trp_2_1, 6 }, Case { trp_2_2, 3 }, Case { trp_2_3, 9 } }) {
        const std::string what = "version " + std::to_string(int(c.version)) + " mode " + std::to_string(c.mode);
        SetUp();
        db->exec(QStringLiteral("TRUNCATE t_mass; INSERT INTO t_mass VALUES ('1', 'groß', 7), ('2', NULL, 8)"));
        open(QStringLiteral("select * from t_mass order by id"));
        ASSERT_TRUE(exportTo(c.version, c.mode)) << what << error().toStdString();
        ds.reset();
        db->exec(QStringLiteral("UPDATE t_mass SET \"größe\" = 'klein', \"Maß\" = 0 WHERE id = '1';"
                                "DELETE FROM t_mass WHERE id = '2'"));
        ASSERT_TRUE(TransportImport(conn.get(), nullptr, file, -2, nullptr, false, nullptr, false, true, QString()))
            << what << error().toStdString();
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(id || ' ' || coalesce(\"größe\", '-') || ' ' || "
                                            "\"Maß\", '|' ORDER BY id) FROM t_mass")),
            QStringLiteral("1 groß 7|2 - 8"))
            << what;
    }
}

// A column or table named with a word the server reserves is named in quotes where the statement names it: such a
// statement is exported, and its block is imported in the record loop and the loader, a deleting block marking the
// rows it selects.
TEST_F(TransportExportTest, AStatementNamingAColumnOrTableInQuotesIsExportedAndImported)
{
    struct Case {
        TTRP_Version version;
        int mode;
        const char *rows;
    };
    for (const QString table : { QStringLiteral("t_words"), QStringLiteral("\"order\"") }) {
        db->exec(QStringLiteral("CREATE TABLE %1 (id varchar(32) PRIMARY KEY, \"end\" varchar(10), \"user\" "
                                "varchar(10), deleted integer DEFAULT 0, del_date timestamp(0), del_user varchar(32))")
                     .arg(table));
        const auto drop = qScopeGuard([&] { db->exec(QStringLiteral("DROP TABLE ") + table); });
        for (const Case c : { Case { trp_2_2, 6, "1 a u1|2 b x" }, Case { trp_2_3, 9, "1 a u1|2 b x" },
                 Case { trp_2_2, 5, "1 a x -2|2 b x" } }) {
            const std::string what = table.toStdString() + " version " + std::to_string(int(c.version)) + " mode "
                + std::to_string(c.mode);
            SetUp();
            db->exec(QStringLiteral("TRUNCATE %1; INSERT INTO %1 (id, \"end\", \"user\") VALUES "
                                    "('1', 'a', 'u1'), ('2', 'b', 'u2')")
                         .arg(table));
            open(QStringLiteral("select * from %1 t where \"end\" = 'a' or t.\"user\" = 'u0' order by \"end\", id")
                     .arg(table));
            ASSERT_TRUE(exportTo(c.version, c.mode)) << what << error().toStdString();
            ds.reset();
            db->exec(QStringLiteral("UPDATE %1 SET \"user\" = 'x'").arg(table));
            ASSERT_TRUE(TransportImport(conn.get(), nullptr, file, -2, nullptr, false, nullptr, false, true, QString()))
                << what << error().toStdString();
            EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(id || ' ' || \"end\" || ' ' || \"user\" || "
                                                "coalesce(' ' || nullif(deleted, 0), ''), '|' ORDER BY id) FROM %1")
                                     .arg(table)),
                QString::fromLatin1(c.rows))
                << what;
        }
    }
}

// A column whose name holds the separator of the field list (a quoted name may) cannot be named in the header: the
// export fails instead of writing a file whose records no import can read.
TEST_F(TransportExportTest, AColumnNamedWithASemicolonFailsTheExport)
{
    db->exec(QStringLiteral("CREATE TABLE t_semi (id varchar(32) PRIMARY KEY, \"a;b\" text, c text);"
                            "INSERT INTO t_semi VALUES ('1', 'ab', 'c')"));
    const auto drop = qScopeGuard([this] { db->exec(QStringLiteral("DROP TABLE t_semi")); });
    open(QStringLiteral("select * from t_semi order by id"));
    EXPECT_FALSE(exportTo(trp_2_3));
    EXPECT_TRUE(error().startsWith(notDone)) << error().toStdString();
    EXPECT_TRUE(error().contains(QStringLiteral("A;B"), Qt::CaseInsensitive)) << error().toStdString();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(TransportExportTest, TextTheAnsiCodePageLacksFailsAVersionTwoOneExportNamingTheField)
{
    for (const char *text : { "Łódź", "a𝄞b" }) {
        SetUp();
        db->exec(QStringLiteral("INSERT INTO t_exp (id, txt) VALUES ('1', 'gut'), ('2', $$%1$$)")
                     .arg(QString::fromUtf8(text)));
        open(QStringLiteral("select * from t_exp order by id"));
        EXPECT_FALSE(exportTo(trp_2_1)) << text;
        EXPECT_TRUE(error().startsWith(notDone)) << error().toStdString();
        EXPECT_TRUE(error().contains(QStringLiteral("Feldes TXT"), Qt::CaseInsensitive)) << error().toStdString();
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_FALSE(QFile::exists(md5FileName(file)));
        EXPECT_TRUE(leftovers().isEmpty());
    }
}

// The file of a block written from "select id, txt from t_exp order by id" with the rows ('1', 'ab') and
// ('2', null), mode 3, key ID.
TEST_F(TransportExportTest, TheBlockIsWrittenByteForByte)
{
    db->exec(QStringLiteral("INSERT INTO t_exp (id, txt) VALUES ('1', 'ab'), ('2', NULL)"));
    struct Case {
        TTRP_Version version;
        const char *identity;
        bool encoding;
        const char *records;
    };
    const Case cases[] = {
        { trp_2_1, "TAVEK TRP 02.01.000#", false,
            "210!,0``\r\n`\r\n210\"86(`\r\n`\r\n\r\n210!,@``\r\n`\r\n13`\r\n\r\n" },
        { trp_2_2, "OVK   TRP 02.02.000#", true,
            "210!,0``\r\n`\r\n210\"86(`\r\n`\r\n\r\n210!,@``\r\n`\r\n13`\r\n\r\n" },
        { trp_2_3, "OVK   TRP 02.03.000#", true,
            "0210!,0``\r\n`\r\n0210\"86(`\r\n`\r\n\r\n0210!,@``\r\n`\r\n013`\r\n\r\n" },
    };
    for (const Case &c : cases) {
        file = dir.filePath(QStringLiteral("gold%1.trp").arg(int(c.version)));
        open(QStringLiteral("select id, txt from t_exp order by id"));
        TTRP_Options options;
        options.TRP_Version = c.version;
        ASSERT_TRUE(TransportExport(ds.get(), file, options, nullptr, nullptr, nullptr, false, false, false, true,
            QString(), QStringLiteral("7"), QStringLiteral("REF_ID"), QStringLiteral("ID")))
            << error().toStdString();
        QStringList texts = { QStringLiteral("select id, txt from t_exp order by id"), QStringLiteral("ID;TXT"),
            QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("ID"), QStringLiteral("REF_ID"),
            QStringLiteral("7"), QStringLiteral("0") };
        if (c.encoding)
            texts << QStringLiteral("utf8");
        QByteArray expected = headerBlock(QString::fromLatin1(c.identity), QStringLiteral("0000000001"), texts);
        expected += c.records;
        EXPECT_EQ(readFile(file), expected) << c.identity;
        EXPECT_EQ(readFile(md5FileName(file)), MD5File(file).toLatin1());
    }
}

// The records of every row of the data set as a writer of the version writes them.
QByteArray recordsOf(TDataSet &ds, TTRP_Version version, const QString &fileName)
{
    TTRP_Writer writer;
    writer.setFileName(fileName);
    setWriterVersion(writer, version);
    writer.Open();
    QString failure;
    for (ds.First(); !ds.Eof(); ds.Next())
        EXPECT_TRUE(TransportExportRecord(&ds, ds.FieldCount() - 1, writer, nullptr, failure)) << failure.toStdString();
    writer.Close();
    return readFile(fileName);
}

// Texts of fetched rows go out as their UTF-8 from the server where that is what their values would give, and as
// their values otherwise: the block is the one that rows holding the same values write.
TEST_F(TransportExportTest, FetchedTextsAreWrittenAsTheirValuesWouldBe)
{
    const char *texts[] = { "'ab'", "''", "NULL", "'Müller'", "'€ 5'", "E'Zeile 1\\r\\nZeile 2\\r'", "E'\\uFEFFMarke'",
        "E'mitten\\uFEFF \\uFFFD \\uFFFF \\uFDD0'", "E'\\U0001F600 \\U0010FFFF'",
        "E'\\u0080\\u07FF\\u0800\\uD7FF\\uE000\\uEFFF\\uF000'", "repeat('äb_', 40)" };
    for (size_t i = 0; i < std::size(texts); ++i)
        db->exec(QStringLiteral("INSERT INTO t_exp (id, txt) VALUES ('k%1', %2)")
                     .arg(i, 2, 10, QChar(u'0'))
                     .arg(QString::fromUtf8(texts[i])));
    open(QStringLiteral("select id, txt from t_exp order by id"));
    TDataSet &fetched = *ds->DataSet();
    fetched.First();
    ASSERT_TRUE(fetched.FetchedUtf8Text(fetched.Fields(1)));
    TClientDataSet copy;
    for (int f = 0; f < fetched.FieldCount(); ++f)
        copy.FieldDefs().Add(fetched.Fields(f)->FieldName(), fetched.Fields(f)->DataType(), fetched.Fields(f)->Size());
    copy.CreateDataSet();
    for (fetched.First(); !fetched.Eof(); fetched.Next()) {
        copy.Append();
        for (int f = 0; f < fetched.FieldCount(); ++f)
            copy.Fields(f)->setValue(fetched.Fields(f)->Value());
        copy.Post();
    }
    copy.First();
    ASSERT_FALSE(copy.FetchedUtf8Text(copy.Fields(1)));
    ASSERT_EQ(copy.RecordCount(), int(std::size(texts)));
    for (const TTRP_Version version : { trp_2_2, trp_2_3 }) {
        const QByteArray written = recordsOf(fetched, version, dir.filePath(QStringLiteral("fetched.trp")));
        EXPECT_EQ(written, recordsOf(copy, version, dir.filePath(QStringLiteral("held.trp")))) << int(version);
        QFile::remove(dir.filePath(QStringLiteral("fetched.trp")));
        QFile::remove(dir.filePath(QStringLiteral("held.trp")));
    }
}

// The header's record-count field and the block's size from its length field.
QString countFieldOf(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.mid(30, 10));
}
qsizetype blockSize(const QByteArray &bytes)
{
    return 30 + bytes.mid(20, 10).toLongLong();
}

TEST_F(TransportExportTest, EdgeCasesOfABlock)
{
    db->exec(QStringLiteral("INSERT INTO t_exp (id, txt) VALUES ('O''Brien', 'b'), ('a::b', 'b'), ('z', 'c')"));

    // An empty set: the count field and no records.
    open(QStringLiteral("select * from t_exp where id = 'keine'"));
    ASSERT_TRUE(exportTo(trp_2_2)) << error().toStdString();
    QByteArray bytes = readFile(file);
    EXPECT_EQ(countFieldOf(bytes), QStringLiteral("00000000-1"));
    EXPECT_EQ(bytes.size(), blockSize(bytes));

    // Import mode 5 writes the header alone.
    SetUp();
    db->exec(QStringLiteral("INSERT INTO t_exp (id, txt) VALUES ('O''Brien', 'b'), ('a::b', 'b'), ('z', 'c')"));
    open(QStringLiteral("select * from t_exp"));
    ASSERT_TRUE(exportTo(trp_2_2, 5)) << error().toStdString();
    bytes = readFile(file);
    EXPECT_EQ(countFieldOf(bytes), QStringLiteral("0000000002"));
    EXPECT_EQ(bytes.size(), blockSize(bytes));

    // The current record alone, by a key the header writes as a literal; the import takes exactly that row.
    for (const QString &key : { QStringLiteral("O'Brien"), QStringLiteral("a::b") }) {
        SetUp();
        db->exec(QStringLiteral("INSERT INTO t_exp (id, txt) VALUES ('O''Brien', 'b'), ('a::b', 'b'), ('z', 'c')"));
        open(QStringLiteral("select * from t_exp order by id"));
        ASSERT_TRUE(ds->locate(QStringLiteral("ID"), key));
        ASSERT_TRUE(exportTo(trp_2_3, 6, false, nullptr, true)) << error().toStdString();
        bytes = readFile(file);
        EXPECT_EQ(countFieldOf(bytes), QStringLiteral("0000000000"));
        const QString condition = QStringLiteral("ID = '") + QString(key).replace(u'\'', QStringLiteral("''")) + u'\'';
        EXPECT_TRUE(bytes.contains(condition.toLatin1())) << bytes.left(200).toStdString();
        ds.reset();
        ASSERT_TRUE(importIntoEmptyCopy()) << error().toStdString();
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(id, '|') FROM t_exp")), key);
    }

    // A filtered set: the filter is part of the header, and only its rows travel.
    SetUp();
    db->exec(QStringLiteral("INSERT INTO t_exp (id, txt) VALUES ('1', 'b'), ('2', 'c'), ('3', 'b')"));
    open(QStringLiteral("select * from t_exp order by id"));
    ds->DataSet()->setFilter(QStringLiteral("TXT = 'b'"));
    ds->DataSet()->setFiltered(true);
    ASSERT_TRUE(exportTo(trp_2_2)) << error().toStdString();
    bytes = readFile(file);
    EXPECT_EQ(countFieldOf(bytes), QStringLiteral("0000000001"));
    EXPECT_TRUE(bytes.contains("TXT = 'b'")) << bytes.left(200).toStdString();
    ds.reset();
    ASSERT_TRUE(TransportImport(conn.get(), nullptr, file, -2, nullptr, false, nullptr, false, true, QString()));
    db->exec(QStringLiteral("TRUNCATE t_exp"));
    ASSERT_TRUE(TransportImport(conn.get(), nullptr, file, -2, nullptr, false, nullptr, false, true, QString()));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(id, '|' ORDER BY id) FROM t_exp")), QStringLiteral("1|3"));
}

TEST_F(TransportExportTest, AVersionTwoOneFileTakesAVersionTwoThreeBlock)
{
    db->exec(QStringLiteral("INSERT INTO t_exp (id, txt, daten) VALUES ('1', 'eins', '\\x00ff'), ('2', 'zwei', NULL)"));
    open(QStringLiteral("select * from t_exp where id = '1'"));
    ASSERT_TRUE(exportTo(trp_2_1)) << error().toStdString();
    const QByteArray first = readFile(file);
    open(QStringLiteral("select * from t_exp where id = '2'"));
    ASSERT_TRUE(exportTo(trp_2_3, 6, true)) << error().toStdString();
    const QByteArray both = readFile(file);
    EXPECT_TRUE(both.startsWith(first));
    EXPECT_TRUE(both.mid(first.size()).startsWith("OVK   TRP 02.03.000#"));
    EXPECT_EQ(readFile(md5FileName(file)), MD5File(file).toLatin1());
    ds.reset();
    ASSERT_TRUE(importIntoEmptyCopy()) << error().toStdString();
    EXPECT_EQ(differences(), QString());
}

TEST_F(TransportExportTest, TheHeaderPassesTheImportsCheckOrTheExportFails)
{
    db->exec(QStringLiteral("INSERT INTO t_exp (id, txt) VALUES ('1', 'a'), ('2', 'b')"));
    // A parameter is written with its value.
    open(QStringLiteral("select * from t_exp where id = :sid"), QStringLiteral("2"));
    ASSERT_TRUE(exportTo(trp_2_2)) << error().toStdString();
    EXPECT_TRUE(readFile(file).contains("where id = '2'")) << readFile(file).left(200).toStdString();
    ds.reset();
    ASSERT_TRUE(importIntoEmptyCopy()) << error().toStdString();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(id, '|') FROM t_exp")), QStringLiteral("2"));

    struct Case {
        const char *sql;
        QString reason;
    };
    const Case cases[] = {
        { "select a.* from t_exp a, t_orig b where a.id = b.id",
            QStringLiteral("SQL-Abfrage ist zu komplex (mehr als eine Tabelle)") },
        { "select a.* from t_exp a join t_orig b on a.id = b.id",
            QStringLiteral("SQL-Abfrage ist zu komplex (mehr als eine Tabelle)") },
        { "select * from t_exp where upper(txt) = 'A'",
            QStringLiteral("Die SQL-Anweisung der Transportdatei wird nicht angenommen: unzulässiges Element "
                           "\"upper\" in der Bedingung") },
        { nullptr,
            QStringLiteral("Der Text \"Referenzwert\" des Blockkopfs enthält Zeichen, die der ANSI-Zeichensatz nicht "
                           "darstellen kann") },
        { "select * from t_exp where txt = 'a' || 'b'",
            QStringLiteral("Die SQL-Anweisung der Transportdatei wird nicht angenommen: unzulässiges Element "
                           "\"||\" in der Bedingung") },
    };
    for (const Case &c : cases) {
        SetUp();
        db->exec(QStringLiteral("INSERT INTO t_exp (id, txt) VALUES ('1', 'a')"));
        if (!c.sql) {
            // Text the header cannot carry, and the current record without a key to select it by.
            open(QStringLiteral("select * from t_exp"));
            TTRP_Options options;
            EXPECT_FALSE(TransportExport(ds.get(), file, options, nullptr, nullptr, nullptr, false, false, false, true,
                QString(), QString::fromUtf8("Łódź"), QStringLiteral("TXT")));
            EXPECT_EQ(error(), notDone + c.reason + u')');
            EXPECT_FALSE(TransportExport(ds.get(), file, options, nullptr, nullptr, nullptr, true));
            EXPECT_EQ(error(), notDone + QStringLiteral("Schlüsselfeld nicht gefunden: )"));
            EXPECT_FALSE(QFile::exists(file));
            continue;
        }
        open(QString::fromLatin1(c.sql));
        EXPECT_FALSE(exportTo(trp_2_2)) << c.sql;
        EXPECT_EQ(error(), notDone + c.reason + u')') << c.sql;
        EXPECT_FALSE(QFile::exists(file)) << c.sql;
    }
}

// The failures of an export, each for a new file and for a file appended to: false with the reason, the file and
// its side file as they were, no temporary file left.
TEST_F(TransportExportTest, AFailedExportLeavesTheFileAsItWas)
{
    struct Case {
        const char *what;
        TTRP_Version version;
        const char *reason;
    };
    const Case cases[] = {
        { "cancel at record 500", trp_2_2, "Abbruch durch Benutzer" },
        { "a record that cannot be written", trp_2_1, "Der Wert des Feldes TXT" },
        { "a full disk", trp_2_2, "Fehler beim Schreiben des Puffers" },
        { "version 2.0", trp_2_0, "TRP-Version wird beim Schreiben nicht unterstuetzt: 0" },
    };
    for (const Case &c : cases) {
        for (const bool append : { false, true }) {
            const std::string what = std::string(c.what) + (append ? " appended" : " new");
            SetUp();
            db->exec(QStringLiteral("INSERT INTO t_exp (id, txt) SELECT g::text, repeat('x', 1000) FROM "
                                    "generate_series(1, 1000) g; UPDATE t_exp SET txt = 'Łódź' WHERE id = '999'"));
            if (append) {
                open(QStringLiteral("select * from t_exp where id = '1'"));
                ASSERT_TRUE(exportTo(trp_2_2)) << what;
            }
            const QByteArray before = QFile::exists(file) ? readFile(file) : QByteArray();
            const QByteArray sideBefore = QFile::exists(md5FileName(file)) ? readFile(md5FileName(file)) : QByteArray();
            open(QStringLiteral("select * from t_exp order by id"));
            TovkProgressBar bar;
            if (QString::fromLatin1(c.what).startsWith(QLatin1String("cancel")))
                QObject::connect(&bar, &QProgressBar::valueChanged, [](int value) {
                    if (value == 500)
                        setGloBool(QStringLiteral("GloCancel"), true);
                });
            const bool fullDisk = QString::fromLatin1(c.what).contains(QLatin1String("disk"));
            bool done = true;
            {
                std::optional<FileSizeLimit> limit;
                if (fullDisk)
                    limit.emplace(200000);
                done = exportTo(c.version, 6, append, &bar);
            }
            EXPECT_FALSE(done) << what;
            EXPECT_TRUE(error().startsWith(notDone + QString::fromUtf8(c.reason))) << what << error().toStdString();
            EXPECT_EQ(QFile::exists(file), append) << what;
            EXPECT_EQ(QFile::exists(file) ? readFile(file) : QByteArray(), before) << what;
            EXPECT_EQ(QFile::exists(md5FileName(file)) ? readFile(md5FileName(file)) : QByteArray(), sideBefore)
                << what;
            EXPECT_TRUE(leftovers().isEmpty()) << what;
            if (c.version == trp_2_2 && !fullDisk) {
                EXPECT_EQ(bar.value(), 500) << what;
            }
        }
    }
}

// A streamed blob goes through a temporary file of its UU text first. When the disk of the temporary folder refuses
// that text (here all files of the process are limited; the blocks go to a device that is not), the export fails,
// for a text the temporary file holds in its buffer as for one it writes at once, instead of writing a part of it.
TEST_F(TransportExportTest, AStreamedBlobWhoseTextCannotBeKeptFailsTheExport)
{
    const struct {
        int hashes;
        const char *reason;
    } cases[] = { { 220, "Temporäre Datei kann nicht geschrieben werden." },
        { 4000, "Fehler beim Schreiben in Dest-Stream" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hashes);
        db->exec(QStringLiteral("TRUNCATE t_exp; INSERT INTO t_exp (id, daten) SELECT '1', "
                                "string_agg(sha256(int4send(i)), ''::bytea) FROM generate_series(1, %1) i")
                     .arg(c.hashes));
        open(QStringLiteral("select * from t_exp"));
        TTRP_Writer writer;
        writer.setFileName(QStringLiteral("/dev/null"));
        writer.bAppend = true;
        setWriterVersion(writer, trp_2_3);
        writer.Open();
        TTRP_Options options;
        options.TRP_Version = trp_2_3;
        options.iImportMode = 6;
        bool done = true;
        {
            const FileSizeLimit fullDisk(4096);
            done = TransportExport(ds.get(), file, options, nullptr, &writer, nullptr, false, false, false, true,
                QString(), QString(), QString(), QStringLiteral("ID"));
        }
        EXPECT_FALSE(done);
        EXPECT_TRUE(error().startsWith(notDone + QString::fromUtf8(c.reason))) << error().toStdString();
    }
}

TEST_F(TransportExportTest, AnExistingFileIsOnlyAppendedTo)
{
    db->exec(QStringLiteral("INSERT INTO t_exp (id, txt) VALUES ('1', 'a')"));
    writeFile(file, "alt");
    open(QStringLiteral("select * from t_exp"));
    EXPECT_FALSE(exportTo(trp_2_2));
    EXPECT_EQ(error(), notDone + QStringLiteral("Datei '") + file + QStringLiteral("' existiert schon)"));
    EXPECT_EQ(readFile(file), QByteArray("alt"));
    EXPECT_FALSE(QFile::exists(md5FileName(file)));
    EXPECT_TRUE(leftovers().isEmpty());
}

// The batch export reads its rows through a forward-only query and counts them with a query of their own; a row
// that a second session adds in between must not leave a block whose count announces a record it lacks.
TEST_F(TransportExportTest, ARowAddedBetweenReadAndCountFailsTheExportInsteadOfMiscountingTheBlock)
{
    db->exec(QStringLiteral("INSERT INTO t_exp (id, txt) VALUES ('1', 'a'), ('2', 'b'), ('3', 'c')"));
    ds = std::make_unique<TovkDatasource>();
    ds->setConnection(conn.get());
    ds->SetDataMode(dm_UniDir_RO);
    ds->setSQL(QStringLiteral("select * from t_exp"));
    ds->setDatasetOption(QStringLiteral("QueyRecCount"), QStringLiteral("1"));
    ds->open();
    db->exec(QStringLiteral("INSERT INTO t_exp (id, txt) VALUES ('4', 'd')"));
    EXPECT_FALSE(exportTo(trp_2_2));
    EXPECT_TRUE(error().startsWith(notDone)) << error().toStdString();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(md5FileName(file)));
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(TransportExportTest, TheProgressBarCountsTheRecords)
{
    db->exec(QStringLiteral("INSERT INTO t_exp (id) SELECT g::text FROM generate_series(1, 250) g"));
    open(QStringLiteral("select * from t_exp"));
    TovkProgressBar bar;
    ASSERT_TRUE(exportTo(trp_2_2, 6, false, &bar)) << error().toStdString();
    EXPECT_EQ(bar.maximum(), 250);
    EXPECT_EQ(bar.value(), 250);
    EXPECT_EQ(bar.Hint(), QStringLiteral("250/250 Sätze"));
}

// Replication, batch and dialog hand one series' writer to their blocks: each block takes its own version's
// settings, and only commit puts the file in place.
TEST_F(TransportExportTest, BlocksOfOneSeriesGoIntoOneFileOnCommit)
{
    db->exec(QStringLiteral("INSERT INTO t_exp (id, txt, daten) VALUES ('1', 'eins', '\\x0001'), ('2', 'zwei', NULL)"));
    for (const bool commit : { false, true }) {
        SetUp();
        db->exec(
            QStringLiteral("INSERT INTO t_exp (id, txt, daten) VALUES ('1', 'eins', '\\x0001'), ('2', 'zwei', NULL)"));
        TrpFileSeries series;
        QString reason;
        ASSERT_TRUE(series.open(file, false, trp_2_2, reason)) << reason.toStdString();
        TTRP_Options options;
        for (const auto &[version, id] : { std::pair { trp_2_3, "1" }, std::pair { trp_2_1, "2" } }) {
            open(QStringLiteral("select * from t_exp where id = '%1'").arg(QLatin1String(id)));
            options.TRP_Version = version;
            options.iImportMode = 6;
            ASSERT_TRUE(TransportExport(ds.get(), file, options, nullptr, &series.writer(), nullptr, false, false,
                false, version == trp_2_1, QString(), QString(), QString(), QStringLiteral("ID")))
                << error().toStdString();
        }
        EXPECT_FALSE(QFile::exists(file));
        if (!commit) {
            series.drop();
            EXPECT_FALSE(QFile::exists(file));
            EXPECT_TRUE(leftovers().isEmpty());
            continue;
        }
        ASSERT_TRUE(series.commit(reason)) << reason.toStdString();
        const QByteArray bytes = readFile(file);
        EXPECT_TRUE(bytes.startsWith("OVK   TRP 02.03.000#"));
        EXPECT_TRUE(bytes.contains("TAVEK TRP 02.01.000#"));
        EXPECT_EQ(readFile(md5FileName(file)), MD5File(file).toLatin1());
        EXPECT_TRUE(leftovers().isEmpty());
        ds.reset();
        ASSERT_TRUE(importIntoEmptyCopy()) << error().toStdString();
        EXPECT_EQ(differences(), QString());
    }
}

// With GloFileIOUseTempPath the file is written in the temporary path and copied back with its side file.
TEST_F(TransportExportTest, ARedirectedExportCopiesTheFileBack)
{
    db->exec(QStringLiteral("INSERT INTO t_exp (id, txt) VALUES ('1', 'eins')"));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("temp")));
    QFile::setPermissions(dir.filePath(QStringLiteral("temp")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setGlo("GloFileIOUseTempPath", QStringLiteral("1"));
    setGlo("GloTempPath", dir.filePath(QStringLiteral("temp")) + u'/');
    open(QStringLiteral("select * from t_exp"));
    ASSERT_TRUE(exportTo(trp_2_2)) << error().toStdString();
    ASSERT_TRUE(exportTo(trp_2_2, 6, true)) << error().toStdString();
    const QByteArray bytes = readFile(file);
    EXPECT_EQ(bytes.count("OVK   TRP 02.02.000#"), 2);
    EXPECT_EQ(readFile(md5FileName(file)), MD5File(file).toLatin1());
    EXPECT_TRUE(leftovers().isEmpty());
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("temp"))).entryList({ QStringLiteral("*.tmp") }).isEmpty());
}

// The progress dialog shows every 100 records; a cancel there asks, and only Yes ends the export.
TEST_F(TransportExportTest, ACancelInTheProgressDialogAsksFirst)
{
    for (const bool stop : { false, true }) {
        SetUp();
        db->exec(QStringLiteral("INSERT INTO t_exp (id) SELECT g::text FROM generate_series(1, 250) g"));
        ScriptedManager manager;
        MyProgressManager = &manager;
        manager.cancelAt = 1;
        io.answer(stop ? ovkIO_AnswerOkYes : ovkIO_AnswerNo);
        open(QStringLiteral("select * from t_exp"));
        TTRP_Options options;
        const bool done = TransportExport(ds.get(), file, options, nullptr, nullptr, nullptr, false, false, true);
        MyProgressManager = nullptr;
        EXPECT_EQ(done, !stop);
        ASSERT_EQ(io.questions().size(), 1);
        EXPECT_EQ(io.questions().first().text, QStringLiteral("Wollen Sie den Vorgang abbrechen?"));
        EXPECT_EQ(manager.started, QStringList { QStringLiteral("Export: ") + file });
        EXPECT_EQ(manager.infos.first(), QStringLiteral("select * from t_exp..."));
        EXPECT_EQ(manager.maxima.first(), 250);
        EXPECT_EQ(manager.resumes, stop ? 0 : 1);
        EXPECT_EQ(error(), stop ? notDone + QStringLiteral("Abbruch durch Benutzer)") : QString());
        EXPECT_EQ(QFile::exists(file), !stop);
        io.clear();
    }
}

// The protocol of an export of its own file counts the records under its title.
TEST_F(TransportExportTest, TheProtocolCountsTheRecords)
{
    db->exec(QStringLiteral("INSERT INTO t_exp (id) SELECT g::text FROM generate_series(1, 3) g"));
    setGlo("GloProtPath", dir.path());
    open(QStringLiteral("select * from t_exp"));
    TTRP_Options options;
    ASSERT_TRUE(TransportExport(ds.get(), file, options, nullptr, nullptr, nullptr, false, false, false, true,
        QStringLiteral("Kunden"), QString(), QString(), QString(), nullptr, true));
    const QStringList protocols = QDir(dir.path()).entryList({ QStringLiteral("*Protokoll*") }, QDir::Files);
    ASSERT_EQ(protocols.size(), 1);
    const QString text = QString::fromUtf8(readFile(dir.filePath(protocols.first())));
    EXPECT_TRUE(text.contains(QStringLiteral("Transport-Export"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Kunden"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("3"))) << text.toStdString();
}

// A target that the file cannot replace (here a folder) keeps its side file, which commit put aside.
TEST_F(TransportExportTest, ACommitThatCannotReplaceTheTargetKeepsItsSideFile)
{
    ASSERT_TRUE(QDir().mkpath(file));
    writeFile(md5FileName(file), "ABC");
    TrpFileSeries series;
    QString reason;
    ASSERT_TRUE(series.open(file, true, trp_2_2, reason)) << reason.toStdString();
    series.writer().txtWrite(QStringLiteral("x"));
    EXPECT_FALSE(series.commit(reason));
    EXPECT_TRUE(reason.startsWith(QStringLiteral("Datei '") + file + QStringLiteral("' kann nicht ersetzt werden.")))
        << reason.toStdString();
    EXPECT_EQ(readFile(md5FileName(file)), QByteArray("ABC"));
    EXPECT_TRUE(QFileInfo(file).isDir());
    EXPECT_TRUE(leftovers().isEmpty());
}

// Two runs into one file name at once: the run that commits second must not put its file over the block the first
// one has just committed, whether both create the file or both append to it.
TEST_F(TransportExportTest, ASecondRunDoesNotCommitOverTheFileOfTheFirst)
{
    for (const bool append : { false, true }) {
        SetUp();
        if (append)
            writeFile(file, "alt");
        TrpFileSeries first;
        TrpFileSeries second;
        QString reason;
        ASSERT_TRUE(first.open(file, append, trp_2_2, reason)) << reason.toStdString();
        ASSERT_TRUE(second.open(file, append, trp_2_2, reason)) << reason.toStdString();
        first.writer().txtWrite(QStringLiteral("erster"));
        second.writer().txtWrite(QStringLiteral("zweiter"));
        ASSERT_TRUE(first.commit(reason)) << reason.toStdString();
        const QByteArray committed = readFile(file);
        EXPECT_FALSE(second.commit(reason)) << append;
        EXPECT_TRUE(reason.startsWith(QStringLiteral("Datei '") + file + u'\'')) << reason.toStdString();
        EXPECT_EQ(readFile(file), committed) << append;
        EXPECT_EQ(readFile(md5FileName(file)), MD5File(file).toLatin1()) << append;
        EXPECT_TRUE(leftovers().isEmpty()) << append;
    }
}

} // namespace
