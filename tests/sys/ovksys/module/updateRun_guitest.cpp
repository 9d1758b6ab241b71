// The updater once for real: the program's form with the built libovksys.so beside it in a program folder of its
// own, against the real cluster; the user's answers are scripted.
#include "apps/update/StrukturUpdate_Frm.h"
#include "apps/update/updateMainFrm.h"

#include "platform/win/winAnsi.h"
#include "tests/lib/data/ConnectionTestSupport.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class RealUpdateRun : public ::testing::Test {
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
        ASSERT_TRUE(QFile::copy(QStringLiteral(OVKSYS_LIBRARY), path("libovksys.so")));
        db->exec(QStringLiteral("DROP TABLE IF EXISTS vis_s00; DROP TABLE IF EXISTS t_upd;"
                                "CREATE TABLE vis_s00 (db_version varchar(30), gkz2 varchar(2), "
                                "kat_version varchar(30));"
                                "INSERT INTO vis_s00 VALUES ('1', '09', 'alt');"
                                "CREATE TABLE t_upd (n integer, section varchar(10))"));
        writeConnectionFile(path("conn.ini"), user, db->conninfo());
        writeFile(path("common.sql"), "insert into t_upd values (1, 'COMMON');\r\n");
        writeFile(path("state.sql"), "insert into t_upd values (2, '09');\r\n");
        writeFile(path("to2.sql"), "update vis_s00 set db_version = '2';\r\n");
        form = std::make_unique<TUpdateMain_Frm>(dir.path());
    }
    void TearDown() override { form.reset(); }

    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    void writeIni(const QByteArray &app, const QByteArray &sections)
    {
        writeFile(path("update.ini"),
            "[App]\r\nConnection=" + path("conn.ini").toUtf8() + "\r\nConfirmLogin=0\r\n" + app + sections
                + "[COMMON]\r\na=S;common.sql\r\n[09]\r\na=S;state.sql\r\n");
    }
    QStringList log() const { return form->edProtokoll->toPlainText().split(u'\n'); }
    static QString scalar(const char *sql) { return db->scalar(QString::fromLatin1(sql)); }

    static TestDatabase *db;
    static QString user;
    QTemporaryDir dir;
    std::unique_ptr<TUpdateMain_Frm> form;
};

TestDatabase *RealUpdateRun::db = nullptr;
QString RealUpdateRun::user;

TEST_F(RealUpdateRun, ARunWithoutStructureUpdateRunsBothSectionsAndWritesTheCatalogueVersionAndTheLog)
{
    writeIni("DB_Version=1\r\nKat_Version=7.1\r\n", "");
    form->btnStart->click();
    EXPECT_EQ(log().mid(2),
        QStringList({ u"Connect ..."_qs, u"Connect ok"_qs, u"Strukturupdate nicht erforderlich"_qs,
            u"Update erfolgreich durchgeführt"_qs }));
    EXPECT_EQ(scalar("SELECT string_agg(section, ',' ORDER BY n) FROM t_upd"), QStringLiteral("COMMON,09"));
    EXPECT_EQ(scalar("SELECT kat_version FROM vis_s00"), QStringLiteral("7.1"));
    EXPECT_EQ(scalar("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                     "AND pid <> pg_backend_pid()"),
        QStringLiteral("0"));

    const QByteArray text = readFile(path("update.log"));
    for (const char *entry :
        { "Update gestartet am/um", "Fuehre Script-Updates aus", "Script erfolgreich ausgef", "Update beendet am/um" })
        EXPECT_TRUE(text.contains(entry)) << entry << "\n" << text.constData();
    EXPECT_EQ(scalar("SELECT count(*) FROM vis_d91 WHERE code = 'UPDATE_EXEC_SCRIPT_OK'"), QStringLiteral("2"));
}

TEST_F(RealUpdateRun, TheConfirmedPasswordAllowsTheStructureUpdate)
{
    writeIni("DB_Version=2\r\nDB_UpdateVersion=1\r\nKat_Version=7.2\r\n", "[SCRIPT]\r\na=S;to2.sql\r\n");
    QString shownUser;
    onNextDialog([&shownUser](QDialog *dialog) {
        auto *structure = qobject_cast<TStrukturUpdateFrm *>(dialog);
        ASSERT_NE(structure, nullptr);
        shownUser = structure->edUser->text();
        structure->edPasswort->setText(QStringLiteral(" ge;heim "));
        structure->btnTestConn->click();
        ASSERT_TRUE(structure->btnOk->isEnabled());
        structure->btnOk->click();
    });
    form->btnStart->click();
    EXPECT_EQ(shownUser, user);
    EXPECT_EQ(log().last(), QStringLiteral("Update erfolgreich durchgeführt"));
    EXPECT_EQ(scalar("SELECT db_version || '/' || kat_version FROM vis_s00"), QStringLiteral("2/7.2"));
    EXPECT_EQ(scalar("SELECT count(*) FROM t_upd"), QStringLiteral("2"));
}

// A password in the database alias (a connection string may carry one) is shown nowhere: the question names the
// user, the server and the database, the dialog shows those, the log file and the run-log table hold none of it.
TEST_F(RealUpdateRun, TheQuestionAndTheDialogNameUserServerAndDatabaseButNoSecret)
{
    const QString alias = db->conninfo() + QStringLiteral(" password=AliasGeheim7");
    writeConnectionFile(path("conn.ini"), user, alias);
    writeFile(path("update.ini"),
        "[App]\r\nConnection=" + path("conn.ini").toUtf8()
            + "\r\nConfirmLogin=1\r\nDB_Version=2\r\nDB_UpdateVersion=1\r\n[SCRIPT]\r\na=S;to2.sql\r\n"
              "[COMMON]\r\n[09]\r\n");
    QString question;
    QStringList shown;
    onNextDialogs({
        [&question](QDialog *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            ASSERT_NE(box, nullptr);
            question = box->text();
            box->button(QMessageBox::Yes)->click();
        },
        [&shown](QDialog *dialog) {
            auto *structure = qobject_cast<TStrukturUpdateFrm *>(dialog);
            ASSERT_NE(structure, nullptr);
            shown
                = QStringList { structure->edUser->text(), structure->edServer->text(), structure->edDatabase->text() };
            structure->edPasswort->setText(QStringLiteral("geheim"));
            structure->btnTestConn->click();
            structure->btnOk->click();
        },
    });
    form->btnStart->click();
    const QString server = conninfoHost(db->conninfo());
    EXPECT_EQ(question,
        u"Wollen Sie das Update für das Datenbank-Login " + user + u'@' + server + u'/' + db->name()
            + u" durchführen?");
    EXPECT_EQ(shown, QStringList({ user, server, db->name() }));
    EXPECT_EQ(log().last(), QStringLiteral("Update erfolgreich durchgeführt"));
    EXPECT_FALSE(readFile(path("update.log")).contains("AliasGeheim7"));
    EXPECT_TRUE(stringFromAnsi(readFile(path("update.log"))).contains(u"DB-Verbindung: " + user + u'@' + server));
    EXPECT_EQ(scalar("SELECT count(*) FROM vis_d91 WHERE concat_ws(' ', bez, info_1, info_2, info_3, info_4, bem) "
                     "LIKE '%AliasGeheim7%'"),
        QStringLiteral("0"));
}

// The connection files that the project's scripts used to write (Oracle=0: a log-on without password) describe no
// Oracle login: the library refuses them, and the window and the log file say why.
TEST_F(RealUpdateRun, AConnectionFileWithoutOracleLoginNamesTheLibrarysReason)
{
    writeIni("DB_Version=1\r\n", "");
    writeFile(path("conn.ini"),
        "[Login]\r\nOracle=0\r\nUser=" + user.toUtf8() + "\r\nAlias=" + db->conninfo().toUtf8() + "\r\n");
    form->btnStart->click();
    const QString reason = QStringLiteral("Der MSSQL-Server wird in dieser Version der DLL nicht mehr unterstützt.");
    EXPECT_EQ(log().mid(2),
        QStringList({ u"Connect ..."_qs, u"Fehler beim Connect: "_qs + reason,
            u"Die Datenbankverbindung konnte nicht aufgebaut werden"_qs, u"  Fehler beim Aufbau der Connection"_qs }));
    EXPECT_TRUE(stringFromAnsi(readFile(path("update.log"))).contains(u"Fehler beim Connect " + reason));
}

// A log-on that may not read VIS_S00 (SQLSTATE 42501) has connected: the check fails as an internal error, not as
// a connection that could not be built, and the log file keeps the server's reason.
TEST_F(RealUpdateRun, ALogOnThatMayNotReadTheVersionRecordFailsWithTheReasonInTheLogFile)
{
    db->exec(QStringLiteral("DROP ROLE IF EXISTS upd_ohne_s00; CREATE ROLE upd_ohne_s00 LOGIN"));
    writeConnectionFile(path("conn.ini"), QStringLiteral("upd_ohne_s00"), db->conninfo());
    writeIni("DB_Version=1\r\n", "");
    form->btnStart->click();
    EXPECT_EQ(log().mid(2), QStringList({ u"Connect ..."_qs, u"Connect ok"_qs, u"Fehler: Interner Fehler"_qs }));
    const QString text = stringFromAnsi(readFile(path("update.log")));
    EXPECT_TRUE(text.contains(u"Interner Fehler in Funktion StructUpdateRequired"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"42501"_qs)) << text.toStdString();
    EXPECT_EQ(scalar("SELECT db_version || '/' || kat_version FROM vis_s00"), QStringLiteral("1/alt"));
    EXPECT_EQ(scalar("SELECT count(*) FROM t_upd"), QStringLiteral("0"));
    db->exec(QStringLiteral("DROP ROLE upd_ohne_s00"));
}

// A log-on that may not use the schema of the database's tables sees no VIS_S00, but the database is not new: no
// structure is built beside it in the log-on's own schema, and the run fails with the server's reason (to the log-on
// the table does not exist) in the log file.
TEST_F(RealUpdateRun, ALogOnWithoutUseOfTheTablesSchemaBuildsNoSecondStructure)
{
    writeFile(path("s00.sql"),
        "create table vis_s00 (db_version varchar(30), gkz2 varchar(2), kat_version varchar(30));\r\n"
        "insert into vis_s00 values ('2', '09', null);\r\n");
    for (const bool ownSchema : { false, true }) {
        db->exec(QStringLiteral("DROP ROLE IF EXISTS upd_eigen; CREATE ROLE upd_eigen LOGIN;"
                                "GRANT SELECT ON vis_s00 TO upd_eigen; REVOKE USAGE ON SCHEMA public FROM PUBLIC")
            + (ownSchema ? QStringLiteral(";CREATE SCHEMA upd_eigen AUTHORIZATION upd_eigen") : QString()));
        writeConnectionFile(path("conn.ini"), QStringLiteral("upd_eigen"), db->conninfo());
        writeIni("DB_Version=2\r\nDB_UpdateVersion=1\r\n", "[SCRIPT]\r\na=O;s00.sql\r\n");
        QFile::remove(path("update.log"));
        // Should the structure dialog come up, the administrator confirms the password as asked, and keeps no copy
        // of the log file after a failed run.
        bool asked = false;
        QTimer answers;
        QObject::connect(&answers, &QTimer::timeout, [&asked] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *structure = qobject_cast<TStrukturUpdateFrm *>(modal)) {
                asked = true;
                structure->edPasswort->setText(QStringLiteral("geheim"));
                structure->btnTestConn->click();
                structure->btnOk->click();
            } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                box->button(QMessageBox::No)->click();
            }
        });
        answers.start(10);
        form->btnStart->click();
        EXPECT_FALSE(asked) << ownSchema;
        EXPECT_EQ(log().mid(2), QStringList({ u"Connect ..."_qs, u"Connect ok"_qs, u"Fehler: Interner Fehler"_qs }))
            << ownSchema;
        EXPECT_TRUE(stringFromAnsi(readFile(path("update.log")))
                        .contains(u"Interner Fehler in Funktion StructUpdateRequired ORA-00942"_qs))
            << ownSchema;
        EXPECT_EQ(scalar("SELECT string_agg(n.nspname || '.' || c.relname || ' ' || s.db_version, ',') "
                         "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace, vis_s00 s "
                         "WHERE c.relname = 'vis_s00'"),
            QStringLiteral("public.vis_s00 1"))
            << ownSchema;
        db->exec(QStringLiteral("DROP SCHEMA IF EXISTS upd_eigen CASCADE; REVOKE SELECT ON vis_s00 FROM upd_eigen;"
                                "DROP ROLE upd_eigen; GRANT USAGE ON SCHEMA public TO PUBLIC"));
    }
}

} // namespace
