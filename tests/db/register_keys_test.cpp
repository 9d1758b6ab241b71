// The register's search keys (vis_d0101.match_*) always agree with the columns they are made of, whatever writes
// the row, and a register built when the keys were generated columns keeps its keys when the script runs again.
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

// Rows whose stored keys differ from what the key functions make of their columns.
const QString StaleKeys = QStringLiteral(
    "SELECT count(*) FROM vis_d0101 "
    "WHERE match_name IS DISTINCT FROM vorlin.party_key(bez_art, bezeichnung, vorname, name) "
    "   OR match_core IS DISTINCT FROM vorlin.core_key(vorlin.party_key(bez_art, bezeichnung, vorname, name)) "
    "   OR match_street IS DISTINCT FROM vorlin.street_key(strasse) "
    "   OR match_nr IS DISTINCT FROM vorlin.number_key(hausnr, hausnr_zusatz) "
    "   OR match_ort IS DISTINCT FROM vorlin.norm_text(ort) "
    "   OR match_ortsteil IS DISTINCT FROM vorlin.norm_text(ortsteil)");

const QString Keys
    = QStringLiteral("SELECT concat_ws('|', match_name, match_core, match_street, match_nr, match_ort, match_ortsteil) "
                     "FROM vis_d0101 WHERE id = 'K1'");

void insertRegisterRow(const TestDatabase &db)
{
    db.exec(QStringLiteral(
        "INSERT INTO vis_d0101 (id, skz, bez_art, bezeichnung, vorname, name, strasse, hausnr, hausnr_zusatz, ort, "
        "ortsteil) VALUES ('K1', 1, 'J', 'Bäckerei Müller GmbH', NULL, NULL, 'Hauptstraße', '5', 'a', 'Lübeck', "
        "'St. Jürgen')"));
}

TEST(RegisterKeys, FollowEveryWriteOfTheirColumns)
{
    const TestDatabase db;
    insertRegisterRow(db);
    ASSERT_EQ(db.scalar(Keys), QStringLiteral("baeckerei gmbh mueller|mueller|hauptstr|5a|luebeck|st juergen"));
    // Each column a key is made of, and each key, set alone; then a new row with a key of its own.
    const char *const writes[] = {
        "UPDATE vis_d0101 SET code = 'K 1', deleted = 0 WHERE id = 'K1'",
        "UPDATE vis_d0101 SET bezeichnung = 'Fleischerei Schulz KG' WHERE id = 'K1'",
        "UPDATE vis_d0101 SET bez_art = 'N' WHERE id = 'K1'",
        "UPDATE vis_d0101 SET vorname = 'Jörg' WHERE id = 'K1'",
        "UPDATE vis_d0101 SET name = 'Weiß' WHERE id = 'K1'",
        "UPDATE vis_d0101 SET strasse = 'Am Markt' WHERE id = 'K1'",
        "UPDATE vis_d0101 SET hausnr = '12' WHERE id = 'K1'",
        "UPDATE vis_d0101 SET hausnr_zusatz = NULL WHERE id = 'K1'",
        "UPDATE vis_d0101 SET ort = 'Kiel' WHERE id = 'K1'",
        "UPDATE vis_d0101 SET ortsteil = '' WHERE id = 'K1'",
        "UPDATE vis_d0101 SET match_name = 'falsch' WHERE id = 'K1'",
        "UPDATE vis_d0101 SET match_core = 'falsch' WHERE id = 'K1'",
        "UPDATE vis_d0101 SET match_street = 'falsch' WHERE id = 'K1'",
        "UPDATE vis_d0101 SET match_nr = 'falsch' WHERE id = 'K1'",
        "UPDATE vis_d0101 SET match_ort = NULL WHERE id = 'K1'",
        "UPDATE vis_d0101 SET match_ortsteil = 'falsch' WHERE id = 'K1'",
        "INSERT INTO vis_d0101 (id, skz, bezeichnung, ort, match_name) VALUES ('K2', 1, 'Imbiss Nord', 'Kiel', 'x')",
        "UPDATE vis_d0101 SET bezeichnung = '' WHERE id = 'K2'",
    };
    for (const char *sql : writes) {
        db.exec(QString::fromUtf8(sql));
        EXPECT_EQ(db.scalar(StaleKeys), QStringLiteral("0")) << sql;
    }
    EXPECT_EQ(db.scalar(Keys), QStringLiteral("joerg weiss|joerg weiss|ammarkt|12|kiel"));
}

TEST(RegisterKeys, GeneratedKeysOfAnOlderRegisterBecomePlainColumnsWithTheirValues)
{
    const TestDatabase db;
    // The register as it was built while the keys were generated columns. orafce's trigger for empty texts
    // cannot write a table with dropped columns, so it goes too.
    db.exec(QStringLiteral(
        "DROP TRIGGER vis_d0101_match_keys ON vis_d0101; DROP TRIGGER vis_d0101_empty_null ON vis_d0101;"
        "ALTER TABLE vis_d0101 DROP COLUMN match_name, DROP COLUMN match_core, DROP COLUMN match_street,"
        " DROP COLUMN match_nr, DROP COLUMN match_ort, DROP COLUMN match_ortsteil;"
        "ALTER TABLE vis_d0101"
        " ADD COLUMN match_name text"
        "  GENERATED ALWAYS AS (vorlin.party_key(bez_art, bezeichnung, vorname, name)) STORED,"
        " ADD COLUMN match_core text"
        "  GENERATED ALWAYS AS (vorlin.core_key(vorlin.party_key(bez_art, bezeichnung, vorname, name))) STORED,"
        " ADD COLUMN match_street text GENERATED ALWAYS AS (vorlin.street_key(strasse)) STORED,"
        " ADD COLUMN match_nr text GENERATED ALWAYS AS (vorlin.number_key(hausnr, hausnr_zusatz)) STORED,"
        " ADD COLUMN match_ort text GENERATED ALWAYS AS (vorlin.norm_text(ort)) STORED,"
        " ADD COLUMN match_ortsteil text GENERATED ALWAYS AS (vorlin.norm_text(ortsteil)) STORED"));
    insertRegisterRow(db);
    const QString generated = db.scalar(Keys);

    db.exec(QString::fromUtf8(readFile(sourcePath(QStringLiteral("db/schema/0052_vorlin_duplicates.sql")))));

    EXPECT_EQ(
        db.scalar(QStringLiteral("SELECT count(*) FROM pg_attribute WHERE attrelid = CAST('vis_d0101' AS regclass) "
                                 "AND attname LIKE 'match%' AND attgenerated = ''")),
        QStringLiteral("6"));
    EXPECT_EQ(db.scalar(Keys), generated);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM pg_indexes WHERE tablename = 'vis_d0101' "
                                       "AND indexname IN ('vis_d0101_match_name', 'vis_d0101_match_ortsteil')")),
        QStringLiteral("2"));
    db.exec(QStringLiteral("UPDATE vis_d0101 SET bezeichnung = 'Metzgerei Nord' WHERE id = 'K1'"));
    EXPECT_EQ(db.scalar(StaleKeys), QStringLiteral("0"));
}

} // namespace
