// The structure update shows its progress where there are windows: one dialog for the SCRIPT section, closed when
// the section ends; the other sections show none.
#include "sys/ovksys/ovkSysDM.h"

#include "lib/foundation/ovkProgressDlg.h"
#include "platform/win/winAnsi.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/TestFiles.h"

#include <QTimer>

namespace {

// Drives one update file through `ExecScript` while a zero-interval timer watches the shared
// progress dialog from inside the call. The fixture's table holds version 1 and state 09.
// `to2.sql` therefore has to raise the version in SCRIPT before COMMON and the section named after
// the state may run. The dialog is checked as the timer saw it, the database afterwards.
class SectionProgressTest : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        createDatabase("DROP TABLE IF EXISTS vis_s00;"
                       "CREATE TABLE vis_s00 (db_version varchar(30), gkz2 varchar(2), kat_version varchar(30));"
                       "INSERT INTO vis_s00 VALUES ('1', '09', 'alt');"
                       "CREATE TABLE t_upd (n integer);");
    }
    void file(const char *name, const char *text) const
    {
        writeFile(dir.filePath(QString::fromLatin1(name)), ansiFromString(QString::fromLatin1(text)));
    }
};

// What the progress dialog showed while it was up.
struct SeenProgress {
    int opened = 0;
    QString title;
    QString message;
    // Starts at -1 so that a dialog never seen differs from one whose maximum is 0.
    int max = -1;
};

TEST_F(SectionProgressTest, TheScriptSectionShowsOneDialogWithALineCountAndClosesIt)
{
    file("to2.sql", "update vis_s00 set db_version = '2';\r\n");
    file("ok.sql", "insert into t_upd values (1);\r\n");
    const QString ini = dir.filePath(QStringLiteral("update.ini"));
    file("update.ini",
        "[App]\r\nDB_Version=2\r\nDB_UpdateVersion=1\r\n[SCRIPT]\r\na=S;ok.sql\r\nb=S;to2.sql\r\n"
        "[COMMON]\r\na=S;ok.sql\r\n[09]\r\na=S;ok.sql\r\n");
    TdmovkSys sys(conn.get());
    sys.OpenProtokoll(QString());
    sys.bStructUpdateAllowed = true;
    sys.bConnParamsOk = true;

    SeenProgress seen;
    bool wasUp = false;
    QTimer watch;
    watch.setInterval(0);
    // `ExecScript` does not return until the run is over, so these ticks depend on events being
    // processed within it.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        TfrmProgressDlg &progress = TfrmProgressDlg::instance();
        const bool up = progress.form() != nullptr;
        // Counts the change from closed to open, not ticks: a dialog up for many ticks counts
        // once, one opened again for COMMON would give 2. Texts and maximum are those of the first
        // sighting.
        if (up && !wasUp) {
            ++seen.opened;
            seen.title = progress.form()->windowTitle();
            seen.message = progress.getMessage();
            seen.max = progress.maxValue();
        }
        wasUp = up;
    });
    watch.start();
    EXPECT_EQ(sys.ExecScript(ini), 0);
    watch.stop();

    EXPECT_EQ(seen.opened, 1);
    EXPECT_EQ(seen.title, QStringLiteral("Datenbank-Update wird ausgeführt"));
    EXPECT_EQ(seen.message, QStringLiteral("Führe Script aus"));
    // Two, for the two lines of SCRIPT; the lines of COMMON and 09 are not in it.
    EXPECT_EQ(seen.max, 2);
    EXPECT_EQ(TfrmProgressDlg::instance().levelCount(), 0);
    // `ok.sql` stands once in each of the three sections, so three rows prove that the sections
    // without a dialog ran too.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t_upd")), QStringLiteral("3"));
    sys.CloseProtokoll();
}

} // namespace
