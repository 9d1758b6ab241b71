// The program's session on the cluster: the connection file's log-on name and password pass the user check of
// the client that config.ini names, the user context is loaded and the user gets the department and district rights
// that the installation keeps in settings.ini; a refused check or rights that cannot be read refuse the log-on.
#include "host/HostSession.h"

#include "host/HostRun.h"
#include "lib/controls/ControlColors.h"
#include "lib/controls/ControlState.h"
#include "lib/controls/ovkEdit.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/dialogs/ovkWinIO.h"
#include "lib/foundation/ovkContext.h"
#include "tests/lib/data/ConnectionTestSupport.h"
#include "tests/support/HostLogin.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class HostSessionRights : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = new TestDatabase;
        user = db->scalar(QStringLiteral("SELECT current_user"));
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        addHostLogin(*db, user, dir.path());
        db->exec(
            QStringLiteral("UPDATE vis_s50 SET passwort = upper(md5('GEHEIM123')), end_date = NULL WHERE sid = 20"));
        writeConnectionFile(dir.filePath(QStringLiteral("conn.ini")), user, db->conninfo());
    }

    // Logs on as the program does, unattended: the interaction service's messages land in the error text too.
    bool logOn(const QByteArray &Settings)
    {
        writeFile(dir.filePath(QStringLiteral("settings.ini")), QString::fromUtf8(Settings).arg(user).toUtf8());
        TovkWinIO io;
        QTextStream err(&errors);
        setHostUnattended(io, err, true);
        HostSession session(dir.path(), io);
        const bool loggedOn = session.logOn(dir.filePath(QStringLiteral("conn.ini")), err);
        err.flush();
        rights = GlobalContext->GetFBByCode(flMenu, faWrite) + QStringLiteral(" | ")
            + GlobalContext->GetZBByCode(zlUser, zaRead);
        client = GlobalContext->GloParam(QStringLiteral("GloMandantSID"), QStringLiteral("(keiner)"));
        loggedUser = GlobalContext->GloParam(QStringLiteral("GloUser"), QString());
        defaultConnection = GetDefaultConnection() == &session.connection();
        EXPECT_EQ(GlobalContext->GetFBByCode(flMenu, faQuery), GlobalContext->GetFBByCode(flMenu, faWrite));
        EXPECT_EQ(GlobalContext->GetZBByCode(zlUser, zaWrite), GlobalContext->GetZBByCode(zlUser, zaRead));
        return loggedOn;
    }

    static TestDatabase *db;
    static QString user;
    QTemporaryDir dir;
    QString errors;
    QString rights;
    QString client;
    QString loggedUser;
    bool defaultConnection = false;
};

TestDatabase *HostSessionRights::db = nullptr;
QString HostSessionRights::user;

const QByteArray ClerkRights = "[Rechte.%1]\r\nFachbereiche=DH\r\nBezirke=01001; 01055\r\n";

struct RightsCase {
    const char *what;
    // The lines of the user's section; %1 stands for the log-on name in the section's name.
    const char *settings;
    bool loggedOn;
    // Departments for writing | districts for reading; or the start of the error text.
    QString seen;
};

TEST_F(HostSessionRights, TheCheckedUserGetsTheRightsOfHisSectionInSettingsIni)
{
    const RightsCase cases[] = {
        { "departments and districts", ClerkRights.constData(), true, "HD | 01001;01055" },
        { "all departments", "[Rechte.%1]\r\nFachbereiche=%\r\nBezirke=01\r\n", true, "% | 01" },
        { "another user's section", "[Rechte.%1x]\r\nFachbereiche=DH\r\nBezirke=01001\r\n", true, " | " },
        { "a client key of the section counts no more", "[Rechte.%1]\r\nFachbereiche=D\r\nMandantSID=eins\r\n", true,
            "D | " },
        { "a district that is no key", "[Rechte.%1]\r\nFachbereiche=D\r\nBezirke=01001;Nord\r\n", false,
            "Die Rechte in settings.ini, Abschnitt [Rechte.%1], sind ungültig: Ungültiger ZB-String" },
        // Letters that name no department would leave the clerk without any department and without a word.
        { "departments in small letters", "[Rechte.%1]\r\nFachbereiche=dh\r\nBezirke=01001\r\n", false,
            "Die Rechte in settings.ini, Abschnitt [Rechte.%1], sind ungültig: Ungültiger FB-String \"dh\"" },
        { "a letter that is no department", "[Rechte.%1]\r\nFachbereiche=DX\r\nBezirke=01001\r\n", false,
            "Die Rechte in settings.ini, Abschnitt [Rechte.%1], sind ungültig: Ungültiger FB-String \"DX\"" },
        { "departments with separators", "[Rechte.%1]\r\nFachbereiche=D; H\r\nBezirke=01001\r\n", true, "HD | 01001" },
    };
    for (const RightsCase &c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        EXPECT_EQ(logOn(c.settings), c.loggedOn) << errors.toStdString();
        if (!c.loggedOn) {
            EXPECT_TRUE(errors.startsWith(c.seen.arg(user))) << errors.toStdString();
            EXPECT_FALSE(defaultConnection);
            continue;
        }
        EXPECT_EQ(rights, c.seen);
        // The client and the user come from the user check.
        EXPECT_EQ(client, QStringLiteral("-1"));
        EXPECT_EQ(loggedUser, user.toUpper());
        EXPECT_TRUE(defaultConnection);
    }
}

struct RefusalCase {
    const char *what;
    const char *sql;
    const char *config;
    // What the user is told.
    const char *told;
};

TEST_F(HostSessionRights, ARefusedUserCheckGrantsNothingAndRefusesTheLogOn)
{
    const RefusalCase cases[] = {
        { "wrong password", "UPDATE vis_s50 SET passwort = upper(md5('ANDERS')) WHERE sid = 20", nullptr,
            "Die Anmeldeinformationen sind nicht gültig." },
        { "expired", "UPDATE vis_s50 SET end_date = current_date - 1 WHERE sid = 20", nullptr,
            "Die Gültigkeit des Anmeldenamen" },
        { "another client", nullptr, "[Login]\r\nDBAMandant=SYSTEM\r\nDBAUser=ADMIN\r\nMandant=NIRGENDS\r\n",
            "Der Mandant 'NIRGENDS' wurde nicht gefunden." },
        { "the user is in the system client, which config.ini names by default", nullptr,
            "[Login]\r\nDBAMandant=SYSTEM\r\nDBAUser=ADMIN\r\n", "Die Anmeldeinformationen sind nicht gültig." },
        { "no super-admin named", nullptr, "[Login]\r\nDBAMandant=SYSTEM\r\nMandant=AMT\r\n",
            "Der Benutzer 'Super-Admin' wurde nicht gefunden." },
    };
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (c.sql)
            db->exec(QString::fromUtf8(c.sql));
        if (c.config)
            writeFile(dir.filePath(QStringLiteral("config.ini")), c.config);
        errors.clear();
        EXPECT_FALSE(logOn(ClerkRights));
        EXPECT_TRUE(errors.contains(QString::fromUtf8(c.told))) << errors.toStdString();
        EXPECT_TRUE(errors.contains(QStringLiteral("Die Anmeldung von '%1' beim Mandanten").arg(user)))
            << errors.toStdString();
        EXPECT_FALSE(errors.contains(QStringLiteral("Geheim123"), Qt::CaseInsensitive)) << errors.toStdString();
        EXPECT_EQ(rights, QStringLiteral(" | "));
        EXPECT_FALSE(defaultConnection);
    }
}

// The program's fields show focus and the disabled state in the installation's colours, never black.
TEST(HostSessionColours, FocusedAndDisabledFieldsAreNotPaintedBlack)
{
    QTemporaryDir config;
    TovkWinIO io;
    HostSession session(config.path(), io);
    QWidget form;
    auto *focused = new TovkEdit(&form);
    auto *disabled = new TovkEdit(&form);
    auto *layout = new QVBoxLayout(&form);
    layout->addWidget(focused);
    layout->addWidget(disabled);
    form.show();
    QApplication::setActiveWindow(&form);
    focused->setFocus();
    QApplication::processEvents();
    ctrlEnable(disabled, false, true);
    EXPECT_NE(controlColor(focused), clBlack);
    EXPECT_NE(controlColor(disabled), clBlack);
}

} // namespace
