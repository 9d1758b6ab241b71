/*
 * Logs users on through LoadUserContext against a real test database and checks the result, the
 * keys returned, the global values set and the messages shown. The fixture's check() passes name,
 * password and client on and leaves the keys in members, glo() reads the globals, and io holds the
 * messages. The database is filled once for all tests, so those that change the row of user 12 put
 * its password back before they end. The last test calls the helpers for the vis_s50 table
 * directly.
 */
#include "lib/foundation/qzvMessages.h"
#include "lib/selection/S50Records.h"
#include "lib/selection/UserContext.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "tests/lib/data/ConnectionTestSupport.h"
#include "tests/lib/selection/UserFixture.h"
#include "tests/support/DebugLogCapture.h"
#include "tests/support/QtPrinters.h"

#include <QDate>

namespace {

// Holds the name as CheckTable types it, "meier", and not the stored code MEIER.
const QString Expired = QStringLiteral("Die Gültigkeit des Anmeldenamen \"meier\" ist abgelaufen.");

class UserContextTest : public UserFixture { };

// Every combination of name, password, stored hash and validity: only a known name with its right, non-blank
// password and a stored hash passes, and only then is the validity told.
TEST_F(UserContextTest, CheckTable)
{
    const QString right = QStringLiteral("Geheim");
    const QString hash = PasswordHash(right);
    struct Password {
        const char *name;
        QString text;
        bool right;
    };
    // The wrong password differs by a character and not just by case, because case doesn't count:
    // a later test logs on with "geheim".
    const Password passwords[]
        = { { "right", right, true }, { "wrong", QStringLiteral("geheim1"), false }, { "blank", QString(), false } };
    struct Stored {
        const char *name;
        QString value;
    };
    // The hash in small letters must pass like the one in capitals. The blank one is written as an
    // empty string, not as NULL.
    const Stored storedHashes[] = { { "upper", hash }, { "lower", hash.toLower() }, { "blank", QString() } };
    // The limits are reckoned from the current day, so the table stays true whenever it runs.
    const QDate today = QDate::currentDate();
    struct Validity {
        const char *name;
        QString begin, end;
        bool valid;
    };
    // Brings its own quotes, because the values go into the statement as they are and NULL must
    // stand there unquoted.
    const auto day = [](const QDate &d) -> QString { return u'\'' + d.toString(Qt::ISODate) + u'\''; };
    // Both limits are optional, and the last day counts in full: an end at 8 o'clock today is
    // still valid in the afternoon.
    const Validity validities[] = { { "none", QStringLiteral("NULL"), QStringLiteral("NULL"), true },
        { "start 1.1.1990", QStringLiteral("'1990-01-01'"), QStringLiteral("NULL"), true },
        { "start tomorrow", day(today.addDays(1)), QStringLiteral("NULL"), false },
        { "end yesterday", QStringLiteral("NULL"), day(today.addDays(-1)), false },
        { "end today", QStringLiteral("NULL"), day(today) + QStringLiteral("::timestamp + interval '8 hours'"),
            true } };
    // 2 names, 3 passwords, 3 stored hashes and 5 validities make 90 log-ons.
    for (const bool found : { true, false }) {
        for (const Password &password : passwords) {
            for (const Stored &stored : storedHashes) {
                for (const Validity &validity : validities) {
                    db->exec(QStringLiteral("UPDATE vis_s50 SET passwort = '%1', begin_date = %2, end_date = %3 "
                                            "WHERE sid = 12")
                                 .arg(stored.value, validity.begin, validity.end));
                    // Cleared for each log-on; otherwise the text of the one before could pass for
                    // this one's.
                    setGlo("GloError", QString());
                    io.clear();
                    const bool passes = found && password.right && !stored.value.isEmpty();
                    // With an end of yesterday, the right password gives the expiry message and a
                    // wrong one the general refusal. That refusal is the same for an unknown name,
                    // so it doesn't tell which part was wrong.
                    const QString expectedInfo = !passes ? UserCheckRefused : (validity.valid ? QString() : Expired);
                    const bool result = check(found ? QStringLiteral("meier") : QStringLiteral("MAIER"), password.text);
                    const std::string label = std::string(found ? "found" : "not found") + ", password " + password.name
                        + ", stored " + stored.name + ", " + validity.name;
                    EXPECT_EQ(result, passes && validity.valid) << label;
                    EXPECT_EQ(io.texts(QStringLiteral("Info")),
                        expectedInfo.isEmpty() ? QStringList() : QStringList { expectedInfo })
                        << label;
                    if (!result) {
                        EXPECT_EQ(glo("GloError"), expectedInfo) << label;
                    }
                    // The members keep their values from the log-on before, so after a success
                    // followed by a failure an empty key shows that LoadUserContext cleared it.
                    EXPECT_EQ(userSID, result ? QStringLiteral("12") : QString()) << label;
                    EXPECT_EQ(mandantSID, result ? QStringLiteral("10") : QString()) << label;
                }
            }
        }
    }
    // The last combination leaves a blank hash and an end date in the shared row; the tests that
    // follow need the original password and no limits.
    db->exec(QStringLiteral("UPDATE vis_s50 SET passwort = '%1', begin_date = NULL, end_date = NULL WHERE sid = 12")
                 .arg(hash));
}

TEST_F(UserContextTest, ASuccessfulCheckLoadsUserAndClient)
{
    // Another country is set first, to show that the log-on overwrites it with the country of the
    // client's register object.
    setGlo("GloStaat", QStringLiteral("AT"));
    ASSERT_TRUE(check(QStringLiteral("Meier"), QStringLiteral("geheim")));
    EXPECT_EQ(profile, QStringLiteral("5"));
    // The values come from several tables: user and client from vis_s50, the country by way of the
    // client's register object, the department through the user's P1. Role 5 is stored twice, in
    // the user's row and in vis_s5001, but is listed once.
    const std::pair<const char *, QString> expected[] = {
        { "GloUserSID", QStringLiteral("12") },
        { "GloMandantSID", QStringLiteral("10") },
        { "GloGroupSID", QStringLiteral("11") },
        { "GloD0102_ID", QStringLiteral("P1") },
        { "GloUser", QStringLiteral("MEIER") },
        { "GloUserName", QStringLiteral("Hans Meier") },
        { "GloUserCaption", QStringLiteral("MEIER (Hans Meier)") },
        { "GloUserParams", QStringLiteral("up=1") },
        { "GloMandantParams", QStringLiteral("mp=1") },
        { "GloIsSystem", QStringLiteral("0") },
        { "GloIsAdmin", QStringLiteral("0") },
        { "GloIsSuperAdmin", QStringLiteral("0") },
        { "GloMD_D0101_ID", QStringLiteral("OBJ1") },
        { "GloMD_D0101_SKZ", QStringLiteral("7") },
        { "GloStaat", QStringLiteral("DE") },
        { "GloStaat_Bez", QStringLiteral("Deutschland") },
        { "GloSystemMandantSID", QStringLiteral("1") },
        { "GloSystemUserSID", QStringLiteral("3") },
        { "GloD010200_ID", QStringLiteral("E1") },
        { "GloD010200_CODE", QStringLiteral("ABT1") },
        { "GloD010200_KZ", QStringLiteral("A1") },
        { "sGloUserName", QStringLiteral("Sachgebiet Meier") },
        { "GloUserRoles", QStringLiteral("6,5") },
        // The department's telephone wins; its blank e-mail is no address to write to.
        { "GloKom_Telefon", QStringLiteral("0302") },
        { "GloKom_Internet", QStringLiteral("www.amt.example.de") },
        { "GloKom_EMail", QStringLiteral(" ") },
        { "GloEMailTo", QStringLiteral("amt@example.de") },
        { "GloKom_Telefax", QString() },
    };
    for (const auto &[name, value] : expected)
        EXPECT_EQ(glo(name), value) << name;
    // Asked from the server itself, so the test holds on whatever version it runs.
    EXPECT_EQ(glo("GloDBVersionMain"),
        db->scalar(QStringLiteral("SELECT split_part(current_setting('server_version'), '.', 1)")));
    EXPECT_EQ(conn->getUpdUser(), QStringLiteral("12"));
    EXPECT_TRUE(io.messages().isEmpty());
}

TEST_F(UserContextTest, TheSystemGroupOfTheSystemClientMakesASuperAdmin)
{
    // MEIER exists in two clients. With the client "system" row 14 is meant, which has its own
    // password and belongs to the group SYSTEM.
    ASSERT_TRUE(check(QStringLiteral("meier"), QStringLiteral("System"), QStringLiteral("system")));
    for (const char *name : { "GloIsSystem", "GloIsAdmin", "GloIsSuperAdmin", "GloIsSuperAdmin0" })
        EXPECT_EQ(glo(name), QStringLiteral("1")) << name;
    // This user has neither roles nor a department; the globals then hold "0" and "-1" instead of
    // being empty.
    EXPECT_EQ(glo("GloUserRoles"), QStringLiteral("0"));
    EXPECT_EQ(glo("GloD010200_ID"), QStringLiteral("-1"));
}

TEST_F(UserContextTest, AnEmptyUserNameBecomesTheLoginName)
{
    // Row 13 has an empty name, so the code steps in for it; the caption keeps its brackets with
    // nothing between them. The quote in the code must also get through the SQL unharmed.
    ASSERT_TRUE(check(QStringLiteral("o'neil"), QStringLiteral("Geheim")));
    EXPECT_EQ(glo("GloUserName"), QStringLiteral("O'NEIL"));
    EXPECT_EQ(glo("GloUserCaption"), QStringLiteral("O'NEIL ()"));
}

TEST_F(UserContextTest, AQuotedClientCodeIsOnlyAName)
{
    EXPECT_FALSE(check(QStringLiteral("MEIER"), QStringLiteral("Geheim"), QStringLiteral("X') OR (1=1")));
    EXPECT_EQ(io.texts(QStringLiteral("Info")),
        QStringList { QStringLiteral("Der Mandant 'X') OR (1=1' wurde nicht gefunden.") });
    // The whole text was looked up as a code: no statement broke on the quote, and the OR had no
    // effect.
    EXPECT_TRUE(sqlErrors.isEmpty());
    EXPECT_EQ(userSID, QString());
    EXPECT_EQ(mandantSID, QString());
    EXPECT_EQ(glo("GloUserSID"), QStringLiteral("-1"));
}

TEST_F(UserContextTest, WithoutTheSuperAdminNobodyLogsIn)
{
    // MEIER's own name and password are right; the missing super-admin alone makes the log-on
    // fail.
    setGlo("GloDBAUser", QStringLiteral("NOBODY"));
    EXPECT_FALSE(check(QStringLiteral("MEIER"), QStringLiteral("Geheim")));
    EXPECT_EQ(io.texts(QStringLiteral("Error")),
        QStringList { QStringLiteral("Der Benutzer 'Super-Admin' wurde nicht gefunden. Das System kann nicht "
                                     "gestartet werden.Benachrichtigen Sie bitte Ihren System-Administrator.") });
    EXPECT_EQ(glo("GloUserSID"), QStringLiteral("-1"));
}

TEST_F(UserContextTest, AGivenHashIsComparedInsteadOfThePassword)
{
    // The hash decides: it passes here with an empty password, and the call below fails although
    // the password itself is right.
    EXPECT_TRUE(LoadUserContext(conn.get(), QStringLiteral("MEIER"), QString(),
        PasswordHash(QStringLiteral("Geheim")).toLower(), profile, mandantSID, userSID, QStringLiteral("AMT")));
    EXPECT_FALSE(LoadUserContext(conn.get(), QStringLiteral("MEIER"), QStringLiteral("Geheim"),
        PasswordHash(QStringLiteral("anders")), profile, mandantSID, userSID, QStringLiteral("AMT")));
}

// Neither the password nor its hash reaches the SQL log, the debug monitor or a message.
TEST_F(UserContextTest, NoSecretInProtocolOrMonitor)
{
    DebugLogCapture monitor;
    RecordingConnection logged;
    logOnTo(logged, db->conninfo(), user, dir.path());
    logged.setProtUse(true);
    ASSERT_TRUE(FindDebugLogWindow());
    const QString password = QStringLiteral("Geheim");
    const QString newPassword = QStringLiteral("Neu-Geheim7");
    QString profileSID, client, userKey;
    EXPECT_TRUE(LoadUserContext(
        &logged, QStringLiteral("MEIER"), password, QString(), profileSID, client, userKey, QStringLiteral("AMT")));
    // A refused password is tried too, since a mistyped one may be close to the real one and must
    // not be recorded either.
    EXPECT_FALSE(LoadUserContext(&logged, QStringLiteral("MEIER"), QStringLiteral("Falsch1"), QString(), profileSID,
        client, userKey, QStringLiteral("AMT")));
    std::unique_ptr<TovkDatasource> ds = newThrowAwayDataSource(&logged, QStringLiteral("p0"), true);
    EXPECT_TRUE(SetS50Passw(&logged, ds.get(), QStringLiteral("MEIER"), newPassword, QStringLiteral("10")));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT passwort FROM vis_s50 WHERE sid = 12")), PasswordHash(newPassword));
    // Runs on db and not on the logged connection, so the hash in this statement doesn't enter the
    // recorded lines.
    db->exec(QStringLiteral("UPDATE vis_s50 SET passwort = '%1' WHERE sid = 12").arg(PasswordHash(password)));

    QStringList seen = logged.lines + monitor.lines();
    for (const ScriptedIO::Message &message : io.messages())
        seen << message.text;
    // Without recorded lines the search below would find nothing and prove nothing.
    ASSERT_FALSE(logged.lines.isEmpty());
    const QStringList secrets = { password, QStringLiteral("Falsch1"), newPassword, PasswordHash(password),
        PasswordHash(QStringLiteral("Falsch1")), PasswordHash(newPassword) };
    for (const QString &line : seen) {
        for (const QString &secret : secrets) {
            // Case is ignored because a hash in small letters would give away as much as one in
            // capitals.
            EXPECT_FALSE(line.contains(secret, Qt::CaseInsensitive))
                << secret.toStdString() << " in " << line.toStdString();
        }
    }
}

TEST_F(UserContextTest, S50Helpers)
{
    std::unique_ptr<TovkDatasource> ds = newThrowAwayDataSource(conn.get(), QStringLiteral("p0"), true);
    // A client (kind 1) is found by its code alone; the user lookups below (kind 3) also need the
    // client's SID.
    EXPECT_EQ(
        GetS50SID(conn.get(), ds.get(), QStringLiteral("1"), QStringLiteral("amt"), QString()), QStringLiteral("10"));
    // The code MEIER occurs twice, and the client decides: 1 gives row 14, while AMT's MEIER is
    // row 12.
    EXPECT_EQ(GetS50SID(conn.get(), ds.get(), QStringLiteral("3"), QStringLiteral("meier"), QStringLiteral("1")),
        QStringLiteral("14"));
    EXPECT_EQ(GetS50SID(conn.get(), ds.get(), QStringLiteral("3"), QStringLiteral("o'neil"), QStringLiteral("10")),
        QStringLiteral("13"));
    // A client key that isn't a number finds nothing and, as the next check shows, gives no
    // message.
    EXPECT_EQ(GetS50SID(conn.get(), ds.get(), QStringLiteral("3"), QStringLiteral("meier"), QStringLiteral("1 or 1=1")),
        QString());
    EXPECT_TRUE(io.messages().isEmpty());
    EXPECT_EQ(GetS50SID(conn.get(), ds.get(), QStringLiteral("3"), QStringLiteral("meier"), QString()), QString());
    EXPECT_FALSE(SetS50Passw(conn.get(), ds.get(), QStringLiteral("meier"), QStringLiteral("x"), QString()));
    // One message from each of the two calls with an empty client key, the lookup and the password
    // change.
    EXPECT_EQ(io.texts(QStringLiteral("Error")), QStringList(2, QStringLiteral("MandantSID ist leer.")));
    // Several fields come back in the order asked for, joined by semicolons.
    EXPECT_EQ(GetS50Value(conn.get(), ds.get(), QStringLiteral("12"), QStringLiteral("code;bez")),
        QStringLiteral("MEIER;Hans Meier"));
    EXPECT_EQ(GetS50Value(conn.get(), ds.get(), QString(), QStringLiteral("code")), QString());
    // No row has this code in client 10, so there is no password to change and the call reports
    // failure.
    EXPECT_FALSE(
        SetS50Passw(conn.get(), ds.get(), QStringLiteral("NIEMAND"), QStringLiteral("x"), QStringLiteral("10")));
}

} // namespace
