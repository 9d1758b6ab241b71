// The document library: a file filed as a document (its row and its content, in the caller's transaction, all or
// nothing) and the document filter with its ID as a value.

#include "platform/ovkdms/ovkdms.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <libpq-fe.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs add_D0303 and d0303_Filter and checks what they hand back and what reaches the tables. The
// fixture tests share one database for the whole suite, while a connection, a directory and a
// small file are made anew for each test. Most go through add(), which files that file, and then
// count or read rows: over conn to see the state inside an open transaction, through db to see
// what was kept. Rows stay in the database from one test to the next, so each test files under an
// import ID of its own. Texts handed out by the library go through takeText(), which copies and
// then frees them.
const char16_t *utf16(const QString &Text)
{
    // Points into the string's own buffer, so the result is good only while Text lives unchanged;
    // a temporary lasts until the end of the full call expression.
    return reinterpret_cast<const char16_t *>(Text.utf16());
}

QString takeText(char16_t *Text)
{
    // The copy has to come before the free. A null pointer becomes a null QString, which lets a
    // test tell "no key" from an empty one.
    const QString result = Text ? QString::fromUtf16(Text) : QString();
    ovkdms_FreeText(Text);
    return result;
}

class Ovkdms : public ::testing::Test {
protected:
    static void SetUpTestSuite() { db = new TestDatabase(); }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can rely on the
        // directory, the connection and the file.
        ASSERT_TRUE(dir.isValid());
        conn.reset(PQconnectdb(db->conninfo().toUtf8().constData()));
        ASSERT_EQ(PQstatus(conn.get()), CONNECTION_OK);
        file = dir.filePath(QStringLiteral("bericht.pdf"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The bytes are on disk by the time a test starts, because out is closed when SetUp
        // returns.
        out.write(content);
    }

    // Files the report of a notice as the import does; the result and the handed-out key.
    std::pair<int, QString> add(const QString &ObjectID, const QString &File, const QString &ImportID)
    {
        // Starts as a non-null marker: if the call left it alone on failure, it would not come
        // back as null.
        char16_t *id = reinterpret_cast<char16_t *>(0x1);
        // The object key is passed twice: it ends up in d0101_id and, beside the table name
        // VIS_D0101, in tabelle_id.
        const int result = add_D0303(conn.get(), utf16(ObjectID), u"3", u"18942001", u"VIS_D0101", utf16(ObjectID),
            u"Gewerbemeldung 02.03.2026 10:15:00", utf16(File), 0, 0, 1, 0, 0, 0, 1, 4, u"Erzeugt durch Gewerbemeldung",
            0, u"VORLIN", utf16(ImportID), u"-1", u"%", 0, 0, &id);
        return { result, takeText(id) };
    }
    QString scalar(const char *Sql) const
    {
        // A failed query has no rows and gives a null string, so a comparison with a count such as
        // "0" fails instead of passing by accident.
        std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(conn.get(), Sql), &PQclear);
        return PQntuples(r.get()) > 0 ? QString::fromUtf8(PQgetvalue(r.get(), 0, 0)) : QString();
    }
    void command(const char *Sql) const { PQclear(PQexec(conn.get(), Sql)); }

    static TestDatabase *db;
    QTemporaryDir dir;
    std::unique_ptr<PGconn, decltype(&PQfinish)> conn { nullptr, &PQfinish };
    QString file;
    // QByteArrayLiteral takes the length from the literal, so the zero byte does not end the
    // content. The blank after \xff is needed: a "b" right behind it would be read as another hex
    // digit.
    const QByteArray content = QByteArrayLiteral("%PDF-1.4\n\x00\xff binary\n");
};

TestDatabase *Ovkdms::db = nullptr;

TEST_F(Ovkdms, FilesTheFileAsADocumentOfTheObjectAndHandsOutItsKey)
{
    const auto [result, id] = add(QStringLiteral("BTS-1"), file, QStringLiteral("UC-1"));
    ASSERT_EQ(result, 0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(id).hasMatch()) << id.toStdString();
    // concat_ws leaves out null columns together with their separator, so a column left null
    // shortens the line and fails the comparison. Of the file's path only the name bericht.pdf is
    // stored.
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT concat_ws('|', d0101_id, art, s1711_sid, tabelle, tabelle_id, bez, "
                                  "dateiname, bemerkung, imp_source, imp_id, parent_id) FROM vis_d0303 WHERE id = '")
            + id + "'"),
        "BTS-1|3|18942001|VIS_D0101|BTS-1|Gewerbemeldung 02.03.2026 10:15:00|bericht.pdf|Erzeugt durch "
        "Gewerbemeldung|VORLIN|UC-1|-1");
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT encode(inhalt, 'hex') FROM vis_d0303_datei WHERE d0303_id = '") + id + "'"),
        QString::fromLatin1(content.toHex()));
}

TEST_F(Ovkdms, FilesInTheCallersTransaction)
{
    command("BEGIN");
    const auto [result, id] = add(QStringLiteral("BTS-2"), file, QStringLiteral("UC-2"));
    ASSERT_EQ(result, 0);
    // Asked over the same connection, which sees its own uncommitted row.
    EXPECT_EQ(scalar("SELECT count(*) FROM vis_d0303 WHERE imp_id = 'UC-2'"), "1");
    command("ROLLBACK");
    // Had the filing committed on its own, the row would have outlived the rollback.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM vis_d0303 WHERE imp_id = 'UC-2'")), "0");
}

TEST_F(Ovkdms, AFilingThatFailsLeavesNothingAndTheTransactionUsable)
{
    struct Case {
        const char *name;
        QString objectId;
        QString file;
        bool inTransaction;
    };
    // An object key longer than the column takes fails in the database after nothing; a missing file before it, and
    // a file that opens but cannot be read (our own memory at address 0) too.
    const QString tooLong(40, u'X');
    // Each case pairs a cause of failure with whether the caller has begun a transaction; all of
    // them share one import ID, whose count must stay 0 throughout.
    const QList<Case> cases { { "database error, own transaction", tooLong, file, false },
        { "database error, caller's transaction", tooLong, file, true },
        { "missing file", QStringLiteral("BTS-3"), dir.filePath(QStringLiteral("fehlt.pdf")), true },
        { "unreadable file", QStringLiteral("BTS-3"), QStringLiteral("/proc/self/mem"), false },
        { "no object", QString(), file, true } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.inTransaction)
            command("BEGIN");
        const auto [result, id] = add(c.objectId, c.file, QStringLiteral("UC-3"));
        EXPECT_NE(result, 0);
        EXPECT_TRUE(id.isNull());
        EXPECT_EQ(scalar("SELECT count(*) FROM vis_d0303 WHERE imp_id = 'UC-3'"), "0");
        // Rows of earlier tests may be there, so the two tables are compared with each other: a
        // document without content, or content without a document, would make the counts differ.
        EXPECT_EQ(scalar("SELECT count(*) FROM vis_d0303_datei"), scalar("SELECT count(*) FROM vis_d0303"));
        if (c.inTransaction) {
            // After an SQL error PostgreSQL refuses further commands until a rollback, and the
            // status would be PQTRANS_INERROR. INTRANS shows that the caller can carry on.
            EXPECT_EQ(PQtransactionStatus(conn.get()), PQTRANS_INTRANS);
            command("ROLLBACK");
        }
    }
}

TEST_F(Ovkdms, NoConnectionFilesNothing)
{
    char16_t *id = reinterpret_cast<char16_t *>(0x1);
    EXPECT_NE(add_D0303(nullptr, u"BTS-1", u"3", u"18942001", u"VIS_D0101", u"BTS-1", u"T", utf16(file), 0, 0, 1, 0, 0,
                  0, 1, 4, u"", 0, u"VORLIN", u"UC-4", u"-1", u"%", 0, 0, &id),
        0);
    EXPECT_EQ(id, nullptr);
}

TEST(ovkdmsFilter, SelectsTheDocumentsOfTheRecordWithItsIdAsAValue)
{
    struct Case {
        QString id;
        int isEstablishment;
        int mdFilter;
        int restricted;
        QString filter;
    };
    // The establishment flag alone selects by d0101_id, with mdFilter by either column, and
    // without the flag by tabelle_id. The pair stands in brackets because "and" binds tighter than
    // "or"; otherwise "deleted = 0" would apply to the second half only. In the last case each
    // quote in the ID is doubled, so it stays part of the value.
    const QList<Case> cases {
        { QStringLiteral("4711"), 1, 0, 0, QStringLiteral("d0101_id = '4711'") },
        { QStringLiteral("4711"), 1, 1, 1,
            QStringLiteral("(d0101_id = '4711' or tabelle_id = '4711') and deleted = 0") },
        { QStringLiteral("4711"), 0, 1, 0, QStringLiteral("tabelle_id = '4711'") },
        { QStringLiteral("x' or '1'='1"), 1, 0, 1, QStringLiteral("d0101_id = 'x'' or ''1''=''1' and deleted = 0") },
    };
    for (const Case &c : cases) {
        char16_t *filter = nullptr;
        ASSERT_EQ(d0303_Filter(utf16(c.id), c.isEstablishment, c.mdFilter, c.restricted, &filter), 0);
        EXPECT_EQ(takeText(filter), c.filter);
    }
}

} // namespace
