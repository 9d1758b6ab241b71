/*
 * Pins down the text helpers with tables of inputs and expected results: emptiness, defaults,
 * copying, character filters, lists, files, searches, whole words and freeing objects. Positions
 * count from 1. The plain and nth searches report a miss as 0, whereas the strPosOutside family
 * answers with the length plus one, so a caller cannot treat the two results alike. Later tables
 * build on rules checked earlier, such as word characters, quotes, brackets and dollar-quoted
 * bodies. The tests share no state except the small conversion function, and those that need files
 * work in their own temporary directory.
 */
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/foundation/qzvTokens.h"

#include "platform/core/Exception.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

namespace {

// Decodes as UTF-8, so one umlaut in a table is one QChar and the expected positions count
// characters, not bytes.
QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

TEST(qzvTextPos, BlankTextsAndKeys)
{
    struct Case {
        const char *text;
        bool emptyText;
        bool emptyID;
    };
    // The two notions of empty overlap without one containing the other. Tabs and line breaks make
    // an empty text but not an empty ID, while a negative number such as "-5", or even " - 3" with
    // blanks around the sign, is an empty ID but not an empty text. "0" is neither.
    const Case cases[] = {
        { "", true, true },
        { "   ", true, true },
        { " \t\r\n", true, false },
        { "\x01 \x1f", true, false },
        { " x ", false, false },
        { "-5", false, true },
        { "-1", false, true },
        { " - 3", false, true },
        { "0", false, false },
        { "12", false, false },
        { " 1 2 ", false, false },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(IsEmptyText(text(c.text)), c.emptyText) << c.text;
        EXPECT_EQ(IsEmptyID(text(c.text)), c.emptyID) << c.text;
    }
    EXPECT_TRUE(IsEmptyMemoText(QStringLiteral("\r\n \r\n")));
    EXPECT_FALSE(IsEmptyMemoText(QStringLiteral("\r\nx")));
}

TEST(qzvTextPos, FlagsAndDefaults)
{
    // The first character alone decides: "1x" is true, and " 1" is false because nothing is
    // trimmed.
    EXPECT_TRUE(StrToBool01(QStringLiteral("1x")));
    EXPECT_FALSE(StrToBool01(QStringLiteral(" 1")));
    EXPECT_FALSE(StrToBool01(QString()));
    EXPECT_EQ(BoolToStr01(true), QStringLiteral("1"));
    EXPECT_EQ(BoolToStr01(false), QStringLiteral("0"));
    EXPECT_TRUE(IntToBool(-3));
    EXPECT_FALSE(IntToBool(0));
    EXPECT_EQ(BoolToInt(true), 1);
    EXPECT_EQ(IifStr(false, QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("b"));
    EXPECT_EQ(IifInt(true, 1, 2), 1);
    EXPECT_EQ(strIfEmpty(QStringLiteral(" \t"), QStringLiteral("d")), QStringLiteral("d"));
    // A text with content comes back as it is, leading blank included.
    EXPECT_EQ(strNvl(QStringLiteral(" x"), QStringLiteral("d")), QStringLiteral(" x"));
    // The variable itself is overwritten as well as returned, hence the second check on value.
    QString value = QStringLiteral("  ");
    EXPECT_EQ(DefaultIfEmpty(value, QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(value, QStringLiteral("d"));
    EXPECT_EQ(IntIfZero(0, 7), 7);
    EXPECT_EQ(IntIfZero(3, 7), 3);
}

TEST(qzvTextPos, CopyAndPlainPosition)
{
    EXPECT_EQ(strCopy(QStringLiteral("abcdef"), 2, 3), QStringLiteral("bcd"));
    // A start of 0 acts like 1 and does not shorten the count, so two characters still come back.
    EXPECT_EQ(strCopy(QStringLiteral("abcdef"), 0, 2), QStringLiteral("ab"));
    // A count beyond the end is cut: from position 5 of six characters only "ef" is left.
    EXPECT_EQ(strCopy(QStringLiteral("abcdef"), 5, 9), QStringLiteral("ef"));
    EXPECT_EQ(strCopy(QStringLiteral("abcdef"), 9, 2), QString());
    EXPECT_EQ(strCopy(QStringLiteral("abcdef"), 2, -1), QString());
    // Case matters here. A search that ignored it would already stop at "bc" on position 2 instead
    // of 5.
    EXPECT_EQ(strPosSub(QStringLiteral("abcABC"), QStringLiteral("BC")), 5);
    EXPECT_EQ(strPosSub(QStringLiteral("abc"), QStringLiteral("x")), 0);
    EXPECT_EQ(strPosSub(QStringLiteral("abc"), QString()), 0);
}

TEST(qzvTextPos, CharacterFilters)
{
    // Nine characters: a, tab, ä, €, CR, LF, ß, é and ~. The second argument replaces each
    // rejected character by one blank instead of dropping it.
    const QString mixed = text("a\tä€\r\nßé~");
    // Line breaks, ä and ß pass this filter, while the tab, € and é do not.
    EXPECT_EQ(strValidChars(mixed, false), text("aä\r\nß~"));
    EXPECT_EQ(strValidChars(mixed, true), text("a ä \r\nß ~"));
    EXPECT_EQ(strPrintableOnly(mixed, false), text("a~"));
    // Seven characters stand between a and ~, line breaks included, so seven blanks appear.
    EXPECT_EQ(strPrintableOnly(mixed, true), text("a       ~"));
}

TEST(qzvTextPos, ListHelpers)
{
    // The cases below all add to this one list, so their order matters: "abc" is refused first as
    // a duplicate of "Abc", then added when duplicates are allowed.
    QStringList list { "Abc" };
    struct Case {
        const char *text;
        bool allowEmpty;
        bool allowDup;
        bool added;
    };
    const Case cases[] = {
        { "abc", false, false, false },
        { "abc", false, true, true },
        { " ", false, false, false },
        { " ", true, false, true },
        { "x", false, false, true },
    };
    for (const Case &c : cases)
        EXPECT_EQ(StringsAddUnique(&list, text(c.text), c.allowEmpty, c.allowDup), c.added) << c.text;
    EXPECT_EQ(list, (QStringList { "Abc", "abc", " ", "x" }));
    EXPECT_FALSE(StringsAddUnique(nullptr, QStringLiteral("x"), true, true));
    EXPECT_TRUE(StringsContains(&list, QStringLiteral("X")));
    EXPECT_FALSE(StringsContains(&list, QStringLiteral("y")));
    EXPECT_FALSE(StringsContains(nullptr, QStringLiteral("x")));

    // Entries are compared without their surrounding blanks and without regard to case, so "B"
    // meets " b ".
    EXPECT_TRUE(strInList(QStringLiteral("B"), QStringLiteral("a; b ;c")));
    EXPECT_FALSE(strInList(QStringLiteral("d"), QStringLiteral("a;b;c")));
    EXPECT_FALSE(strInList(QStringLiteral("a"), QString()));

    struct CmpCase {
        const char *value;
        const char *list;
        const char *op;
        bool result;
    };
    // One matching entry is enough. For "5" against "3;7", >= holds through 3 and <= through 7,
    // but = holds for neither. An empty operator means equality. In the last case "B" only reaches
    // "a" because case is ignored; by character code 66 lies below 97.
    const CmpCase cmps[] = {
        { "5", "3;7", ">=", true },
        { "5", "3;7", "<=", true },
        { "5", "3;7", "=", false },
        { "2", "3;7", ">=", false },
        { "8", "3;7", "<=", false },
        { "b", " A ; B ", "=", true },
        { "b", " A ; B ", "", true },
        { "B", "a", ">=", true },
    };
    for (const CmpCase &c : cmps)
        EXPECT_EQ(strInListCmp(text(c.value), text(c.list), text(c.op)), c.result) << c.value << c.op << c.list;
}

TEST(qzvTextPos, ReadTextByByteOrderMark)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        QByteArray bytes;
        const char *text;
        bool result;
    };
    // The explicit length 6 is needed because the UTF-16 bytes contain zeros, at which a
    // QByteArray built from a plain literal would end. Without a mark the bytes are taken as
    // Windows-1252, so 0x80 becomes €. A file holding nothing but the mark counts as empty and
    // gives false.
    const Case cases[] = {
        { QByteArray("\xEF\xBB\xBF\xC3\xA4x"), "äx", true },
        { QByteArray("\xFF\xFE\xE4\x00x\x00", 6), "äx", true },
        { QByteArray("\xFE\xFF\x00\xE4\x00x", 6), "äx", true },
        { QByteArray("\xE4\x80x"), "ä€x", true },
        { QByteArray("\xEF\xBB\xBF"), "", false },
        { QByteArray(), "", false },
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString fileName = dir.filePath(QStringLiteral("f%1.txt").arg(++n));
        writeFile(fileName, c.bytes);
        // Starting from "old" shows that the variable is overwritten even when the result is
        // false.
        QString read = QStringLiteral("old");
        EXPECT_EQ(FileReadText(fileName, read), c.result) << n;
        EXPECT_EQ(read, text(c.text)) << n;
        EXPECT_EQ(FileToStr(fileName), text(c.text)) << n;
    }
    QString read = QStringLiteral("old");
    // A missing file is an ordinary false with the variable cleared, but a path that exists and
    // cannot be read as a file, here the directory, throws.
    EXPECT_FALSE(FileReadText(dir.filePath(QStringLiteral("missing.txt")), read));
    EXPECT_EQ(read, QString());
    EXPECT_THROW(FileReadText(dir.path(), read), EovkException);
}

TEST(qzvTextPos, AppendLineInAnsi)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fileName = dir.filePath(QStringLiteral("log.txt"));
    // The first call creates the file, and each call ends its line with CR LF.
    FileAppendLine(fileName, QStringLiteral("erste"));
    EXPECT_EQ(readFile(fileName), QByteArray("erste\r\n"));
    FileAppendLine(fileName, text("ä€Ω"));
    // ä and € have one byte each in Windows-1252. Ω has none and becomes a question mark, so
    // appending can lose characters.
    EXPECT_EQ(readFile(fileName), QByteArray("erste\r\n\xE4\x80?\r\n"));
    EXPECT_THROW(FileAppendLine(dir.filePath(QStringLiteral("no/such/dir.txt")), QStringLiteral("x")), EovkException);
}

TEST(qzvTextPos, OccurrencesIgnoringCase)
{
    struct Case {
        const char *text;
        const char *sub;
        int n;
        int pos;
    };
    // A negative count runs from the end: in "abcABCabc" the hits lie at 1, 4 and 7, so -1 gives 7
    // and -3 gives 1. A count of 0 acts like 1. Hits may overlap, which is why the second "aa" in
    // "aaa" is at 2.
    const Case cases[] = {
        { "abcABCabc", "abc", 1, 1 },
        { "abcABCabc", "abc", 2, 4 },
        { "abcABCabc", "abc", 0, 1 },
        { "abcABCabc", "abc", -1, 7 },
        { "abcABCabc", "abc", -3, 1 },
        { "abcABCabc", "abc", 4, 0 },
        { "abcABCabc", "abc", -4, 0 },
        { "aaa", "aa", 2, 2 },
        { "aaa", "aa", -1, 2 },
        { "abc", "", 1, 0 },
        // Counts beyond every occurrence, also the one whose absolute value does not fit an int.
        { "abc", "abc", INT_MIN, 0 },
        { "abc", "abc", INT_MIN + 1, 0 },
        { "abc", "abc", INT_MAX, 0 },
        { "", "a", INT_MIN, 0 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(strPosNth(text(c.text), text(c.sub), c.n), c.pos) << c.text << " " << c.n;
    // Overlapping hits count as well: "aa" starts at 1, 2 and 3 of "aaaa".
    EXPECT_EQ(strCount(QStringLiteral("aaaa"), QStringLiteral("aa")), 3);
    EXPECT_EQ(strCount(QStringLiteral("AbaB"), QStringLiteral("ab")), 2);
    EXPECT_EQ(strCount(QStringLiteral("ab"), QString()), 0);
    // The text sought comes first and the text searched second.
    EXPECT_TRUE(strInText(QStringLiteral("SEL"), QStringLiteral("select")));
    EXPECT_FALSE(strInText(QString(), QStringLiteral("select")));
}

TEST(qzvTextPos, SearchesOutsideBracketsAndQuotes)
{
    using Search = int (*)(const QString &, const QString &);
    struct Case {
        Search search;
        const char *text;
        const char *sub;
        int pos;
    };
    // A miss gives the length plus one: "'x,y'" has five characters and its only comma is quoted,
    // so the result is 6. The empty text gives 0 instead. An unclosed bracket hides everything
    // after it, and a doubled quote does not end its literal. strPosOutsideBrackets pays no heed
    // to quotes, so it finds the comma inside "'a,b'" at 3.
    const Case cases[] = {
        { strPosOutsideQuotes, "a,'b,c',d", ",", 2 },
        { strPosOutsideQuotes, "'b,c',d", ",", 6 },
        { strPosOutsideQuotes, "'x,y'", ",", 6 },
        { strPosOutsideQuotes, "'it''s, ok', x", ",", 12 },
        { strPosOutsideQuotes, "f(a,b)", ",", 4 },
        { strPosOutside, "f(a,b),c", ",", 7 },
        { strPosOutside, "'(',x", ",", 6 },
        { strPosOutside, "a AND b", "and", 3 },
        { strPosOutside, "x(,),", ",", 5 },
        { strPosOutside, "a,,", ",", 2 },
        { strPosOutside, "", ",", 0 },
        { strPosOutsideBrackets, "f(a, b", ", ", 7 },
        { strPosOutsideBrackets, "'a,b'", ",", 3 },
        { strPosOutsideBrackets, "(a,b),c", ",", 6 },
        // Dollar-quoted bodies are passed over like literals.
        { strPosOutside, "do $$ begin f(a, b); end $$, y", ",", 28 },
        { strPosOutsideQuotes, "$body$ it's ; $body$ ; x", ";", 22 },
        { strPosOutsideQuotes, "$a$ ; $b$ ; $a$ ; x", ";", 17 },
        { strPosOutsideQuotes, "'$$', x", ",", 5 },
        { strPosOutsideQuotes, "$$ a, b", ",", 8 },
        // Neither a parameter nor a name with dollar signs opens a body.
        { strPosOutside, "f($1,$2),x", ",", 9 },
        { strPosOutsideQuotes, "v$x$y, 1", ",", 6 },
        // A hit that runs into the appended copy is that copy: not found.
        { strPosOutside, "xa", "aa", 3 },
        { strPosOutsideQuotes, "ab", "bB", 3 },
        { strPosOutsideBrackets, "(a)a", "aa", 5 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.search(text(c.text), text(c.sub)), c.pos) << c.text << " / " << c.sub;
}

TEST(qzvTextPos, CharacterOutsideBracketsAndQuotes)
{
    struct Case {
        const char *chars;
        const char *text;
        bool ignoreQuotedBrackets;
        int pos;
    };
    // Any one of the given characters is a hit, case ignored, and a miss is 0 here. With the flag
    // off, the bracket in "'(' ,x" opens a level that never closes and hides the comma; with it
    // on, the comma is found at 5. A closing bracket without an opening one changes nothing, so
    // "a),b" still gives 3. An unclosed quote hides the rest.
    const Case cases[] = {
        { ",", "a(b,c),d", false, 7 },
        { ",;", "'a;b'x;y", false, 7 },
        { ",", "'(' ,x", true, 5 },
        { ",", "'(' ,x", false, 0 },
        { ",", "'it''s,x',y", false, 10 },
        { ",", "a'", false, 0 },
        { ",", "'a,b", false, 0 },
        { "X", "(x)ax", false, 5 },
        { ",", "a),b", false, 3 },
        { ";", "do $$ a; b $$; c", false, 14 },
        { ";", "$f$ ' ; $f$;", false, 12 },
        { "'(", "'(x'", false, 0 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(strPosCharOutside(text(c.chars), text(c.text), c.ignoreQuotedBrackets), c.pos) << c.text;
}

TEST(qzvTextPos, WholeWords)
{
    using Search = int (*)(const QString &, const QString &);
    struct Case {
        Search search;
        const char *word;
        const char *text;
        int pos;
    };
    // The three searches differ in what they skip. strPosWord looks everywhere,
    // strPosWordOutsideQuotes passes over literals, and strPosWordEx also passes over brackets and
    // names qualified by a dot, so "vis_s0401.id" contains no "id" for it. As hyphen, underscore
    // and dollar sign belong to words, "x-y x_z x$ x" has its first whole x at 12.
    const Case cases[] = {
        { strPosWordEx, "from", "select x from y", 10 },
        { strPosWordEx, "FROM", "select xfrom, y From z", 17 },
        { strPosWordEx, "select", "x in (select 1) or 'select'", 0 },
        { strPosWordEx, "from", "select 1 from", 10 },
        { strPosWordEx, "id", "select vis_s0401.id from t", 0 },
        { strPosWordOutsideQuotes, "id", "select vis_s0401.id from t", 18 },
        { strPosWord, "id", "select vis_s0401.id from t", 18 },
        { strPosWord, "id", "a|id|b", 3 },
        { strPosWordOutsideQuotes, "a", "x ' a ' a", 9 },
        { strPosWord, "a", "x ' a ' a", 5 },
        { strPosWordEx, "and", "a\r\nand(b)", 4 },
        { strPosWordEx, "x", "x-y x_z x$ x", 12 },
        // A word of one character at the very end is found too.
        { strPosWord, "t", "select * from t", 15 },
        { strPosWordEx, "t", "t", 1 },
        { strPosWordEx, "select", "do $$ begin select 1; end $$", 0 },
        { strPosWordEx, "from", "do $$ select 1 from x $$ from y", 26 },
        { strPosWordEx, "", "a", 0 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.search(text(c.word), text(c.text)), c.pos) << c.word << " in " << c.text;
}

TEST(qzvTextPos, WordCharactersAndWordAtLineColumn)
{
    for (const QChar ch : text("AZaz09_$-ÄÖÜßäöü"))
        EXPECT_TRUE(IsWordChar(ch)) << int(ch.unicode());
    // é is a letter, yet not a word character here: of the accented letters tried, only the German
    // ones count.
    for (const QChar ch : text(" .,;()'é€\t"))
        EXPECT_FALSE(IsWordChar(ch)) << int(ch.unicode());
    // Counts the run of word characters from a position: "ab-c" gives 4 from 1, the blank at 5
    // gives 0, and so does a position past the end.
    EXPECT_EQ(strCountWordChars(QStringLiteral("ab-c d"), 1), 4);
    EXPECT_EQ(strCountWordChars(QStringLiteral("ab-c d"), 5), 0);
    EXPECT_EQ(strCountWordChars(QStringLiteral("ab-c d"), 6), 1);
    EXPECT_EQ(strCountWordChars(QStringLiteral("ab-c d"), 9), 0);

    struct Case {
        const char *text;
        const char *lineCol;
        const char *word;
    };
    // The second value is line and column, both from 1. CR LF, a single LF and a single CR each
    // end one line. Any column inside the word will do: in "select abc from t" column 9 is the b
    // of "abc". A blank, a column past the end, a zero or a missing value gives an empty word.
    const Case cases[] = {
        { "select abc from t", "1;9", "abc" },
        { "select abc from t", "1;7", "" },
        { "select abc from t", "1;1", "select" },
        { "select abc from t", "1;17", "t" },
        { "x\r\ny_z(1)", "2;2", "y_z" },
        { "a\nfoo bar", "2;6", "bar" },
        { "a\rb", "2;1", "b" },
        { "x", "2;1", "" },
        { "x", "1;0", "" },
        { "x", "1;2", "" },
        { "x", "", "" },
        { "x", "0;1", "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(strWordAtLineCol(text(c.text), text(c.lineCol)), text(c.word)) << c.text << " @ " << c.lineCol;
}

TEST(qzvTextPos, FreeingClearsTheVariable)
{
    auto *object = new QObject;
    bool destroyed = false;
    // QObject emits this signal from its destructor, so the flag proves that the object was
    // deleted and not only that the pointer was cleared.
    QObject::connect(object, &QObject::destroyed, [&] { destroyed = true; });
    FreeObj(object);
    EXPECT_EQ(object, nullptr);
    EXPECT_TRUE(destroyed);
    // The pointer is null by now, so a second call must do nothing.
    FreeObj(object);
    FreeComponent(nullptr);
}
