// The updater as an administrator gets it from cmake --install: its window on the installed program folder, with
// the update.ini, the schema scripts and the libovksys.so installed there, against a new database and then against
// the same database once it is current. The connection file is chosen when the run asks for it; the answers are
// scripted as the administrator gives them.
#include "apps/update/StrukturUpdate_Frm.h"
#include "apps/update/updateMainFrm.h"

#include "lib/foundation/qzvFiles.h"
#include "platform/win/winAnsi.h"
#include "tests/lib/data/ConnectionTestSupport.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString BinDir = QStringLiteral(INSTALLED_BIN);

class InstalledUpdater : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QFile::exists(QDir(BinDir).filePath(QStringLiteral("update"))));
        QFile::remove(logFile());
        writeConnectionFile(connIni(), user, db.conninfo());
    }

    QString connIni() const { return dir.filePath(QStringLiteral("conn.ini")); }
    static QString logFile() { return QDir(BinDir).filePath(QStringLiteral("update.log")); }
    QStringList log() const { return form.edProtokoll->toPlainText().split(u'\n'); }
    QString s00() const { return db.scalar(QStringLiteral("SELECT db_version || '|' || kat_version FROM vis_s00")); }
    static QString app(const char *key)
    {
        return readIni(
            QDir(BinDir).filePath(QStringLiteral("update.ini")), QStringLiteral("App"), QString::fromLatin1(key));
    }

    // The installed update.ini names no connection: Yes to the question, the file chosen, Yes to the log-in.
    QList<std::function<void(QDialog *)>> chooseConnectionAndConfirm()
    {
        const QString file = connIni();
        return {
            [](QDialog *dialog) { pressYes(dialog); },
            [file](QDialog *dialog) {
                auto *files = qobject_cast<QFileDialog *>(dialog);
                ASSERT_NE(files, nullptr);
                files->selectFile(file);
                QMetaObject::invokeMethod(files, "accept");
            },
            [](QDialog *dialog) { pressYes(dialog); },
        };
    }
    static void pressYes(QDialog *dialog)
    {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::Yes)->click();
    }

    TestDatabase db { TestDatabase::Start::Empty };
    const QString user = db.scalar(QStringLiteral("SELECT current_user"));
    QTemporaryDir dir;
    TUpdateMain_Frm form { BinDir };
};

TEST_F(InstalledUpdater, BuildsANewDatabaseThenFindsItCurrent)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QList<std::function<void(QDialog *)>> answers = chooseConnectionAndConfirm();
    answers << [](QDialog *dialog) {
        auto *structure = qobject_cast<TStrukturUpdateFrm *>(dialog);
        ASSERT_NE(structure, nullptr);
        structure->edPasswort->setText(QStringLiteral("Geheim123"));
        structure->btnTestConn->click();
        ASSERT_TRUE(structure->btnOk->isEnabled());
        structure->btnOk->click();
    };
    onNextDialogs(answers);
    QTest::mouseClick(form.btnStart, Qt::LeftButton);
    const QString updateIni = QDir::toNativeSeparators(QDir(BinDir).filePath(QStringLiteral("update.ini")));
    EXPECT_EQ(log(),
        QStringList({ u"Starte Update mit Ini-Datei " + updateIni, u"Connection-Ini-Datei " + connIni(),
            u"Connect ..."_qs, u"Connect ok"_qs, u"Update erfolgreich durchgeführt"_qs }));
    EXPECT_EQ(s00(), app("DB_Version") + u'|' + app("Kat_Version"));

    // Current now: no structure dialog.
    onNextDialogs(chooseConnectionAndConfirm());
    QTest::mouseClick(form.btnStart, Qt::LeftButton);
    EXPECT_EQ(log().mid(2),
        QStringList({ u"Connect ..."_qs, u"Connect ok"_qs, u"Strukturupdate nicht erforderlich"_qs,
            u"Update erfolgreich durchgeführt"_qs }));

    const QString text = stringFromAnsi(readFile(logFile()));
    EXPECT_EQ(text.count(u"Update gestartet am/um"), 3) << text.toStdString();
    EXPECT_EQ(text.count(u"Update beendet am/um"), 3);
    EXPECT_TRUE(text.contains(u"Tabelle VIS_S00 nicht vorhanden: Struktur-Update ab dem ersten Script"));
    EXPECT_TRUE(text.contains(u"schema/0056_vis_s00.sql"));
    EXPECT_FALSE(text.contains(u"Fehler"));
}

} // namespace
