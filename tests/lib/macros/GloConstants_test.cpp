// Constant macros: escaped for edit masks, padded, and the user codes, which come from a record and enter SQL as
// data; backslashes only with escape on.
#include "lib/macros/GloConstants.h"

#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/qzvDates.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"

#include <QDate>

namespace {

// The user codes are read from vis_d010200 through the default connection, because the replace
// functions take only text, flags and a user id.
class GloConstants : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        // U2 holds values that would change a statement if they reached it unquoted: a condition
        // as its code and quotes in its kuerzel.
        createDatabase(R"(
            INSERT INTO vis_d010200 (id, code, kuerzel) VALUES ('U1', '07', 'MK'), ('U2', '1 or 1=1', 'x'' or ''1''=''1');
        )");
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        SetDefaultConnection(conn.get());
    }
    void TearDown() override
    {
        SetDefaultConnection(nullptr);
        RequestFixture::TearDown();
    }
};

TEST_F(GloConstants, EscapeMarksEveryCharacterOfTheFlaggedConstants)
{
    const QString year = QString::number(QDate::currentDate().year());
    QString escapedYear;
    // A year such as 2031 becomes \2\0\3\1, with a backslash before each digit.
    for (const QChar ch : year)
        escapedYear += u'\\' + QString(ch);
    setGlo("GloMandant", QStringLiteral("M1"));
    setGlo("GloUserSID", QStringLiteral("7"));
    // The user's SID comes out as a plain 7 even with escape on, so escaping goes by constant and
    // not by call. JJ is the last two digits of the year.
    EXPECT_EQ(strReplaceGloConst(QStringLiteral("::YYYY::/<:JJ:>/::GloMandant::/::GloUserSID::"), true, false),
        escapedYear + "/\\" + year.right(2).left(1) + "\\" + year.right(1) + "/\\M\\1/7");
    // Names are matched in any case, and a name that is no constant keeps its colons.
    EXPECT_EQ(strReplaceGloConst(QStringLiteral("::YYYY::/::gloMANDANT::"), false, false), year + "/M1");
    EXPECT_EQ(strReplaceGloConst(QStringLiteral("::TODAY:: ::Nix::"), false, false), TodayStr() + " ::Nix::");
}

TEST_F(GloConstants, FormsAreFoundBesideCastsAndOtherFormsAndInsideValues)
{
    setGlo("GloUser", QStringLiteral("U"));
    // The double colon of a cast must not pair with the opening of the next form, and surplus
    // colons stay, so four on each side leave two. In the fourth case the value of GloMandant is
    // itself a form and is replaced in turn.
    const struct {
        const char *text;
        const char *mandant;
        const char *expected;
    } cases[] = {
        { "x::text = '::GloUser::'", "M", "x::text = 'U'" },
        { "::::gloUSER::::", "M", "::U::" },
        // The list's order decides which of two forms that share their colons is replaced.
        { "::GloUser::GloMandant::", "M", "::GloUserM" },
        { "[::GloMandant::]", "::GloUser::", "[U]" },
        { "<:GloUser:>::nix::", "M", "U::nix::" },
    };
    for (const auto &c : cases) {
        setGlo("GloMandant", QString::fromUtf8(c.mandant));
        EXPECT_EQ(strReplaceGloConst(QString::fromUtf8(c.text), false, false), QString::fromUtf8(c.expected)) << c.text;
    }
}

TEST_F(GloConstants, PadCutsOrFillsTheCarSignToThreeCharacters)
{
    // One value is shorter and one longer than three characters: AB gains a blank and ABCD loses
    // its D. Without the pad flag both pass unchanged.
    setGlo("GloKfz", QStringLiteral("AB"));
    setGlo("GloGKZ2_KZ", QStringLiteral("ABCD"));
    EXPECT_EQ(strReplaceGloConst(QStringLiteral("[::KFZ::][::GKZ2_KZ::]"), false, true), "[AB ][ABC]");
    EXPECT_EQ(strReplaceGloConst(QStringLiteral("[::KFZ::][::GKZ2_KZ::]"), false, false), "[AB][ABCD]");
}

TEST_F(GloConstants, UserCodesComeFromTheUserRecord)
{
    // The record of U1 says MK and 07, the globals say GK and 99, so each result shows which
    // source was used.
    setGlo("GloUserD010200_ID", QStringLiteral("U1"));
    setGlo("GloD010200_KZ", QStringLiteral("GK"));
    setGlo("GloD010200_CODE", QStringLiteral("99"));
    // A null id means the user named by GloUserD010200_ID, here U1.
    EXPECT_EQ(strReplaceUserCode(QStringLiteral("::USER_KZ::-<:USER_NR:>"), QString(), true), "\\M\\K-\\0\\7");
    EXPECT_EQ(strReplaceUserCode(QStringLiteral("'::USER_KZ::-::USER_NR::'"), QString(), false), "'MK-07'")
        << "no backslashes without escape";
    // The id -1 stands for no record, and the value then comes from the global.
    EXPECT_EQ(strReplaceUserCode(QStringLiteral("'::USER_KZ::'"), QStringLiteral("-1"), false), "'GK'");
    // In strReplaceGloConst the escape flag also decides the source: the record with escape on,
    // the globals with it off.
    EXPECT_EQ(strReplaceGloConst(QStringLiteral("::USER_KZ:: ::USER_NR::"), true, false), "\\M\\K \\0\\7");
    EXPECT_EQ(strReplaceGloConst(QStringLiteral("'::USER_KZ::' ::USER_NR::"), false, false), "'GK' 99");
    setGlo("GloUserD010200_ID", QStringLiteral("-1"));
    EXPECT_EQ(strReplaceUserCode(QStringLiteral("::USER_KZ::"), QString(), true), "\\G\\K");
}

TEST_F(GloConstants, UserCodesInActionOptionsAreArgumentsNoSql)
{
    // The same macro stands once inside an action's option and once in SQL, so one call must give
    // the bare code first and a quoted literal second.
    const QString script = QStringLiteral("<:filecopy(/srv/::USER_KZ::.txt, /tmp/x):> where k = ::USER_KZ::");
    const struct {
        const char *kz;
        const char *script;
        const char *argument;
    } cases[] = {
        { "AB", "<:filecopy(/srv/AB.txt, /tmp/x):> where k = 'AB'", "/srv/AB.txt" },
        { "O'B", "<:filecopy(/srv/O'B.txt, /tmp/x):> where k = 'O''B'", "/srv/O'B.txt" },
        // A code that could end its argument is left for the action, which fills in each argument on its own.
        { "A,B", "<:filecopy(/srv/::USER_KZ::.txt, /tmp/x):> where k = 'A,B'", "/srv/A,B.txt" },
    };
    for (const auto &c : cases) {
        setGlo("GloD010200_KZ", QString::fromUtf8(c.kz));
        EXPECT_EQ(strReplaceGloConst(script, false, false), QString::fromUtf8(c.script)) << c.kz;
        // Here the text is one argument already split off, so a comma in the code can no longer
        // divide it and is filled in.
        EXPECT_EQ(strReplaceGloConstInArgument(QStringLiteral("/srv/::USER_KZ::.txt")), QString::fromUtf8(c.argument))
            << c.kz;
    }
}

TEST_F(GloConstants, UserCodesEnterSqlAsData)
{
    // One macro stands inside quotes and one without, and both must end up as exactly one literal.
    const QString sql
        = QStringLiteral("select count(*) from vis_d010200 where kuerzel = '::USER_KZ::' or code = ::USER_NR::");
    EXPECT_EQ(strReplaceUserCode(sql, QStringLiteral("U2"), false),
        "select count(*) from vis_d010200 where kuerzel = 'x'' or ''1''=''1' or code = '1 or 1=1'");
    // Only U2 matches. If its code left the literal, 1=1 would be true for U1 as well and the
    // count would be at least 2.
    EXPECT_EQ(db->scalar(strReplaceUserCode(sql, QStringLiteral("U2"), false)), "1");
}

} // namespace
