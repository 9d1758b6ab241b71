// The program's session on the cluster: the logged-on user gets the department and district rights that the
// installation keeps in settings.ini, and rights that cannot be read refuse the log-on with the section to mend.
#include "host/HostSession.h"

#include "lib/controls/ControlColors.h"
#include "lib/controls/ControlState.h"
#include "lib/controls/ovkEdit.h"
#include "lib/dialogs/ovkWinIO.h"
#include "lib/foundation/ovkContext.h"
#include "tests/lib/data/ConnectionTestSupport.h"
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

    static TestDatabase *db;
    static QString user;
};

TestDatabase *HostSessionRights::db = nullptr;
QString HostSessionRights::user;

struct RightsCase {
    const char *what;
    // The lines of the user's section; %1 stands for the log-on name in the section's name.
    const char *settings;
    bool loggedOn;
    // Departments for writing | districts for reading | GloMandantSID; or the start of the error text.
    QString seen;
};

TEST_F(HostSessionRights, TheUserGetsTheRightsOfHisSectionInSettingsIni)
{
    const RightsCase cases[] = {
        { "departments, districts and client",
            "[Rechte.%1]\r\nFachbereiche=DH\r\nBezirke=01001; 01055\r\nMandantSID=-1\r\n", true,
            "HD | 01001;01055 | -1" },
        { "all departments", "[Rechte.%1]\r\nFachbereiche=%\r\nBezirke=01\r\n", true, "% | 01 | (keiner)" },
        { "another user's section", "[Rechte.%1x]\r\nFachbereiche=DH\r\nBezirke=01001\r\n", true, " |  | (keiner)" },
        { "a district that is no key", "[Rechte.%1]\r\nFachbereiche=D\r\nBezirke=01001;Nord\r\n", false,
            "Die Rechte in settings.ini, Abschnitt [Rechte.%1], sind ungültig: Ungültiger ZB-String" },
        { "a client that is no number", "[Rechte.%1]\r\nMandantSID=eins\r\n", false,
            "Die Rechte in settings.ini, Abschnitt [Rechte.%1], sind ungültig: MandantSID \"eins\" ist keine Zahl." },
    };
    for (const RightsCase &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        writeConnectionFile(dir.filePath(QStringLiteral("conn.ini")), user, db->conninfo());
        writeFile(dir.filePath(QStringLiteral("settings.ini")), QString::fromUtf8(c.settings).arg(user).toUtf8());
        TovkWinIO io;
        HostSession session(dir.path(), io);
        QString errors;
        QTextStream err(&errors);
        const bool loggedOn = session.logOn(dir.filePath(QStringLiteral("conn.ini")), err);
        err.flush();
        EXPECT_EQ(loggedOn, c.loggedOn) << errors.toStdString();
        if (!c.loggedOn) {
            EXPECT_TRUE(errors.startsWith(c.seen.arg(user))) << errors.toStdString();
            continue;
        }
        EXPECT_EQ(GlobalContext->GetFBByCode(flMenu, faWrite) + QStringLiteral(" | ")
                + GlobalContext->GetZBByCode(zlUser, zaRead) + QStringLiteral(" | ")
                + GlobalContext->GloParam(QStringLiteral("GloMandantSID"), QStringLiteral("(keiner)")),
            c.seen);
        EXPECT_EQ(GlobalContext->GetFBByCode(flMenu, faQuery), GlobalContext->GetFBByCode(flMenu, faWrite));
        EXPECT_EQ(GlobalContext->GetZBByCode(zlUser, zaWrite), GlobalContext->GetZBByCode(zlUser, zaRead));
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
