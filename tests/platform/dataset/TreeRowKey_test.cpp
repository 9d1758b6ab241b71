// Tree keys are the same exactly where their texts are: numbers held as numbers find number texts and the other
// way round, while texts that only read as the same number ("05", "-0") stay apart.
#include "platform/dataset/TreeRowKey.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The keys of every kind the data sets hand, with texts that read as numbers and some that only nearly do.
const QList<QVariant> &keyValues()
{
    static const QList<QVariant> values { 5, qlonglong(5), QStringLiteral("5"), 5.0, QStringLiteral("05"),
        QStringLiteral(" 5"), QStringLiteral("+5"), 0, QStringLiteral("0"), QStringLiteral("-0"), 0.0, -0.0, -7,
        QStringLiteral("-7"), short(-3), QStringLiteral("-3"), 5U, qlonglong(999999999999999999),
        QStringLiteral("999999999999999999"), qlonglong(-999999999999999999), QStringLiteral("-999999999999999999"),
        qlonglong(1000000000000000000), QStringLiteral("1000000000000000000"), std::numeric_limits<qlonglong>::min(),
        QString::number(std::numeric_limits<qlonglong>::min()), std::numeric_limits<qulonglong>::max(),
        QString::number(std::numeric_limits<qulonglong>::max()), 2.5, QStringLiteral("2.5"), 1e20,
        QStringLiteral("1e+20"), true, QStringLiteral("true"), QStringLiteral("abc"), QStringLiteral("ABC"),
        QStringLiteral(""), QString(), QVariant() };
    return values;
}

QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// The first row whose key has the value's text; -1 for none.
int firstRowOfText(const QList<QVariant> &values, const QVariant &value)
{
    for (int row = 0; row < values.size() && !textOf(value).isNull(); ++row)
        if (textOf(values.at(row)) == textOf(value))
            return row;
    return -1;
}

} // namespace

TEST(TreeRowKeyTest, KeysAreTheSameWhereTheirTextsAre)
{
    for (const QVariant &a : keyValues()) {
        const TreeRowKey keyA = TreeRowKey::of(a);
        EXPECT_EQ(keyA.isValid(), !textOf(a).isNull()) << ::testing::PrintToString(a);
        for (const QVariant &b : keyValues()) {
            if (textOf(a).isNull() || textOf(b).isNull())
                continue;
            EXPECT_EQ(keyA == TreeRowKey::of(b), textOf(a) == textOf(b))
                << ::testing::PrintToString(a) << " and " << ::testing::PrintToString(b);
        }
    }
}

TEST(TreeRowKeyTest, TheRowsOfKeysAreTheFirstRowsOfTheirTexts)
{
    // Running keys as a table holds them (with repeats and number texts among them), and keys far apart.
    QList<QVariant> running;
    for (int key = 1; key <= 300; ++key)
        running << (key % 7 == 0 ? QVariant(QString::number(key)) : QVariant(key % 50 == 0 ? key / 2 : key));
    running << QStringLiteral("abc") << QVariant() << -1;
    QList<QVariant> apart = keyValues();
    for (int key = 1; key <= 300; ++key)
        apart << qlonglong(key) * 1000000007LL;
    const QList<QVariant> looked = QList<QVariant>(running) << 0 << 301 << 1000000007 << QStringLiteral("x");
    for (const QList<QVariant> *values : { &running, &apart }) {
        TreeKeyRows rows;
        rows.build(int(values->size()), [&](int row) { return TreeRowKey::of(values->at(row)); });
        for (const QList<QVariant> *keys : { values, &looked })
            for (const QVariant &value : *keys)
                EXPECT_EQ(rows.rowOf(TreeRowKey::of(value)), firstRowOfText(*values, value))
                    << ::testing::PrintToString(value);
        EXPECT_TRUE(rows.hasRepeatedKeys());
        rows.clear();
        EXPECT_EQ(rows.rowOf(TreeRowKey::of(1)), -1);
    }
}

TEST(TreeRowKeyTest, KeysOfOneTextInTwoRowsAreRepeatedOnes)
{
    struct Case {
        const char *name;
        QList<QVariant> keys;
        bool repeated;
    };
    const QList<Case> cases {
        { "running numbers", { 1, 2, 3, QVariant(), QVariant() }, false },
        { "numbers apart", { 1, qlonglong(1) << 40, -(qlonglong(1) << 40) }, false },
        { "texts", { QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("05"), 5 }, false },
        { "a running number twice", { 1, 2, 3, 2 }, true },
        { "a number apart twice", { 1, qlonglong(1) << 40, qlonglong(1) << 40 }, true },
        { "a number and its text", { 7, QStringLiteral("7") }, true },
        { "a text twice", { QStringLiteral("a"), QStringLiteral("a") }, true },
    };
    for (const Case &c : cases) {
        TreeKeyRows rows;
        rows.build(int(c.keys.size()), [&](int row) { return TreeRowKey::of(c.keys.at(row)); });
        EXPECT_EQ(rows.hasRepeatedKeys(), c.repeated) << c.name;
    }
}
