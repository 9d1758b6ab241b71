// The filter language over a small table that holds a Null, mixed case, a negative number, dates and a
// prefix pair.
#include "platform/dataset/DatabaseError.h"
#include "platform/dataset/FilterExpression.h"
#include "tests/support/QtPrinters.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// Acts as both the field lookup handed to the parser and the table to be filtered. The names, the
// types and the values in a row are matched by position, so a new column has to be appended to all
// three, and ID must stay first because select reports row[0].
struct Fixture : FilterFields {
    QStringList names { "ID", "NAME", "DELETED", "BETRAG", "DATUM", "TV_OWN" };
    QList<TFieldType> types { TFieldType::ftInteger, TFieldType::ftWideString, TFieldType::ftInteger,
        TFieldType::ftFloat, TFieldType::ftDateTime, TFieldType::ftInteger };
    // Row 3 has a Null name and row 5 an empty one, so the cases can tell the two apart. Rows 1
    // and 2 share a day but not a time.
    QList<QVariantList> rows {
        { 1, "Müller", 0, 10.0, QDateTime(QDate(2026, 3, 1), QTime(0, 0)), -1 },
        { 2, "MEIER", -1, 1.5, QDateTime(QDate(2026, 3, 1), QTime(12, 30)), 5 },
        { 3, QVariant(), -2, 0.25, QDateTime(QDate(2020, 1, 1), QTime(0, 0)), QVariant() },
        { 4, "Mülheim", 0, 100.0, QVariant(), 5 },
        { 5, "", 0, -3.0, QDateTime(QDate(2026, 3, 31), QTime(0, 0)), 1 },
        { 6, "O'Brien", 0, 10.0, QDateTime(QDate(2026, 4, 1), QTime(0, 0)), 2 },
    };

    // An unknown name gives -1, which the NOSUCH case expects to end in an EDatabaseError.
    int fieldIndex(const QString &name) const override
    {
        for (int i = 0; i < names.size(); ++i)
            if (names[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    TFieldType fieldType(int index) const override { return types[index]; }

    // Parses once and then tests the rows in table order, so expected id lists must be in that
    // order too. Exceptions pass through to the caller, which the error tests rely on.
    QList<int> select(const QString &filter, bool caseInsensitive = true) const
    {
        const auto expr = FilterExpression::parse(filter, *this, caseInsensitive);
        QList<int> ids;
        for (const auto &row : rows)
            if (expr->matches([&row](int f) { return row[f]; }))
                ids << row[0].toInt();
        return ids;
    }
};

struct Case {
    const char *filter;
    QList<int> ids;
};

TEST(FilterExpression, SelectsTheRowsTheFrameworkExpects)
{
    const Fixture f;
    // Null follows no three-valued logic here: NAME <> 'Mül*' leaves out row 3, yet not(NAME like
    // '%e%') includes it, since not simply reverses a failed match. AND binds tighter than OR, so
    // ID=1 OR ID=2 AND DELETED=0 gives only row 1, row 2 having DELETED -1. A date without a time
    // means midnight: DATUM = '01.03.2026' misses row 2 at 12:30, and a whole day takes a range.
    // 'Mül%ller' finds nothing because the parts around % may not share a letter of Müller.
    const Case cases[] = {
        { "DELETED = 0", { 1, 4, 5, 6 } },
        { " (DELETED > -1) ", { 1, 4, 5, 6 } },
        { " (DELETED IN (0, -2)) ", { 1, 3, 4, 5, 6 } },
        { "deleted = '-1'", { 2 } },
        { "TV_OWN = '5' and DELETED = 0", { 4 } },
        { "TV_OWN IS NULL  OR TV_OWN = -1 ", { 1, 3 } },
        { "TV_OWN IS NOT NULL AND TV_OWN<>5", { 1, 5, 6 } },
        { "NAME = 'meier'", { 2 } },
        { "name = 'MÜL*'", { 1, 4 } },
        { "NAME <> 'Mül*'", { 2, 5, 6 } },
        { "NAME LIKE 'M%er%'", { 1, 2 } },
        { " not(NAME like '%e%'  ) AND (NAME like '%'  )", { 5 } },
        { "not(NAME like '%e%')", { 3, 5 } },
        { "NAME LIKE 'M_ller'", { 1 } },
        { "NAME LIKE 'mei%'", { 2 } },
        { "NAME LIKE 'O''B%'", { 6 } },
        { "NAME LIKE 'M.%' OR NAME LIKE '(%' OR NAME LIKE 'M[ü]%'", {} },
        { "NAME LIKE '%R'", { 1, 2 } },
        { "NAME LIKE 'M%l%e%'", { 1, 4 } },
        { "NAME LIKE 'Mül%ller'", {} },
        { "NAME LIKE '%%_'", { 1, 2, 4, 6 } },
        { "NAME LIKE ''", { 5 } },
        { "(NAME = '' OR NAME IS NULL ) ", { 3, 5 } },
        { "NAME = null", { 3 } },
        { "NAME <> NULL", { 1, 2, 4, 5, 6 } },
        { "BETRAG >= 10", { 1, 4, 6 } },
        { "( BETRAG > 1,499999 AND BETRAG < 1,500001 )", { 2 } },
        { "BETRAG = 0.25", { 3 } },
        { "BETRAG < -2", { 5 } },
        { "(DATUM >= '01.03.2026' AND DATUM < '02.03.2026')", { 1, 2 } },
        { "DATUM = '01.03.2026'", { 1 } },
        { "(DATUM >= '01.01.2020 00:00:00' and DATUM <= '31.12.2020 00:00:00' ) ", { 3 } },
        { "DATUM = '01.03.2026 12:30:00'", { 2 } },
        { "NAME = 'O''Brien'", { 6 } },
        { "10 <= BETRAG", { 1, 4, 6 } },
        { "ID=1 OR ID=2 AND DELETED=0", { 1 } },
        { "(ID=1 OR ID=2) AND DELETED=-1", { 2 } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(f.select(c.filter), c.ids) << c.filter;
}

TEST(FilterExpression, CaseSensitiveWithoutTheOption)
{
    const Fixture f;
    // The option governs both = and LIKE on values; field names go through fieldIndex, which
    // ignores case either way.
    EXPECT_EQ(f.select("NAME = 'meier'", false), QList<int> {});
    EXPECT_EQ(f.select("NAME = 'MEIER'", false), QList<int> { 2 });
    EXPECT_EQ(f.select("NAME LIKE 'mei%'", false), QList<int> {});
    EXPECT_EQ(f.select("NAME LIKE 'MEI%'", false), QList<int> { 2 });
}

// A long text, such as a protocol kept in a memo, is matched whole however often the pattern's parts recur in it.
TEST(FilterExpression, LikeMatchesALongTextWhole)
{
    Fixture f;
    QString protocol = QStringLiteral("Antrag geprüft, abgelehnt. ");
    // The repeated sentence says "abgelegt", so "abgelehnt" stays unique to the opening while
    // "geprüft" recurs 1000 times.
    for (int i = 0; i < 1000; ++i)
        protocol += QStringLiteral("Eintrag %1: Unterlagen geprüft und abgelegt. ").arg(i);
    f.rows = { { 1, protocol, 0, 0.0, QVariant(), QVariant() } };
    EXPECT_EQ(f.select("NAME LIKE '%geprüft%abgelehnt%'"), QList<int> { 1 });
    // Without a % at either end the pattern must cover the whole text, including the trailing
    // blank; 999 is the number of the last entry.
    EXPECT_EQ(f.select("NAME LIKE 'antrag_gepr%eintrag 999:%ABGELEGT. '"), QList<int> { 1 });
    // No second "abgelehnt" exists, so this must fail, though every later "geprüft" offers a
    // matcher another place to retry from.
    EXPECT_EQ(f.select("NAME LIKE '%abgelehnt%geprüft%abgelehnt%'"), QList<int> {});
}

// "_" stands for one character, as the server's LIKE has it, also for one beyond the BMP (two UTF-16 units).
TEST(FilterExpression, LikeUnderscoreIsOneCharacterBeyondTheBmpToo)
{
    Fixture f;
    f.rows = {
        { 1, QString::fromUtf8("a😀b"), 0, 0.0, QVariant(), QVariant() },
        { 2, QString::fromUtf8("😀"), 0, 0.0, QVariant(), QVariant() },
        { 3, QString::fromUtf8("x𝔄y𝔄"), 0, 0.0, QVariant(), QVariant() },
        { 4, QStringLiteral("ab"), 0, 0.0, QVariant(), QVariant() },
    };
    // Row 2 holds two UTF-16 units but one character, so '_' finds it and '__' finds only "ab". In
    // '_%_y_' the % matches nothing, and the underscores take x and the two characters beyond the
    // BMP.
    const Case cases[] = {
        { "NAME LIKE 'a_b'", { 1 } },
        { "NAME LIKE '_'", { 2 } },
        { "NAME LIKE '__'", { 4 } },
        { "NAME LIKE '%_b'", { 1, 4 } },
        { "NAME LIKE 'X_Y%'", { 3 } },
        { "NAME LIKE '%y_'", { 3 } },
        { "NAME LIKE '_%_y_'", { 3 } },
        { "NAME LIKE '%𝔄_𝔄'", { 3 } },
        { "not(NAME like 'a_b')", { 2, 3, 4 } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(f.select(QString::fromUtf8(c.filter)), c.ids) << c.filter;
}

TEST(FilterExpression, Errors)
{
    const Fixture f;
    for (const char *bad :
        { "NAME = 'O'Brien'", "DELETED = ", "(DELETED = 0", "DELETED 0", "t.NAME = 'x'", "NAME LIKE 5",
            "DELETED IN (0, ", "AND DELETED = 0", "DELETED = 0 DELETED = 1", "#", "ID ! 1", "NAME !", "!" }) {
        try {
            f.select(bad);
            // Reached only if nothing was thrown; without it an accepted bad filter would pass
            // unnoticed.
            ADD_FAILURE() << bad;
        } catch (const EDatabaseError &e) {
            EXPECT_EQ(e.message(), "Illegal filter expression") << bad;
        }
    }
    // Nesting deeper than any filter needs is refused before it can overflow the stack.
    const auto nested = [](int depth) -> QString { return QString(depth, u'(') + "ID = 1" + QString(depth, u')'); };
    // Nests without any parentheses, so a limit that counted only those would miss it.
    const QString manyNots = QString("NOT ").repeated(50000) + "ID = 1";
    for (const QString &deep : QStringList { nested(50000), manyNots, nested(257) }) {
        try {
            f.select(deep);
            // Shortened because the filter can be over 100000 characters long.
            ADD_FAILURE() << deep.left(20).toStdString();
        } catch (const EDatabaseError &e) {
            EXPECT_EQ(e.message(), "Illegal filter expression");
        }
    }
    // Together with the refused depth of 257 this brackets the limit; 256 itself is left open.
    EXPECT_EQ(f.select(nested(255)), QList<int> { 1 });
    EXPECT_THROW(f.select("NOSUCH = 1"), EDatabaseError);
    // A well-formed filter whose value does not fit the field's type raises a different exception
    // from a syntax error, also for a date that is not in the calendar.
    EXPECT_THROW(f.select("DELETED = 'abc'"), EConvertError);
    EXPECT_THROW(f.select("DATUM = '31.02.2026'"), EConvertError);
}

TEST(FilterExpression, LargeIntegersCompareExactly)
{
    Fixture f;
    f.names << "BIG";
    f.types << TFieldType::ftLargeint;
    const qint64 twoTo53 = qint64(1) << 53; // the last whole number a double tells from its neighbour
    // Rows 1 to 3 get 2^53, 2^53 + 1 and 2^53 + 2, the others Null, which is why <> below does not
    // list rows 4 to 6.
    for (int i = 0; i < f.rows.size(); ++i)
        f.rows[i] << (i < 3 ? QVariant(twoTo53 + i) : QVariant());
    // 9007199254740993 is 2^53 + 1, which as a double would round to 2^53 and match row 1 instead
    // of row 2. The last case puts the literal on the left, where it must stay exact as well.
    const Case cases[] = {
        { "BIG = 9007199254740993", { 2 } },
        { "BIG <> 9007199254740993", { 1, 3 } },
        { "BIG > 9007199254740992", { 2, 3 } },
        { "BIG IN (9007199254740994)", { 3 } },
        { "9007199254740993 >= BIG", { 1, 2 } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(f.select(c.filter), c.ids) << c.filter;
}

} // namespace
