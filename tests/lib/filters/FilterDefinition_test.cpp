// Filter definitions: the list of codes, the local files below the resources folder (any letter case, never outside
// their folder), the rows of vis_s5010 read with a bound code and the system filters of a table with SID, the value
// rules of their texts and the favourites setting.
#include "lib/filters/FilterDefinition.h"
#include "lib/filters/FilterLayout.h"
#include "lib/filters/FilterValueReader.h"

#include "tests/lib/source/RequestFixture.h"
#include "tests/support/TestFiles.h"

#include <QDir>

namespace {

// The line end the expected texts carry, whether their source had a bare LF (the layout of row 1
// in the table) or CRLF (the local file).
const QString CRLF = QStringLiteral("\r\n");

// Gives each test the shared rows of the suite and a resources folder of its own. A definition can
// come from either place, so a test that wants the row has to leave the folder without a file for
// that code.
class FilterDefinitions : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        // Only rows 1 and 2 can be loaded. Row 3 has a negative sid, row 4 a deleted mark and row
        // 5 another skz, and each of them differs from a loadable row in that one point, so a
        // failed load shows which condition excluded it. The layout of row 1 is joined with
        // chr(10) alone, its params with chr(13) and chr(10).
        createDatabase("INSERT INTO vis_s5010 (id, skz, code, params, layout, sid, deleted, upd_date) VALUES"
                       " ('1', 10, 'Fa01', '[config]' || chr(13) || chr(10) || 'FavoriteFiltering=Include', '[sheets]' "
                       "|| chr(10) || 'count=1', 1, 0,"
                       "  '15.03.2024 10:30'),"
                       " ('2', 10, 'O''X', '', '[sheets]', 2, 0, '01.02.2024'),"
                       " ('3', 10, 'ALT', '', '[sheets]', -3, 0, '01.02.2024'),"
                       " ('4', 10, 'WEG', '', '[sheets]', 4, -2, '01.02.2024'),"
                       " ('5', 11, 'FA02', '', '[sheets]', 5, 0, '01.02.2024');");
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        // Stops the test here, because the path of an invalid temporary directory is empty and
        // folder() would then name a folder at the root of the file system.
        ASSERT_TRUE(resources.isValid());
        QDir().mkpath(folder());
        host->setConfig(QStringLiteral("path"), QStringLiteral("resources"), resources.path());
    }
    QString folder() const { return resources.path() + QStringLiteral("/s5010_10"); }
    // A code that is not found must come from a query that ran and returned nothing. The check for
    // SQL errors keeps a failing statement from passing as an expected false.
    bool load(const QString &code, TFilterDefinition &definition)
    {
        const bool found = LoadFilterDefinition(conn.get(), code, definition);
        EXPECT_TRUE(sqlErrors.isEmpty());
        return found;
    }

    // A member, so it is created and removed with each test: the file written for fa01 in one test
    // cannot hide the row Fa01 in another.
    QTemporaryDir resources;
};

} // namespace

// Empty entries and duplicates are kept, so the result has one entry for each part between the
// commas: " ,Fa03," gives three, the first and last of them empty.
TEST(FilterDefinitionList, EntriesAreTrimmedAndCutAtTheirFirstDot)
{
    EXPECT_EQ(filterDefinitionCodes(QStringLiteral("Fa01.x, Fa02")), (QStringList { "Fa01", "Fa02" }));
    EXPECT_EQ(filterDefinitionCodes(QStringLiteral("Fa01.x.y,Fa01")), (QStringList { "Fa01", "Fa01" }));
    EXPECT_EQ(filterDefinitionCodes(QStringLiteral(" ,Fa03,")), (QStringList { "", "Fa03", "" }));
}

// Exclude beats Include and Include beats Active, whichever argument holds the stronger one.
// Section, key and value are matched without regard to case, and an unknown word such as "ja"
// counts like missing params.
TEST(FilterDefinitionList, TheStrongestFavouritesSettingWins)
{
    const auto params = [](const char *value) -> QString {
        return QStringLiteral("[Config]\r\nfavoritefiltering=") + QLatin1String(value);
    };
    EXPECT_EQ(readFavoriteFiltering(params("Include")), ffInclude);
    EXPECT_EQ(readFavoriteFiltering(params("ACTIVE")), ffActive);
    EXPECT_EQ(readFavoriteFiltering(params("exclude")), ffExclude);
    EXPECT_EQ(readFavoriteFiltering(params("ja")), ffNone);
    EXPECT_EQ(readFavoriteFiltering(QString()), ffNone);
    EXPECT_EQ(
        strongerFavoriteFiltering(readFavoriteFiltering(params("Include")), readFavoriteFiltering(params("active"))),
        ffInclude);
    EXPECT_EQ(strongerFavoriteFiltering(ffExclude, ffInclude), ffExclude);
}

TEST(FilterValueRules, NumbersBooleansAndDecimals)
{
    // Holds one key for each rule: hexadecimal with $ or 0x, a text where a number is expected,
    // zero and non-zero booleans, a decimal comma and a decimal point, and a key without a value.
    const TFilterValueReader reader(QStringLiteral("[1field1]\r\ntop=$1F\r\nleft=0x10\r\nwidth=abc\r\nvisible=0\r\n"
                                                   "enabled=7\r\nminvalue=1,5\r\nmaxvalue=2.25\r\nhint=x\r\nheight="));
    const QString s = QStringLiteral("1Field1");
    // $1F is 1 x 16 + 15 = 31. Section and key are written in another case here than in the text.
    EXPECT_EQ(reader.readInteger(s, QStringLiteral("TOP"), 0), 31);
    EXPECT_EQ(reader.readInteger(s, QStringLiteral("left"), 0), 16);
    EXPECT_EQ(reader.readInteger(s, QStringLiteral("width"), 188), 188) << "no number counts as missing";
    // An empty value falls back to the default just as a missing key does.
    EXPECT_EQ(reader.readInteger(s, QStringLiteral("height"), 21), 21);
    EXPECT_FALSE(reader.readBoolean(s, QStringLiteral("visible"), true));
    EXPECT_TRUE(reader.readBoolean(s, QStringLiteral("enabled"), false));
    EXPECT_DOUBLE_EQ(reader.readDecimal(s, QStringLiteral("minvalue"), 0), 1.5);
    EXPECT_DOUBLE_EQ(reader.readDecimal(s, QStringLiteral("maxvalue"), 0), 2.25);
    EXPECT_DOUBLE_EQ(reader.readDecimal(s, QStringLiteral("hint"), 0), 0);
    EXPECT_DOUBLE_EQ(reader.readDecimal(s, QStringLiteral("nothing"), 7), 7);
}

// With an empty sql key the text is put together from sql#1, sql#2 and so on, and every part gets
// a CRLF, the last one too. readSingle looks at the key itself only, so label#1 is not picked up.
TEST(FilterValueRules, TextsContinueOverNumberedKeysExceptSingleValues)
{
    const TFilterValueReader reader(
        QStringLiteral("[g]\r\nsql=\r\nsql#1=a = 1\r\nsql#2=and b = 2\r\nlabel=\r\nlabel#1=x"));
    EXPECT_EQ(reader.readText(QStringLiteral("g"), QStringLiteral("sql")), "a = 1" + CRLF + "and b = 2" + CRLF);
    EXPECT_EQ(reader.readSingle(QStringLiteral("g"), QStringLiteral("label")), QString());
}

// A description key that is present but empty gives "." and the label is not consulted. Without
// the key, or with <kein Eintrag>, the other keys step in: an empty label is passed over for the
// caption, the caption goes before the name, and with none of them the result is empty.
TEST(FilterValueRules, DescriptionsFollowTheirKeys)
{
    const TFilterValueReader reader(QStringLiteral("[blank]\r\ndescription=\r\nlabel=Name\r\n"
                                                   "[missing]\r\nlabel=\r\ncaption=Ort\r\nname=ort\r\n"
                                                   "[none]\r\ndescription=<kein Eintrag>\r\nname=plz\r\n"
                                                   "[own]\r\ndescription=Straße\r\nlabel=Str\r\n"
                                                   "[empty]\r\nvisible=1"));
    EXPECT_EQ(reader.readDescription(QStringLiteral("blank")), QStringLiteral("."));
    EXPECT_EQ(reader.readDescription(QStringLiteral("missing")), QStringLiteral("Ort"));
    EXPECT_EQ(reader.readDescription(QStringLiteral("none")), QStringLiteral("plz"));
    EXPECT_EQ(reader.readDescription(QStringLiteral("own")), QStringLiteral("Straße"));
    EXPECT_EQ(reader.readDescription(QStringLiteral("empty")), QString());
}

TEST_F(FilterDefinitions, ALocalFileHoldsItsNestedTextsEscaped)
{
    // The leading dot keeps the nested headings, such as .[sheets], from opening sections of the
    // file itself; it is removed on reading. The blank line at the end does not become part of the
    // layout.
    writeFile(folder() + QStringLiteral("/S5010_10_FA01.INI"),
        "[params]\r\n.[config]\r\n.FavoriteFiltering=exclude\r\n[layout]\r\n.[sheets]\r\n.count=1\r\n\r\n");
    TFilterDefinition definition;
    ASSERT_TRUE(load(QStringLiteral("fa01"), definition)) << "found without regard to case";
    EXPECT_EQ(definition.Layout, "[sheets]" + CRLF + "count=1" + CRLF);
    EXPECT_EQ(
        TFilterValueReader(definition.Layout).readInteger(QStringLiteral("sheets"), QStringLiteral("count"), 0), 1);
    // The row Fa01 in the table says Include, so Exclude shows that the file goes before the row.
    EXPECT_EQ(readFavoriteFiltering(definition.Params), ffExclude);
    // For a file the name repeats the code as it was asked for; for a row it takes the spelling
    // stored in the table, as the next test shows.
    EXPECT_TRUE(definition.DisplayName.startsWith(QStringLiteral("fa01 (")));
    // Only the form of the date is checked, since the test data does not fix its value.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^fa01 \\(\\d\\d\\.\\d\\d\\.\\d{4}\\)$"))
                    .match(definition.DisplayName)
                    .hasMatch())
        << definition.DisplayName.toStdString();
}

TEST_F(FilterDefinitions, WithoutAFileTheRowOfTheCodeCounts)
{
    TFilterDefinition definition;
    ASSERT_TRUE(load(QStringLiteral("fa01"), definition));
    EXPECT_EQ(definition.DisplayName, QStringLiteral("Fa01 (15.03.2024)"));
    // The bare LF of the row has become CRLF, but no line end is added after the last line, unlike
    // the layout read from a file.
    EXPECT_EQ(definition.Layout, "[sheets]" + CRLF + "count=1");
    EXPECT_EQ(readFavoriteFiltering(definition.Params), ffInclude);

    EXPECT_TRUE(load(QStringLiteral("o'x"), definition)) << "a quote in a code is data";
    EXPECT_EQ(definition.DisplayName, QStringLiteral("O'X (01.02.2024)"));
    // Put into the statement as text, this code would match other rows; bound, it is just a code
    // that no row has.
    EXPECT_FALSE(load(QStringLiteral("x' or '1'='1"), definition));
    EXPECT_FALSE(load(QStringLiteral("ALT"), definition)) << "an inactive SID";
    EXPECT_FALSE(load(QStringLiteral("WEG"), definition)) << "a deleted row";
    EXPECT_FALSE(load(QStringLiteral("FA02"), definition)) << "another kind of row";
    EXPECT_FALSE(load(QString(), definition));
    // The definition still held the layout of O'X from the last successful load, so a failed load
    // has to empty it.
    EXPECT_TRUE(definition.Layout.isEmpty());
}

TEST_F(FilterDefinitions, ACodeNeverLeadsOutOfTheFolder)
{
    // Joined to the prefix, the code a/b gives s5010_10_a/b.ini. That file is really there, so the
    // load fails because of the code and not for want of a file.
    QDir().mkpath(folder() + QStringLiteral("/s5010_10_a"));
    writeFile(folder() + QStringLiteral("/s5010_10_a/b.ini"), "[layout]\r\n.[sheets]\r\n");
    writeFile(resources.path() + QStringLiteral("/x.ini"), "[layout]\r\n.[sheets]\r\n");
    TFilterDefinition definition;
    for (const char *code : { "a/b", "..\\x", "../../x" })
        EXPECT_FALSE(load(QLatin1String(code), definition)) << code;
}

// The value of questions is the highest number, counted from 0: 2 gives the radios 0, 1 and 2.
// Zero means no radios rather than one, though the group stays a question group. Without a kind
// the value is ignored.
TEST(FilterLayoutNumbers, QuestionGroupsHaveTheirHighestNumberPlusOneRadios)
{
    const TFilterValueReader reader(QStringLiteral("[group1]\r\nkind=Questions\r\nquestions=2\r\nwidth=200\r\n"
                                                   "[group2]\r\nkind=question\r\nquestions=0\r\n"
                                                   "[group3]\r\nquestions=2"));
    EXPECT_EQ(
        readGroupLayout(reader, 1, 0).questionSections, (QStringList { "1question0", "1question1", "1question2" }));
    EXPECT_TRUE(readGroupLayout(reader, 2, 0).questionGroup);
    EXPECT_TRUE(readGroupLayout(reader, 2, 0).questionSections.isEmpty());
    EXPECT_TRUE(readGroupLayout(reader, 3, 0).questionSections.isEmpty()) << "not a question group";
    const TFilterRect second = questionRect(2, 200);
    // In a group 200 wide the radio starts at 8 and is 184 wide, which leaves 8 free on the right
    // as well.
    EXPECT_EQ((QList<int> { second.left, second.top, second.width, second.height }), (QList<int> { 8, 64, 184, 18 }));
}

// The last argument is the bottom edge of the previous group, which the caller has to pass on from
// group to group. It counts where top is missing or -1: group 2 starts at 0 + 72 = 72 and group 3
// at 72 + 72 = 144. A left of 0, in contrast, is taken as given and not replaced by the default of
// 292.
TEST(FilterLayoutNumbers, GroupsWithoutTopFollowThePreviousGroup)
{
    const TFilterValueReader reader(QStringLiteral("[group1]\r\ntop=0\r\nheight=72\r\n[group2]\r\nfields=2\r\n"
                                                   "[group3]\r\ntop=-1\r\nleft=0\r\nwidth=100"));
    const TFilterGroupLayout first = readGroupLayout(reader, 1, 0);
    const TFilterGroupLayout second = readGroupLayout(reader, 2, first.box.top + first.box.height);
    EXPECT_EQ(second.box.top, 72);
    EXPECT_EQ(second.box.height, 72) << "fields x 24 + 24";
    EXPECT_EQ(second.box.width, 290);
    EXPECT_EQ(second.box.left, 292);
    const TFilterGroupLayout third = readGroupLayout(reader, 3, second.box.top + second.box.height);
    EXPECT_EQ(third.box.top, 144);
    EXPECT_EQ(third.box.left, 0);
    EXPECT_EQ(third.box.width, 100);
}

// Each result hands its nextTop to the following field, so the calls have to run in the order of
// the fields. A top of its own, as in field 3, overrides the value passed in.
TEST(FilterLayoutNumbers, LabelsStandBeforeTheirInputs)
{
    const TFilterValueReader reader(QStringLiteral("[1field1]\r\nlabel=Name\r\nleft=10\r\n"
                                                   "[1field2]\r\nlinefeed=30\r\n"
                                                   "[1field3]\r\ntyp=5\r\nlabel=Datum\r\ntop=100\r\n"
                                                   "[1field4]\r\ntyp=2\r\nmatch=\r\nlabel=Betrieb\r\nwidth=100\r\n"
                                                   "[1field5]\r\ntyp=8\r\nheight=40\r\nlabel=Hinweis\r\n"
                                                   "[1field6]\r\ntyp=6\r\nlabel=Anzahl"));
    const TFilterFieldLayout named = readFieldLayout(reader, QStringLiteral("1field1"), FirstFieldTop);
    EXPECT_TRUE(named.hasLabel);
    // The given left of 10 is added to the margin of 8. The label takes 88 from there, so the
    // input starts at 18 + 88 = 106; the label stands 4 lower than the input.
    EXPECT_EQ(named.label.left, 18);
    EXPECT_EQ(named.label.top, 20);
    EXPECT_EQ(named.label.width, 88);
    EXPECT_EQ(named.input.left, 106);
    EXPECT_EQ((QList<int> { named.input.top, named.input.width, named.input.height }), (QList<int> { 16, 188, 21 }));
    EXPECT_EQ(named.nextTop, 40);
    const TFilterFieldLayout plain = readFieldLayout(reader, QStringLiteral("1field2"), named.nextTop);
    EXPECT_FALSE(plain.hasLabel);
    // The label column stays reserved without a label: 8 + 88 = 96. The linefeed of 30 replaces
    // the usual step of 24, so the next field starts at 40 + 30 = 70.
    EXPECT_EQ(plain.input.left, 96);
    EXPECT_EQ(plain.nextTop, 70);
    const TFilterFieldLayout date = readFieldLayout(reader, QStringLiteral("1field3"), plain.nextTop);
    // A date field starts at the margin despite its label, and the field after it follows at 100 +
    // 24 = 124.
    EXPECT_EQ((QList<int> { date.input.left, date.input.top, date.input.width, date.input.height, date.nextTop }),
        (QList<int> { 8, 100, 274, 24, 124 }));
    const TFilterFieldLayout match = readFieldLayout(reader, QStringLiteral("1field4"), date.nextTop);
    EXPECT_FALSE(match.hasLabel) << "the match edit shows its label on its button";
    // Since the button carries the label, the edit starts at the margin and is 92 wider than the
    // width of 100 given in the layout.
    EXPECT_EQ((QList<int> { match.input.left, match.input.width, match.input.height }), (QList<int> { 8, 192, 24 }));
    const TFilterFieldLayout panel = readFieldLayout(reader, QStringLiteral("1field5"), 200);
    // The step follows the given height here, 200 + 40 = 240, so a tall field does not overlap the
    // next one.
    EXPECT_EQ((QList<int> { panel.input.left, panel.input.width, panel.nextTop }), (QList<int> { 8, 280, 240 }));
    EXPECT_EQ(readFieldLayout(reader, QStringLiteral("1field6"), 16).input.left, 96);
}
