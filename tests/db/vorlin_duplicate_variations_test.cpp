// The duplicate search of the package vorlin (vorlin.bts_candidates, vorlin.btr_candidates) on the variations of
// one register business that a notice brings: a trade-word synonym, an owner's or a branch's addition merged into
// or split from the name, a written-out legal form, a district given as the town, another postcode, a move within
// the town, a typo on top, the name staged in the addition column; and notices of other businesses that only look
// alike or of a chain's new branch, which get no establishment proposed. Register and notices come in through the
// loader of scripts/match-notices.
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

// Turns a text into an SQL literal for pasting into a statement: quotes are doubled and the whole
// is put in quotes, so O'Neil becomes 'O''Neil'. An empty text becomes a bare NULL, which is how
// the "" fields of a case reach the staging tables as missing values. The parameter is a copy
// because replace changes the string in place.
QString literal(QString value)
{
    return value.isEmpty()
        ? QStringLiteral("NULL")
        : QLatin1Char('\'') + value.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// A notice's establishment and its operator, a natural person when a first name is given, else a company.
struct NoticeCase {
    // Names the case in a failure message; it is not written to the database.
    const char *what;
    // May be "" when the name stands in the addition alone, as in the case with "Café Lindenhof"
    // there; the name column is then NULL.
    const char *name;
    const char *addition;
    const char *street;
    const char *nr;
    const char *plz;
    const char *ort;
    // Surname of a person or full name of a company; btrFirstName decides which, and stage() picks
    // the column accordingly.
    const char *btrName;
    // Must be "" and not a null pointer for a company, because stage() reads its first character.
    const char *btrFirstName;
    // Written dd.mm.yyyy; "" for a company, which is staged as NULL.
    const char *birth;
    // Kept apart from the establishment's postcode because the operator may sit elsewhere: the
    // Hansen branch notified for 23552 Lübeck has its operator in 24103 Kiel.
    const char *btrPlz;
    const char *btrOrt;
    const char *expectedBts; // "" when no register establishment may be proposed
    // Independent of expectedBts: a chain's new branch expects "" for the establishment and still
    // BTR-H for the operator.
    const char *expectedBtr;
    // The default lets a case leave the field out. The last case sets "02" and otherwise repeats
    // the data of the chain's new branch at Bergstraße 30 in Kiel, so this value alone turns the
    // expected establishment from none into BTS-H1.
    const char *aendGrund = "01"; // "02": a change notice
};

// clang-format off
const NoticeCase cases[] = {
    { "trade synonym", "Fleischerei Kröger", "", "Hauptstraße", "12", "24103", "Kiel",
      "Kröger", "Jan", "01.02.1970", "24103", "Kiel", "BTS-M", "BTR-M" },
    { "trade synonym of a company's restaurant", "Restaurant Adler", "", "Am Markt", "5", "23552", "Lübeck",
      "Adler Gastronomie GmbH", "", "", "23552", "Lübeck", "BTS-G", "BTR-G" },
    { "trade synonym, misspelt", "Restaruant Adler", "", "Am Markt", "5", "23552", "Lübeck",
      "Adler Gastronomie GmbH", "", "", "23552", "Lübeck", "BTS-G", "BTR-G" },
    { "owner's addition split from the name, next door", "Bäckerei Sonnenschein", "Inh. Petra Lange", "Mühlenweg",
      "9", "22846", "Norderstedt", "Lange", "Petra", "03.04.1965", "22846", "Norderstedt", "BTS-B", "BTR-B" },
    { "owner's addition merged into the name, misspelt street", "Kiosk Seeblick Inh. Uwe Vogt", "", "Am Hafn", "2",
      "23769", "Fehmarn", "Vogt", "Uwe", "05.06.1980", "23769", "Fehmarn", "BTS-K", "BTR-K" },
    { "operator's town with its district, another postcode", "Gaststätte Adler", "", "Am Markt", "5", "23552",
      "Lübeck", "Adler Gastronomie GmbH", "", "", "23554", "Lübeck-Innenstadt", "BTS-G", "BTR-G" },
    { "district as the town, another postcode", "Bäckerei Sonnenschein Inh. Petra Lange", "", "Mühlenweg", "7",
      "22848", "Garstedt", "Lange", "Petra", "03.04.1965", "22848", "Garstedt", "BTS-B", "BTR-B" },
    { "town with its district, misspelt postcode", "Kiosk Seeblick", "Inh. Uwe Vogt", "Am Hafen", "2", "23796",
      "Fehmarn OT Burg", "Vogt", "Uwe", "05.06.1980", "23769", "Fehmarn-Burg", "BTS-K", "BTR-K" },
    { "another postcode of the town", "Café Lindenhof", "", "Lindenstraße", "4", "25542", "Itzehoe",
      "Lindenhof Betriebs KG", "", "", "25542", "Itzehoe", "BTS-C", "BTR-C" },
    { "moved within the town", "Metzgerei Kröger", "", "Schulstraße", "40", "24103", "Kiel",
      "Kröger", "Jan", "01.02.1970", "24103", "Kiel", "BTS-M", "BTR-M" },
    { "moved within the town, misspelt", "Metzgerie Kröger", "", "Schulstraße", "40", "24103", "Kiel",
      "Kröger", "Jan", "01.02.1970", "24103", "Kiel", "BTS-M", "BTR-M" },
    { "same name in another town", "Fleischerei Kröger", "", "Hauptstraße", "12", "25813", "Husum",
      "Kröger", "Klaus", "07.08.1975", "25813", "Husum", "", "" },
    { "same name and town, another street and operator", "Metzgerei Kröger", "", "Schulstraße", "40", "24103",
      "Kiel", "Schmidt", "Anna", "09.10.1985", "24103", "Kiel", "", "" },
    { "a like name in the town, another operator", "Metzgerei Krüger", "", "Bergstraße", "3", "24103", "Kiel",
      "Krüger", "Hans", "11.12.1960", "24103", "Kiel", "", "" },
    { "same building and trade, a name that only looks alike", "Feinkost Braun", "", "Schulstraße", "6", "25524",
      "Itzehoe", "Braun", "Martina", "09.05.1972", "23701", "Eutin", "", "" },
    { "same address and district name in another region", "Kiosk Seeblick", "", "Am Hafen", "2", "25712", "Burg",
      "Hahn", "Peter", "02.03.1990", "25712", "Burg", "", "" },
    { "name staged in the addition column", "", "Café Lindenhof", "Lindenstraße", "4", "25524", "Itzehoe",
      "Lindenhof Betriebs KG", "", "", "25524", "Itzehoe", "BTS-C", "BTR-C" },
    { "legal form written out", "Weinhandlung Seeblick", "", "Am Markt", "1", "23701", "Eutin",
      "Krause und Sohn Gesellschaft bürgerlichen Rechts", "", "", "23701", "Eutin", "BTS-W", "BTR-W" },
    { "legal form written out, GmbH & Co. KG", "Bäckerei Hansen", "", "Holstenstraße", "3", "24103", "Kiel",
      "Hansen Backwaren Gesellschaft mit beschränkter Haftung und Compagnie Kommanditgesellschaft", "", "",
      "24103", "Kiel", "BTS-H1", "BTR-H" },
    { "a branch's addition in the name, moved within the town", "Weinhandlung Seeblick Filiale Lindenstraße", "",
      "Lindenstraße", "20", "23701", "Eutin", "Krause & Sohn GbR", "", "", "23701", "Eutin", "BTS-W", "BTR-W" },
    { "umlauts written as a letter and a combining mark", "Metzgerei Kro\u0308ger", "", "Hauptstra\u00dfe",
      "12", "24103", "Kiel", "Kro\u0308ger", "Jan", "01.02.1970", "24103", "Kiel", "BTS-M", "BTR-M" },
    { "a chain's new branch in a town where it has one", "Bäckerei Hansen", "", "Bergstraße", "30", "24103", "Kiel",
      "Hansen Backwaren GmbH & Co. KG", "", "", "24103", "Kiel", "", "BTR-H" },
    { "a chain's new branch with a branch's addition", "Bäckerei Hansen Filiale Bergstraße", "", "Bergstraße", "30",
      "23552", "Lübeck", "Hansen Backwaren GmbH & Co. KG", "", "", "24103", "Kiel", "", "BTR-H" },
    { "a chain's branch moved within its town", "Bäckerei Hansen", "", "Bergstraße", "30", "24103", "Kiel",
      "Hansen Backwaren GmbH & Co. KG", "", "", "24103", "Kiel", "BTS-H1", "BTR-H", "02" },
};
// clang-format on

class VorlinDuplicateVariations : public ::testing::TestWithParam<NoticeCase> {
protected:
    // Runs once per suite, so the cases share one database and one register. GoogleTest counts the
    // parameterised cases and the plain TEST_F on this fixture as two suites, so each of them gets
    // its own database, and the long name that the TEST_F adds is not in the register of the
    // cases.
    static void SetUpTestSuite()
    {
        db = new TestDatabase;
        // Has to come first: the INSERT below writes into csv_register, and load() empties both
        // csv tables.
        db->exec(QString::fromUtf8(readFile(sourcePath("scripts/match-notices.d/csv-tables.sql"))));
        // The ids are the ones the cases expect. A person (N) has first name, surname and birth
        // date; a company (J) has a single name and a legal form. BTS-F is expected by no case: it
        // is the lookalike at Schulstraße 6 in Itzehoe that "Feinkost Braun" must not be matched
        // with. BTS-H1 and BTS-H2 repeat the same operator data under the one id BTR-H, which
        // makes them a chain.
        db->exec(QStringLiteral(
            "INSERT INTO csv_register (d0101_id, bts_bezeichnung, bts_zusatzbez, strasse, hausnr, plz, ort, "
            "ortsteil, betriebsart, btr_id, btr_bez_art, btr_bezeichnung, btr_vorname, btr_name, btr_geburtsdatum, "
            "btr_rechtsform, btr_strasse, btr_hausnr, btr_plz, btr_ort) VALUES "
            "('BTS-M', 'Metzgerei Kröger', NULL, 'Hauptstraße', '12', '24103', 'Kiel', 'Altstadt', '0103', "
            " 'BTR-M', 'N', NULL, 'Jan', 'Kröger', '01.02.1970', NULL, 'Rosenweg', '3', '24103', 'Kiel'),"
            "('BTS-G', 'Gaststätte Adler', NULL, 'Am Markt', '5', '23552', 'Lübeck', 'Innenstadt', '0201', "
            " 'BTR-G', 'J', 'Adler Gastronomie GmbH', NULL, NULL, NULL, 'GMBH', 'Am Markt', '5', '23552', 'Lübeck'),"
            "('BTS-B', 'Bäckerei Sonnenschein Inh. Petra Lange', NULL, 'Mühlenweg', '7', '22846', 'Norderstedt', "
            " 'Garstedt', '0101', 'BTR-B', 'N', NULL, 'Petra', 'Lange', '03.04.1965', NULL, 'Birkenallee', '9', "
            " '22846', 'Norderstedt'),"
            "('BTS-K', 'Kiosk Seeblick', 'Inh. Uwe Vogt', 'Am Hafen', '2', '23769', 'Fehmarn', 'Burg', '0301', "
            " 'BTR-K', 'N', NULL, 'Uwe', 'Vogt', '05.06.1980', NULL, 'Am Hafen', '2', '23769', 'Fehmarn'),"
            "('BTS-C', 'Café Lindenhof', NULL, 'Lindenstraße', '4', '25524', 'Itzehoe', NULL, '0202', "
            " 'BTR-C', 'J', 'Lindenhof Betriebs KG', NULL, NULL, NULL, 'KG', 'Lindenstraße', '4', '25524', "
            "'Itzehoe'),"
            "('BTS-F', 'Feinkost Brotzeit', NULL, 'Schulstraße', '6', '25524', 'Itzehoe', NULL, '0303', "
            " 'BTR-F', 'N', NULL, 'Michael', 'Jäger', '12.01.1971', NULL, 'Schulstraße', '51', '25524', 'Itzehoe'),"
            "('BTS-W', 'Weinhandlung Seeblick', NULL, 'Am Markt', '1', '23701', 'Eutin', NULL, '0306', "
            " 'BTR-W', 'J', 'Krause & Sohn GbR', NULL, NULL, NULL, 'GBR', 'Am Markt', '1', '23701', 'Eutin'),"
            // A chain: one name in two towns.
            "('BTS-H1', 'Bäckerei Hansen', NULL, 'Holstenstraße', '3', '24103', 'Kiel', 'Altstadt', '0101', "
            " 'BTR-H', 'J', 'Hansen Backwaren GmbH & Co. KG', NULL, NULL, NULL, 'GMBHCOKG', 'Kieler Straße', '1', "
            " '24103', 'Kiel'),"
            "('BTS-H2', 'Bäckerei Hansen', 'Filiale', 'Königstraße', '8', '23552', 'Lübeck', 'Innenstadt', '0101', "
            " 'BTR-H', 'J', 'Hansen Backwaren GmbH & Co. KG', NULL, NULL, NULL, 'GMBHCOKG', 'Kieler Straße', '1', "
            " '24103', 'Kiel')"));
        // The register goes in before any notice, so that each later load() brings notices against
        // a complete register.
        load();
    }
    static void TearDownTestSuite()
    {
        delete db;
        // The pointer is cleared because the other suite on this fixture sets it anew in its own
        // SetUpTestSuite.
        db = nullptr;
    }
    // Runs the loader script over what the csv tables hold, then empties them. Without the
    // TRUNCATE the next call would hand the same register rows and notices to the script again.
    static void load()
    {
        db->exec(QString::fromUtf8(readFile(sourcePath("scripts/match-notices.d/load.sql"))));
        db->exec(QStringLiteral("TRUNCATE csv_register, csv_notices"));
    }
    // Stages the notice as d_bts_id "DB-<n>" and returns that id.
    static QString stage(const NoticeCase &n, int number)
    {
        // The number must be new within the database, since notices staged earlier stay there.
        const QString id = QStringLiteral("DB-%1").arg(number);
        // Decides how the operator is staged. "Jan" gives N with btr_name 'Kröger' and no
        // btr_bezeichnung; an empty first name gives J with btr_bezeichnung 'Adler Gastronomie
        // GmbH' and btr_name NULL.
        const bool person = *n.btrFirstName != '\0';
        // The values are matched to the columns by position alone, so a column added to one list
        // needs its value at the same place in the other. Some values are the same for every
        // notice: the trade 0101, even for a kiosk or a restaurant, and the operator's address
        // Ring 1, which no register operator has. An operator is therefore never found by its
        // street here.
        db->exec(QStringLiteral("INSERT INTO csv_notices (uc_id, d_bts_id, usecase, aend_grund, quelle, "
                                "quelle_datum, bts_bezeichnung, bts_zusatzbez, strasse, hausnr, plz, ort, betriebsart, "
                                "gueltig_von, btr_bez_art, btr_bezeichnung, btr_vorname, btr_name, btr_geburtsdatum, "
                                "btr_strasse, btr_hausnr, btr_plz, btr_ort) VALUES (%1)")
                     .arg(QStringList { literal("UC-" + id), literal(id), literal("ANMELD_BS"), literal(n.aendGrund),
                         literal("VORLIN"), literal("01.03.2026"), literal(n.name), literal(n.addition),
                         literal(n.street), literal(n.nr), literal(n.plz), literal(n.ort), literal("0101"),
                         literal("01.03.2026"), literal(person ? "N" : "J"), literal(person ? "" : n.btrName),
                         literal(n.btrFirstName), literal(person ? n.btrName : ""), literal(n.birth), literal("Ring"),
                         literal("1"), literal(n.btrPlz), literal(n.btrOrt) }
                              .join(QLatin1Char(','))));
        // Loads at once, so the notice can be searched for as soon as the id is returned.
        load();
        return id;
    }
    // Returns the id in the first row the search function gives, so a case checks the top proposal
    // and not how many follow. When there is no row, coalesce yields '', which equals the "" of a
    // case that expects nothing. The function name is inserted as it stands and must be a plain
    // identifier; the same column d0101_id is read for establishments and operators.
    static QString first(const char *search, const QString &id)
    {
        return db->scalar(QStringLiteral("SELECT coalesce((SELECT c.d0101_id FROM vorlin.%1(%2) c LIMIT 1), '')")
                              .arg(QLatin1String(search), literal(id)));
    }

    // Static because the suite's set-up and the helpers are static; it is valid only between
    // SetUpTestSuite and TearDownTestSuite.
    static TestDatabase *db;
};

TestDatabase *VorlinDuplicateVariations::db = nullptr;

TEST_P(VorlinDuplicateVariations, ProposesTheRegisterBusinessOrNothing)
{
    // Static so that it counts on from case to case: in a run of all cases the first stages DB-1,
    // the second DB-2, and no id comes twice in the shared database.
    static int number = 0;
    const NoticeCase &n = GetParam();
    const QString id = stage(n, ++number);
    // Both checks are EXPECT, so a wrong establishment does not hide the result for the operator.
    EXPECT_EQ(first("bts_candidates", id), QString::fromUtf8(n.expectedBts)) << n.what;
    EXPECT_EQ(first("btr_candidates", id), QString::fromUtf8(n.expectedBtr)) << n.what;
}

// GoogleTest numbers the cases from 0 by their place in the table, so inserting a row in the
// middle renames the tests behind it.
INSTANTIATE_TEST_SUITE_P(Cases, VorlinDuplicateVariations, ::testing::ValuesIn(cases));

// levenshtein takes at most 255 characters; a name's key can be longer ("Ä" is written "ae").
TEST(VorlinNearWord, WordsOfAnyLengthDifferByOneTypoOrMore)
{
    // The texts are patterns: word() below puts the long runs in for x and y. The expected result
    // holds for both orders of a and b.
    struct Pair {
        const char *a;
        const char *b;
        bool near;
    };
    // Words of 300 letters and more: x stands for 150 "ae", y for the same with two pairs of neighbours swapped.
    const Pair pairs[] = {
        { "x", "x", true },
        { "schneiderei x", "schneiderei x", true },
        { "schneiderei x", "schneideri x", true }, // a letter missing
        { "schneiderei x", "schneidereei x", true }, // a letter added
        { "schneiderei x", "schneidorei x", true }, // a letter replaced
        { "schneiderei x", "schniederei x", true }, // two neighbours swapped
        { "x schneiderei", "x schniederei", true },
        { "x schneiderei", "x schnieedrei", false },
        { "schneiderei x", "schneidrei xz", false },
        { "schneiderei x", "schneider x", false },
        { "schneiderei x", "x", false },
        { "x", "x a", false },
        { "x", "x b", false },
        { "xa", "x", true },
        { "ax", "x", true },
        { "x", "y", false },
    };
    TestDatabase db;
    for (const Pair &p : pairs) {
        // Builds an SQL expression, so the database expands the text. "schneiderei x" becomes 11
        // letters, a space and 300 letters, 312 in all and beyond the 255. The y run is 296
        // letters and then "eaea" where x ends in "aeae", which makes two typos. Every x or y in a
        // pair is replaced, so a test word cannot contain these letters for themselves.
        const auto word = [](const char *text) {
            return QStringLiteral("replace(replace(%1, 'x', repeat('ae', 150)), 'y', repeat('ae', 148) || 'eaea')")
                .arg(literal(QString::fromUtf8(text)));
        };
        // A boolean comes back from the database as the text t or f.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT vorlin.near_word(%1, %2)").arg(word(p.a), word(p.b))),
            p.near ? QStringLiteral("t") : QStringLiteral("f"))
            << p.a << " / " << p.b;
        // The same pair the other way round: what was a missing letter is now an added one, and
        // the answer must not change.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT vorlin.near_word(%1, %2)").arg(word(p.b), word(p.a))),
            p.near ? QStringLiteral("t") : QStringLiteral("f"))
            << p.b << " / " << p.a;
    }
}

// A register establishment whose name's key is longer than levenshtein takes stops no search of its postcode, and
// a notice of such a name finds it.
TEST_F(VorlinDuplicateVariations, ANameLongerThanTheTypoSearchTakesIsSearched)
{
    // With each Ä written "ae" the name's key has 21 letters, a space and 240 letters: 262, just
    // over the 255 that levenshtein takes.
    const QString longName = QStringLiteral("Änderungsschneiderei ") + QString(120, QChar(0xC4));
    // Placed in 24103 Kiel, the postcode of BTS-M, so the search for the ordinary notice below has
    // this long name among the businesses of its postcode.
    db->exec(QStringLiteral(
        "INSERT INTO csv_register (d0101_id, bts_bezeichnung, strasse, hausnr, plz, ort, betriebsart, btr_id, "
        "btr_bez_art, btr_vorname, btr_name, btr_geburtsdatum, btr_strasse, btr_hausnr, btr_plz, btr_ort) VALUES "
        "('BTS-L', %1, 'Kirchplatz', '2', '24103', 'Kiel', '0101', 'BTR-L', 'N', 'Anna', 'Wolff', '01.01.1980', "
        "'Kirchplatz', '2', '24103', 'Kiel')")
                 .arg(literal(longName)));
    load();
    // A copy, since the variable is filled with the second notice further down.
    NoticeCase notice = cases[0];
    // Guards the use of cases[0]: if the table is reordered, the test stops here instead of
    // failing on ids that belong to another case.
    ASSERT_EQ(QString::fromUtf8(notice.expectedBts), QStringLiteral("BTS-M"));
    // 900 and 901 lie well above the numbers the counter of the parameterised test reaches.
    const QString ordinary = stage(notice, 900);
    EXPECT_EQ(first("bts_candidates", ordinary), QStringLiteral("BTS-M"));
    EXPECT_EQ(first("btr_candidates", ordinary), QStringLiteral("BTR-M"));

    // The long name once more, with a letter missing, at the next house.
    const QByteArray misspelt = (QStringLiteral("Änderungschneiderei ") + QString(120, QChar(0xC4))).toUtf8();
    // The struct keeps only the pointer, so misspelt has to be a named variable that outlives the
    // call of stage(). The key of this name still has 261 letters, so both sides of the comparison
    // are over the limit. aendGrund is left out and is "01" again.
    notice = { "long name", misspelt.constData(), "", "Kirchplatz", "4", "24103", "Kiel", "Wolff", "Anna", "01.01.1980",
        "24103", "Kiel", "BTS-L", "BTR-L" };
    const QString id = stage(notice, 901);
    // The establishment must be found although the name has a typo and the house number is 4
    // instead of 2; street, postcode and operator agree.
    EXPECT_EQ(first("bts_candidates", id), QStringLiteral("BTS-L"));
    EXPECT_EQ(first("btr_candidates", id), QStringLiteral("BTR-L"));
}

} // namespace
