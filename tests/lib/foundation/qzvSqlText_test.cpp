/*
 * Pins down by example tables how search patterns, SQL texts, registry paths and lists are read
 * and rewritten. The stripping tests go through stripped(), which also checks that the text is
 * changed in place. SqlSegments shows the division into code, literals, hints and comments that
 * decides what may be removed. The registry tests share a fixture that points the configuration
 * directory at a temporary one and writes each hive there as an ini file, so the user's own
 * settings are not read.
 */
#include "lib/foundation/qzvSqlText.h"
#include "lib/foundation/qzvStrings.h"

#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Strips a copy and checks that the argument and the returned text agree. With the defaults block
// comments and comments at line ends go, and hints stay.
QString stripped(const QString &sql, bool stripBlock = true, bool keepLineEnds = false, bool removeHints = false)
{
    QString text = sql;
    const QString result = SQLStripCommentsEx(text, stripBlock, keepLineEnds, removeHints);
    EXPECT_EQ(text, result);
    return result;
}

} // namespace

// --- Compare modes -----------------------------------------------------------------------------------------------

TEST(qzvSqlText, SearchPatternsGiveCompareModes)
{
    // A wildcard at the front frees the start of the text, a dot at the end fixes its end. So
    // "*abc." must end with abc, "abc." must equal it, plain "abc" must start the text and "*abc"
    // may stand anywhere in it. Two dots stand for one real dot, so "abc.." searches for texts
    // starting with "abc.". A wildcard in the middle stays in the pattern.
    const struct {
        const char *pattern;
        const char *bare;
        TovkCompareMode mode;
    } cases[] = {
        { "*abc", "abc", bcm_instr },
        { "*abc.", "abc", bcm_Wildleft },
        { "abc", "abc", bcm_Wildright },
        { "abc.", "abc", bcm_exact },
        { "abc..", "abc.", bcm_Wildright },
        { "%abc%", "abc", bcm_instr },
        { "#abc*.", "abc", bcm_Wildleft },
        { "?abc", "abc", bcm_instr },
        { "abc*", "abc", bcm_Wildright },
        { "a?c", "a?c", bcm_Wildright },
        { "", "", bcm_Wildright },
        { "*", "", bcm_instr },
    };
    for (const auto &c : cases) {
        QString pattern = QLatin1String(c.pattern);
        TovkCompareMode mode = bcm_exact;
        EXPECT_EQ(ParseSearchPattern(pattern, mode, false), QLatin1String(c.bare)) << c.pattern;
        // The pattern is also an output: its markers are taken off in place.
        EXPECT_EQ(pattern, QLatin1String(c.bare)) << c.pattern;
        EXPECT_EQ(mode, c.mode) << c.pattern;
    }
    QString pattern = QStringLiteral("*MÜLLER");
    TovkCompareMode mode = bcm_exact;
    // With the last argument set the pattern comes back in lower case, umlauts included.
    EXPECT_EQ(ParseSearchPattern(pattern, mode, true), QStringLiteral("müller"));
}

TEST(qzvSqlText, PatternsMatchTexts)
{
    const struct {
        const char *pattern;
        const char *text;
        // bcm_Wildleft asks whether the text ends with the pattern, bcm_Wildright whether it
        // starts with it, bcm_instr whether it contains it. "xyz" against "ab" covers a pattern
        // longer than its text, where the starting position for an end match would be negative.
        TovkCompareMode mode;
        bool ignoreCase;
        bool matches;
    } cases[] = {
        { "a?c", "abc", bcm_exact, false, true },
        { "a?c", "axc", bcm_exact, false, true },
        { "a?c", "abd", bcm_exact, false, false },
        { "abc", "ABC", bcm_exact, true, true },
        { "abc", "ABC", bcm_exact, false, false },
        { "ller", "Müller", bcm_Wildleft, false, true },
        { "mül", "Müller", bcm_Wildright, true, true },
        { "ll", "Müller", bcm_instr, false, true },
        { "mül", "Müller", bcm_Wildleft, true, false },
        { "xyz", "ab", bcm_Wildleft, false, false },
        // "?" stands for one character, one beyond the BMP (two UTF-16 units) too.
        { "?田", "𠀋田", bcm_exact, false, true },
        { "a?c", "A𠀋C", bcm_exact, true, true },
        { "a?c", "a𠀋xc", bcm_exact, false, false },
        { "𠀋?c", "𠀋xc", bcm_exact, false, true },
        { "?b", "𠀋bc", bcm_Wildright, false, true },
    };
    for (const auto &c : cases)
        EXPECT_EQ(MatchSearchPattern(QString::fromUtf8(c.pattern), QString::fromUtf8(c.text), c.mode, c.ignoreCase),
            c.matches)
            << c.pattern << " / " << c.text;

    // The last argument chooses between the start of the text and any place in it; case is ignored
    // either way.
    EXPECT_TRUE(strStartsOrContains(QStringLiteral("mü"), QStringLiteral("Müller"), false));
    EXPECT_FALSE(strStartsOrContains(QStringLiteral("ller"), QStringLiteral("Müller"), false));
    EXPECT_TRUE(strStartsOrContains(QStringLiteral("LLER"), QStringLiteral("Müller"), true));

    // A 9 in the mask stands for one digit and the dot for itself, so the comma and the missing
    // digit further down fail.
    EXPECT_TRUE(MatchesNumberMask(QStringLiteral("99.99"), QStringLiteral("12.34")));
    // Blanks are ignored on both sides: this compares "99.9" with "12.3".
    EXPECT_TRUE(MatchesNumberMask(QStringLiteral("99 . 9"), QStringLiteral("1 2.3")));
    EXPECT_FALSE(MatchesNumberMask(QStringLiteral("99.99"), QStringLiteral("12,34")));
    EXPECT_FALSE(MatchesNumberMask(QStringLiteral("99.99"), QStringLiteral("1.34")));
    // A letter in the mask does not match even the same letter in the text.
    EXPECT_FALSE(MatchesNumberMask(QStringLiteral("9a"), QStringLiteral("1a")));
}

// --- Comment stripping -------------------------------------------------------------------------------------------

TEST(qzvSqlText, StripperRemovesCommentsAndKeepsHints)
{
    const struct {
        const char *sql;
        // A non-empty result ends in exactly one added or converted CR LF, whether or not the
        // input had a line end. The blank before a removed comment stays, so "from t -- weg" gives
        // "from t " with its blank.
        const char *result;
    } cases[] = {
        // Block comments go, hints stay, "/*#SELECT*/" becomes "/*#REQUEST*/".
        { "select /*+ INDEX(t) */ a /* weg */ from t", "select /*+ INDEX(t) */ a  from t\r\n" },
        { "select /*#MAXROWS=10*/ a /*!keep*/ from t", "select /*#MAXROWS=10*/ a /*!keep*/ from t\r\n" },
        { "/*#select*/ select a from t", "/*#REQUEST*/ select a from t\r\n" },
        { "select a /* zwei\r\nZeilen */ from t", "select a  from t\r\n" },
        // An unclosed opener and what follows it stay.
        { "select a /* offen\r\nfrom t", "select a /* offen\r\nfrom t\r\n" },
        // Line comments: whole lines and line ends.
        { "-- Kopf\r\nselect a -- Spalte\r\n  -- eingerückt\r\nfrom t", "select a \r\nfrom t\r\n" },
        // Blank lines go, LF-only texts come back with CR LF.
        { "select a\n\n   \nfrom t\n", "select a\r\nfrom t\r\n" },
        // "--" and "/*" inside literals and quoted names are text.
        { "select '--x' as \"a--b\", '/* no */' from t -- weg", "select '--x' as \"a--b\", '/* no */' from t \r\n" },
        // A quote inside a comment opens no literal.
        { "select a /* it's */ from t /* don't */", "select a  from t \r\n" },
        { "select a -- it's\r\nfrom t where b = 'x'", "select a \r\nfrom t where b = 'x'\r\n" },
        // A literal over several lines keeps its blank and "--" lines.
        { "insert into t values ('a\r\n\r\n-- b\r\nc')", "insert into t values ('a\r\n\r\n-- b\r\nc')\r\n" },
        // The quoted line-break literal becomes CR LF.
        { "select 'Zeile 1'#$D#$A'Zeile 2' from dual", "select 'Zeile 1\r\nZeile 2' from dual\r\n" },
        { "", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(stripped(QString::fromUtf8(c.sql)), QString::fromUtf8(c.result)) << c.sql;
}

TEST(qzvSqlText, DollarQuotedBodiesStayWhole)
{
    // Holds what would mislead a stripper working line by line: an odd quote inside a comment, a
    // blank line, a block comment and a doubled quote. All of it has to come back, and its line
    // ends stay LF although those outside a body become CR LF.
    const QString body = QStringLiteral("$$\nbegin\n  -- zählt '\n\n  /* Block */ x := 'it''s';\nend;\n$$");
    const QString sql
        = QStringLiteral("create function f() returns void as ") + body + QStringLiteral(" language plpgsql; -- Ende");
    EXPECT_EQ(stripped(sql),
        QStringLiteral("create function f() returns void as ") + body + QStringLiteral(" language plpgsql; \r\n"));

    // A tagged body ends just at its own tag, so the "$$" in the comment line neither closes it
    // nor opens another.
    const QString tagged = QStringLiteral("do $body$\n-- a $$ b\nbegin null; end\n$body$ -- weg\n");
    EXPECT_EQ(stripped(tagged), QStringLiteral("do $body$\n-- a $$ b\nbegin null; end\n$body$ \r\n"));

    // "'#$D#$A'" inside a body is not a line break; "$1" and "v$x" open no body.
    const QString literal = QStringLiteral("select $$'#$D#$A'$$, $1, v$x -- c\r\nfrom t");
    EXPECT_EQ(stripped(literal), QStringLiteral("select $$'#$D#$A'$$, $1, v$x \r\nfrom t\r\n"));

    // A body that is not closed runs to the end.
    EXPECT_EQ(stripped(QStringLiteral("do $$ -- x\n\n")), QStringLiteral("do $$ -- x\n\n\r\n"));
}

TEST(qzvSqlText, EscapeStringLiteralsStayWhole)
{
    // The doubled backslashes are C++ escapes; the SQL has one. If the quote in E'O\'Brien' ended
    // the literal, the next literal would be ', ' and the "--" after the following a would start a
    // comment, cutting the line there.
    const struct {
        const char *sql;
        const char *result;
    } cases[] = {
        // A backslash-escaped quote does not end an E'...' literal: the "--" and "/*" behind it are text.
        { "select E'O\\'Brien', 'a -- b' from dual", "select E'O\\'Brien', 'a -- b' from dual\r\n" },
        { "insert into t values (E'Er sagte: \\'nein -- nie\\'')",
            "insert into t values (E'Er sagte: \\'nein -- nie\\'')\r\n" },
        { "update t set a = e'\\'/*', b = '*/' where id = 1", "update t set a = e'\\'/*', b = '*/' where id = 1\r\n" },
        // A literal that ends in a backslash pair, and comments behind it.
        { "select E'C:\\\\' /* Pfad */ from t -- c", "select E'C:\\\\'  from t \r\n" },
        // An "e" that ends a word opens no such literal.
        { "select a from t where b like'x\\' -- c", "select a from t where b like'x\\' \r\n" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(stripped(QString::fromUtf8(c.sql)), QString::fromUtf8(c.result)) << c.sql;
}

TEST(qzvSqlText, StripperKeepsTheNoncharactersItMasksWith)
{
    // U+FDD0..U+FDD2 are what the stripper masks literals with; in the input they are text like any other.
    const auto marked = [](const char *text) {
        // The three characters cannot be seen in source text, so readable placeholders stand in
        // for them and are replaced on input and expected result alike.
        return QString::fromUtf8(text)
            .replace(QLatin1String("<K>"), QChar(0xFDD0))
            .replace(QLatin1String("<D>"), QChar(0xFDD1))
            .replace(QLatin1String("<E>"), QChar(0xFDD2));
    };
    const struct {
        const char *sql;
        const char *result;
    } cases[] = {
        { "select x<K>7<E> from t", "select x<K>7<E> from t\r\n" },
        { "select <K> a, <D> b<E> -- c<K>", "select <K> a, <D> b<E> \r\n" },
        { "select $$a$$, '<D>0<E>' from t", "select $$a$$, '<D>0<E>' from t\r\n" },
        { "select 'x', '<K>0<E>' /* y */ from t", "select 'x', '<K>0<E>'  from t\r\n" },
        { "<K>0<E>'#$D#$A'<D>", "<K>0<E>\r\n<D>\r\n" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(stripped(marked(c.sql)), marked(c.result)) << c.sql;
    // With block comments kept, the characters must also survive inside one.
    EXPECT_EQ(stripped(marked("select /* <K>0<E> */ 1"), false), marked("select /* <K>0<E> */ 1\r\n"));
}

TEST(qzvSqlText, StripperSwitches)
{
    // One text with a hint, a block comment holding "--" and a comment at a line end, so that each
    // switch shows in a different place.
    const QString sql = QStringLiteral("select /*+ FIRST_ROWS */ a, /* x -- y */ b -- Ende\r\nfrom t");
    // Without StripBlock block comments stay whole, also when they hold "--".
    EXPECT_EQ(stripped(sql, false), QStringLiteral("select /*+ FIRST_ROWS */ a, /* x -- y */ b \r\nfrom t\r\n"));
    // keepLineEnds spares the comment behind the code, while the block comment still goes.
    EXPECT_EQ(stripped(sql, true, true), QStringLiteral("select /*+ FIRST_ROWS */ a,  b -- Ende\r\nfrom t\r\n"));
    // removeHints takes the hint away like an ordinary block comment and leaves both blanks around
    // it.
    EXPECT_EQ(stripped(sql, true, false, true), QStringLiteral("select  a,  b \r\nfrom t\r\n"));
    // The renaming to REQUEST belongs to block stripping and does not happen without it.
    EXPECT_EQ(stripped(QStringLiteral("/*#select*/ x"), false), QStringLiteral("/*#select*/ x\r\n"));

    QString plain = sql;
    EXPECT_EQ(SQLStripComments(plain, true, false), QStringLiteral("select /*+ FIRST_ROWS */ a,  b \r\nfrom t\r\n"));

    QString lines
        = QStringLiteral("-- Kopf\r\nselect a -- bleibt\r\n\r\n  -- weg\r\n/* x */from t\r\nwhere b = '#$D#$A'");
    // Whole comment lines go, while a comment behind code and the blank line stay. The quoted line
    // break becomes a real CR LF and the end of the text adds another, hence the two at the end.
    EXPECT_EQ(SQLStripCommentLines(lines), QStringLiteral("select a -- bleibt\r\n\r\nfrom t\r\nwhere b = \r\n\r\n"));
    EXPECT_EQ(lines, QStringLiteral("select a -- bleibt\r\n\r\nfrom t\r\nwhere b = \r\n\r\n"));
    EXPECT_EQ(SQLTextCopy(QStringLiteral("x"), 1), QStringLiteral("x"));
}

TEST(qzvSqlText, StripperKeepsNoAnswerForAnotherTextOrSwitch)
{
    // The thread keeps its last answers: a text differing in one character, or the same text with other
    // switches, is stripped anew, also after more other texts than it keeps.
    const struct {
        const char *sql;
        bool stripBlock;
        bool keepLineEnds;
        const char *result;
    } cases[] = {
        { "select a /* x */ from t -- c", true, false, "select a  from t \r\n" },
        { "select a /* x */ from t -- c", false, false, "select a /* x */ from t \r\n" },
        { "select a /* x */ from t -- c", true, true, "select a  from t -- c\r\n" },
        { "select b /* x */ from t -- c", true, false, "select b  from t \r\n" },
        { "select 'a' from t", true, false, "select 'a' from t\r\n" },
        { "select 'b' from t", true, false, "select 'b' from t\r\n" },
        { "", true, false, "" },
    };
    // The first round meets each case beside its near twins; in the second it returns after 40
    // other texts have passed through.
    for (int round = 0; round < 2; ++round) {
        for (const auto &c : cases)
            EXPECT_EQ(stripped(QString::fromUtf8(c.sql), c.stripBlock, c.keepLineEnds), QString::fromUtf8(c.result))
                << c.sql;
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(stripped(QStringLiteral("select %1 -- c").arg(i)), QStringLiteral("select %1 \r\n").arg(i));
    }
    QString lines = QStringLiteral("select a -- c");
    EXPECT_EQ(SQLStripCommentLines(lines), QStringLiteral("select a -- c\r\n"));
}

TEST(qzvSqlText, SegmentsCoverTheWholeText)
{
    // Holds each kind of segment and ends with an opener that is never closed. That last piece
    // counts as code, so it is missing from the expected kinds.
    const QString sql = QStringLiteral("a 'b' /*+c*/ $$d$$ -- e\n/* f */ \"g\" /* h");
    const QList<SqlSegment> segments = SqlSegments(sql);
    QString joined;
    QList<SqlSegmentKind> kinds;
    for (const SqlSegment &segment : segments) {
        joined += sql.mid(segment.start, segment.length);
        // Code pieces are left out because how the code between the others is divided is not what
        // this test fixes.
        if (segment.kind != SqlSegmentKind::Code)
            kinds.append(segment.kind);
    }
    // Equality proves that the segments follow one another without gap or overlap.
    EXPECT_EQ(joined, sql);
    EXPECT_EQ(kinds,
        QList<SqlSegmentKind>({ SqlSegmentKind::Quoted, SqlSegmentKind::Hint, SqlSegmentKind::DollarBody,
            SqlSegmentKind::LineComment, SqlSegmentKind::BlockComment, SqlSegmentKind::Quoted }));
}

// --- Hints and statement kinds -----------------------------------------------------------------------------------

TEST(qzvSqlText, HintsAndHintValues)
{
    const QString sql = QStringLiteral("select /*#MAXROWS= 100 */ /*+ORDERED*/ /*#TABLE=vis_s0401*/ a from t");
    EXPECT_TRUE(SQLHasHint(QStringLiteral("ORDERED"), sql));
    // Hint names are compared with their case.
    EXPECT_FALSE(SQLHasHint(QStringLiteral("ordered"), sql));
    EXPECT_FALSE(SQLHasHint(QStringLiteral("MAXROWS"), sql));
    // The blanks around the value, " 100 ", are trimmed.
    EXPECT_EQ(SQLHintValue(QStringLiteral("MAXROWS"), sql), QStringLiteral("100"));
    EXPECT_EQ(SQLHintValue(QStringLiteral("TABLE"), sql), QStringLiteral("vis_s0401"));
    // The name may also be given with its opener and equals sign, with the same result.
    EXPECT_EQ(SQLHintValue(QStringLiteral("/*#TABLE="), sql), QStringLiteral("vis_s0401"));
    EXPECT_EQ(SQLHintValue(QStringLiteral("ALIAS"), sql), QString());
    // The comment is not closed, so there is no value, not the rest of the statement.
    EXPECT_EQ(SQLHintValue(QStringLiteral("X"), QStringLiteral("select /*#X=1 from t")), QString());
}

TEST(qzvSqlText, StatementKinds)
{
    const struct {
        const char *sql;
        bool strip;
        bool isSelect;
    } cases[] = {
        { "select a from t", true, true },
        { "SELECT a FROM t WHERE b IN (SELECT b FROM u)", true, true },
        { "with x as (select 1 from dual) select * from x", true, true },
        { "insert into t select * from u", true, false },
        { "select a into b from t", true, false },
        { "update t set a = (select 1 from dual)", true, false },
        { "create table t as select * from u", true, false },
        { "delete from t", true, false },
        { "begin exec_it; end;", true, false },
        { "select 'insert' from t", true, true },
        { "select a from t where b = 'drop'", true, true },
        { "/*#REQUEST*/ begin x; end;", true, true },
        { "/*#SELECT*/ insert into t values (1)", true, true },
        { "/*#EXEC_SQL*/ select f() from dual", true, false },
        { "-- insert\nselect a from t", true, true },
        { "/* drop */ select a from t", true, true },
        { "/* drop */ select a from t", false, false },
        { "select f($$ insert into x $$) from dual", true, true },
        { "do $$ begin perform 1; end $$", true, false },
        { "select $$ into $$ from dual", true, true },
        { "", true, false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(SQLIsSelect(QLatin1String(c.sql), c.strip), c.isSelect) << c.sql;
}

// --- Registry ----------------------------------------------------------------------------------------------------

class qzvSqlTextRegistry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running without its directory.
        ASSERT_TRUE(m_config.isValid());
        // Creates the directory but no hives; a test writes those it needs, which leaves the
        // others missing on purpose.
        QDir().mkpath(m_config.filePath(QStringLiteral("tavek/registry")));
    }

    void writeHive(const char *hive, const QByteArray &content)
    {
        writeFile(m_config.filePath(QStringLiteral("tavek/registry/") + QLatin1String(hive) + QStringLiteral(".ini")),
            content);
    }

    // Has to stay declared before m_configHome, whose initialiser reads its path. The variable is
    // thus set before SetUp and the test body run.
    QTemporaryDir m_config;
    const ScopedEnv m_configHome { "XDG_CONFIG_HOME", QFile::encodeName(m_config.path()) };
};

TEST_F(qzvSqlTextRegistry, RootKeysByName)
{
    EXPECT_EQ(RegRootKey(QStringLiteral("HKEY_CLASSES_ROOT")), HKEY_CLASSES_ROOT);
    EXPECT_EQ(RegRootKey(QStringLiteral("hkey_local_machine")), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(RegRootKey(QStringLiteral("HKEY_USERS")), HKEY_USERS);
    EXPECT_EQ(RegRootKey(QStringLiteral("HKEY_PERFORMANCE_DATA")), HKEY_PERFORMANCE_DATA);
    EXPECT_EQ(RegRootKey(QStringLiteral("HKEY_CURRENT_CONFIG")), HKEY_CURRENT_CONFIG);
    EXPECT_EQ(RegRootKey(QStringLiteral("HKEY_DYN_DATA")), HKEY_DYN_DATA);
    // Short names are not known and fall back to the current user, even one that looks like
    // another root.
    EXPECT_EQ(RegRootKey(QStringLiteral("HKLM")), HKEY_CURRENT_USER);
    EXPECT_EQ(HKEY_CLASSES_ROOT, 0x80000000u);
    EXPECT_EQ(HKEY_DYN_DATA, 0x80000006u);

    QString root;
    QString subKey;
    // Blanks around the root are trimmed, and the rest keeps its leading backslash.
    RegSplitPath(QStringLiteral(" HKEY_USERS \\a\\b\\c"), root, subKey);
    EXPECT_EQ(root, QStringLiteral("HKEY_USERS"));
    EXPECT_EQ(subKey, QStringLiteral("\\a\\b\\c"));
    RegSplitPath(QStringLiteral("HKEY_USERS"), root, subKey);
    EXPECT_EQ(root, QStringLiteral("HKEY_USERS"));
    // subKey still held the path from the call above, so this shows that it is emptied and not
    // just left alone.
    EXPECT_EQ(subKey, QString());
}

TEST_F(qzvSqlTextRegistry, ValuesByFullPath)
{
    // The "@" entry is the unnamed default value of the key.
    writeHive("HKEY_CLASSES_ROOT", "[Word.Application\\CurVer]\r\n@=Word.Application.16\r\n");
    writeHive("HKEY_LOCAL_MACHINE", "[Software\\Microsoft\\DataAccess]\r\nFullInstallVer=2.81.1117.0\r\n");
    writeHive("HKEY_CURRENT_USER", "[Software\\Tavek]\r\nPfad=/opt/tavek\r\n");

    // The closing backslash leaves the value name empty, which reads the default value.
    EXPECT_EQ(RegReadFullPath(QStringLiteral("HKEY_CLASSES_ROOT\\Word.Application\\CurVer\\")),
        QStringLiteral("Word.Application.16"));
    // Key and value names are found regardless of case, also where the file writes them
    // differently.
    EXPECT_EQ(RegReadFullPath(QStringLiteral("hkey_local_machine\\software\\microsoft\\dataaccess\\fullinstallver")),
        QStringLiteral("2.81.1117.0"));
    // A root name that is none of the seven reads from the current user's hive.
    EXPECT_EQ(RegReadFullPath(QStringLiteral("HKCU\\Software\\Tavek\\Pfad")), QStringLiteral("/opt/tavek"));
    EXPECT_EQ(RegReadFullPath(QStringLiteral("HKEY_CURRENT_USER\\Software\\Tavek\\Fehlt")), QString());
    EXPECT_EQ(RegReadFullPath(QStringLiteral("HKEY_CURRENT_USER\\Software\\Fehlt\\Pfad")), QString());
    EXPECT_EQ(RegReadFullPath(QStringLiteral("HKEY_USERS\\Software\\Tavek\\Pfad")), QString()); // no hive file
    EXPECT_EQ(RegReadFullPath(QStringLiteral("HKEY_CURRENT_USER\\Pfad")), QString()); // no key
    EXPECT_EQ(RegReadFullPath(QStringLiteral("HKEY_CURRENT_USER")), QString());
    // A blank root gives an empty result and does not fall back to the current user as an unknown
    // name does.
    EXPECT_EQ(RegReadString(QStringLiteral(" "), QStringLiteral("\\Software\\Tavek\\Pfad")), QString());
    // Accepts the sub key with its leading backslash, the form in which RegSplitPath returns it.
    EXPECT_EQ(RegReadString(QStringLiteral("HKEY_CURRENT_USER"), QStringLiteral("\\Software\\Tavek\\Pfad")),
        QStringLiteral("/opt/tavek"));
}

// --- Lists -------------------------------------------------------------------------------------------------------

TEST(qzvSqlText, SplittingAndJoiningLists)
{
    // Items are trimmed and empty ones kept, so " a ; b ;" has an empty third item and an empty
    // text gives one empty item. A blank as separator is different: runs of it count once and none
    // at the front gives an item. With outsideQuotes a separator inside quotes does not split, and
    // double quotes come back as single ones.
    const struct {
        const char *text;
        const char *sep;
        bool outsideQuotes;
        QStringList items;
    } cases[] = {
        { "a;b;;c", ";", false, { "a", "b", "", "c" } },
        { " a ; b ;", ";", false, { "a", "b", "" } },
        { "eins - zwei - drei", " - ", false, { "eins", "zwei", "drei" } },
        { "  a   b c", " ", false, { "a", "b", "c" } },
        { "a;'b;c';d", ";", true, { "a", "'b;c'", "d" } },
        { "a;\"b;c\";d", ";", true, { "a", "'b;c'", "d" } },
        { "a;'b;c';d", ";", false, { "a", "'b", "c'", "d" } },
        { "", ";", false, { "" } },
    };
    for (const auto &c : cases) {
        // Starts with an old entry, so the comparison also shows that the list is replaced and not
        // extended.
        QStringList list = { QStringLiteral("alt") };
        strSplitTrimmed(list, QLatin1String(c.text), QLatin1String(c.sep), c.outsideQuotes);
        EXPECT_EQ(list, c.items) << c.text;
    }

    EXPECT_EQ(StringsJoin({ QStringLiteral("a"), QStringLiteral("b") }, QStringLiteral(", ")), QStringLiteral("a, b"));
    EXPECT_EQ(StringsJoin({}, QStringLiteral(";")), QString());
    EXPECT_EQ(StringsToSemiText({ QStringLiteral("a"), QString(), QStringLiteral("c") }), QStringLiteral("a;;c"));
}

TEST(qzvSqlText, EscapesAndSwitches)
{
    EXPECT_EQ(strEscapeAll(QStringLiteral("a9"), true), QStringLiteral("\\a\\9"));
    EXPECT_EQ(strEscapeAll(QStringLiteral("a9"), false), QStringLiteral("a9"));
    EXPECT_EQ(strUnescape(QStringLiteral("\\a\\\\b\\"), true), QStringLiteral("a\\b\\"));
    EXPECT_EQ(strUnescape(QStringLiteral("\\a"), false), QStringLiteral("\\a"));
    EXPECT_TRUE(OnOffToBool(QStringLiteral("ON")));
    // Case does not matter, but blanks are not trimmed.
    EXPECT_FALSE(OnOffToBool(QStringLiteral(" on")));
    EXPECT_EQ(BoolToOnOff(true), QStringLiteral("on"));
    EXPECT_EQ(BoolToOnOff(false), QStringLiteral("off"));
    EXPECT_FALSE(GetComputerNameStr().isEmpty());
    EXPECT_EQ(GetUserAndComputer(), GetWinUserName() + QStringLiteral(" (") + GetComputerNameStr() + u')');
}
