/*
 * Checks entries of the form key=value, kept either in one text with a separator or in a
 * QStringList. Setters change the text or list in place and return the zero-based position of the
 * entry; getters compare keys without case and return the caller's default for a missing key. A
 * merge carries values from one text into another and returns a count. The text and list getters
 * treat blank values differently, which the tests keep apart.
 */
#include "lib/foundation/KeyValueText.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

const QString CRLF = QStringLiteral("\r\n");

} // namespace

TEST(KeyValueText, KeyValueSet)
{
    struct Case {
        const char *name;
        QString text;
        // The caller's spelling replaces the stored one: setting "a" turns "A=1" into "a=5". A key
        // that starts with ';' is appended as a line of its own, without '=' and value.
        QString key;
        QString value;
        // With CR LF, lines ended by a lone LF or CR are recognised as well, and the result is
        // rewritten with CR LF after each line. With ";" the items are trimmed and no separator
        // follows the last one.
        QString sep;
        QString expected;
        // Position of the entry written. When several lines match, all are changed and the last
        // one counts: "A=1", "x", "A=2" gives 2.
        int index;
    };
    const Case cases[] = {
        { "empty text, CR LF", "", "A", "1", CRLF, "A=1\r\n", 0 },
        { "empty text, semicolon", "", "A", "1", ";", "A=1", 0 },
        { "replace keeps the caller's key", "A=1\r\nB=2\r\n", "a", "5", CRLF, "a=5\r\nB=2\r\n", 0 },
        { "key compared trimmed", " b = 2\r\n", "B ", "3", CRLF, "B =3\r\n", 0 },
        { "every match replaced", "A=1\r\nx\r\nA=2", "A", "9", CRLF, "A=9\r\nx\r\nA=9\r\n", 2 },
        { "appended", "A=1", "B", "2", CRLF, "A=1\r\nB=2\r\n", 1 },
        { "comment key appended alone", "A=1\r\n", ";note", "x", CRLF, "A=1\r\n;note\r\n", 1 },
        { "lines at LF and CR", "A=1\nB=2\rC=3", "B", "7", CRLF, "A=1\r\nB=7\r\nC=3\r\n", 1 },
        { "other separator trims items", "a=1; b=2", "b", "3", ";", "a=1;b=3", 1 },
        { "system upper case of the key", "straße=1", "STRAßE", "2", CRLF, "STRAßE=2\r\n", 0 },
        { "value holds =", "", "k", "a=b", CRLF, "k=a=b\r\n", 0 },
    };
    for (const Case &c : cases) {
        QString text = c.text;
        EXPECT_EQ(KeyValueSet(text, c.key, c.value, c.sep), c.index) << c.name;
        EXPECT_EQ(text, c.expected) << c.name;
    }

    QString typed;
    EXPECT_EQ(KeyValueSetBool(typed, QStringLiteral("On"), true), 0);
    EXPECT_EQ(KeyValueSetInt(typed, QStringLiteral("N"), -12), 1);
    // Finds the "On" set before, so the position is 0 again, and the key takes the new spelling
    // "on".
    EXPECT_EQ(KeyValueSetBool(typed, QStringLiteral("on"), false), 0);
    EXPECT_EQ(typed, QStringLiteral("on=0\r\nN=-12\r\n"));
}

TEST(KeyValueText, KeyValueGet)
{
    // "MY KEY" and "mykey" are the same key once blanks and case are ignored; the first line wins,
    // so the lookup gives 5 and not 6.
    const QString text = QStringLiteral("A = 1\r\nMY KEY = 5 \r\nmykey=6\r\nEmpty=\r\nFlag=1abc\r\nNum=12x\r\n");
    struct Case {
        const char *name;
        QString text;
        QString key;
        // Returned trimmed, and just when the key is missing: a key with an empty value gives an
        // empty text, not the default.
        QString defaultValue;
        QString sep;
        QString expected;
    };
    const Case cases[] = {
        { "trimmed value", text, "a", "d", CRLF, "1" },
        { "blanks of key and line ignored, first line wins", text, "my key", "d", CRLF, "5" },
        { "missing key", text, "nokey", " d ", CRLF, "d" },
        { "blank value", text, "empty", "d", CRLF, "" },
        { "lines ended by LF", "a=1\nb=2\n", "B", "", CRLF, "2" },
        { "other separator", "a=1; b = 2", "B", "", ";", "2" },
        { "key is a prefix only", "ab=1", "a", "d", CRLF, "d" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(KeyValueGet(c.text, c.key, c.defaultValue, c.sep), c.expected) << c.name;

    // A value starting with '1' reads as true, so "1abc" and "12x" do, but "5" does not. An empty
    // value is false even though the default is true.
    EXPECT_TRUE(KeyValueGetBool(text, QStringLiteral("flag"), false));
    EXPECT_FALSE(KeyValueGetBool(text, QStringLiteral("empty"), true));
    EXPECT_TRUE(KeyValueGetBool(text, QStringLiteral("missing"), true));
    EXPECT_TRUE(KeyValueGetBool(text, QStringLiteral("num"), false));
    EXPECT_FALSE(KeyValueGetBool(text, QStringLiteral("my key"), true));
    // The leading digits count: "12x" gives 12. An empty value gives 0, and the default 3 is used
    // for the missing key alone.
    EXPECT_EQ(KeyValueGetInt(text, QStringLiteral("num"), 3), 12);
    EXPECT_EQ(KeyValueGetInt(text, QStringLiteral("empty"), 3), 0);
    EXPECT_EQ(KeyValueGetInt(text, QStringLiteral("missing"), 3), 3);
}

TEST(KeyValueText, StringsValues)
{
    const QStringList list { QStringLiteral("MYKEY = 5"), QStringLiteral("mykey=6"), QStringLiteral("blank ="),
        QStringLiteral("flag:1"), QStringLiteral("bad=x") };
    EXPECT_EQ(StringsGetValue(list, QStringLiteral("my key")), QStringLiteral("5"));
    EXPECT_EQ(StringsGetValue(list, QStringLiteral("flag"), QStringLiteral("d"), u':'), QStringLiteral("1"));
    // With the default separator '=' the line "flag:1" has no such key.
    EXPECT_EQ(StringsGetValue(list, QStringLiteral("flag"), QStringLiteral("d")), QStringLiteral("d"));
    // Unlike the text getters above, the list getters fall back to the default for a blank value:
    // true here and 7 below, where a text would give false and 0. A value that is there but
    // unreadable, like "x", still gives false and 0.
    EXPECT_TRUE(StringsGetBool(list, QStringLiteral("blank"), true));
    EXPECT_FALSE(StringsGetBool(list, QStringLiteral("bad"), true));
    EXPECT_EQ(StringsGetInt(list, QStringLiteral("blank"), 7), 7);
    EXPECT_EQ(StringsGetInt(list, QStringLiteral("bad"), 7), 0);
    EXPECT_EQ(StringsGetInt(list, QStringLiteral("mykey"), 7), 5);

    QStringList target { QStringLiteral("a=1"), QStringLiteral("b=2") };
    EXPECT_EQ(StringsSetValue(target, QStringLiteral("B"), QStringLiteral("3")), 1);
    // No line has the key, so it is appended and its new position returned.
    EXPECT_EQ(StringsSetValue(target, QStringLiteral("c"), QStringLiteral("4")), 2);
    EXPECT_EQ(target, QStringList({ "a=1", "B=3", "c=4" }));
}

TEST(KeyValueText, KeyValuesMerge)
{
    QString target = QStringLiteral("a=1\r\nb=2\r\n-- note\r\n");
    // With false, keys unknown to the target are not added, so c is dropped. The empty a= does not
    // overwrite a=1, which leaves one change, to b.
    EXPECT_EQ(KeyValuesMerge(target, QStringLiteral("b=9\r\nc=3\r\na=\r\n"), false), 1);
    EXPECT_EQ(target, QStringLiteral("a=1\r\nb=9\r\n-- note\r\n"));

    QString added = QStringLiteral("x=1\r\n");
    // With true, the unknown k is added. Its value runs from the first '=' to the " -- " comment,
    // giving "a=b"; the empty z and the line that is just a comment add nothing, so the count is
    // 1.
    EXPECT_EQ(KeyValuesMerge(added, QStringLiteral("k=a=b -- comment\r\nz=\r\n-- only a comment\r\n"), true), 1);
    EXPECT_EQ(KeyValueGet(added, QStringLiteral("k")), QStringLiteral("a=b"));
    EXPECT_EQ(KeyValueGet(added, QStringLiteral("z"), QStringLiteral("none")), QStringLiteral("none"));

    QString untouched = QStringLiteral("a=1\r\n");
    EXPECT_EQ(KeyValuesMerge(untouched, QStringLiteral("b=2"), false), 0);
    EXPECT_EQ(untouched, QStringLiteral("a=1\r\n"));
}

// --- Fills and numbers ----------------------------------------------------------------------------------------------
