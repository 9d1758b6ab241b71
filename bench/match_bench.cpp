// A table match over 50,000 rows from Match up to the first paint of the selection dialog, against a raw libpq
// fetch of the same statement shown by a plain table model in a table view of the same size.
#include "BenchConnection.h"
#include "BenchDatabase.h"
#include "BenchPlainTable.h"
#include "BenchRatio.h"

#include "lib/grid/ovkDBGrid.h"
#include "lib/selection/MatchControl.h"
#include "lib/selection/MatchDialogHook.h"
#include "lib/selection/MatchDlg.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <memory>

namespace {

constexpr int matchRows = 50000;
constexpr int viewWidth = 640;
constexpr int viewHeight = 480;

// Dropping the table first lets the bench be started repeatedly on the same database. Row 7, for
// example, gets sid 7, code C7 and bez "Betrieb Nr. 7 Müller".
void stageRows()
{
    benchExec(
        QStringLiteral("DROP TABLE IF EXISTS bench_match_rows;"
                       "CREATE TABLE bench_match_rows (sid integer PRIMARY KEY, code varchar(20), bez varchar(60),"
                       " deleted integer NOT NULL DEFAULT 0);"
                       "INSERT INTO bench_match_rows SELECT g, 'C' || g, 'Betrieb Nr. ' || g || ' Müller', 0"
                       " FROM generate_series(1, %1) g;")
            .arg(matchRows));
    benchVacuum(QStringLiteral("bench_match_rows"));
}

// Counts the paints of the viewport it watches.
class PaintSeen : public QObject {
public:
    // Latches on the first paint and is not reset, so each wait needs a new object.
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        painted = painted || event->type() == QEvent::Paint;
        // Passing the event on lets the viewport still paint itself; the filter only takes note.
        return false;
    }
};

// The dialog is shown modally: once its grid has painted, it is cancelled.
void cancelAfterFirstPaint()
{
    // Queued before Match is called, because Match blocks while the dialog is open. The timer then
    // fires from the dialog's own event loop.
    QTimer::singleShot(0, [] {
        TfrmMatchDlg *dialog = sharedMatchDialog();
        if (!dialog)
            benchFail(QStringLiteral("no selection dialog came up"));
        PaintSeen seen;
        dialog->gMatch->view()->viewport()->installEventFilter(&seen);
        // Asks for another paint, since one that came before the filter was installed would go
        // unnoticed and the loop below could wait without end.
        dialog->gMatch->view()->viewport()->update();
        while (!seen.painted)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        dialog->gMatch->view()->viewport()->removeEventFilter(&seen);
        // Closes the dialog and so lets the blocked Match return -1, which the calling variant
        // checks.
        dialog->btnCancel->click();
    });
}

// View, model and fetch are all made anew on each call, so the measured time runs from the query
// to the first paint, including building the view.
void showPlain(PGconn *conn, const QString &sql)
{
    QTableView view;
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(viewWidth, viewHeight);
    PlainTableModel model;
    model.setRows(FetchedRows(conn, sql));
    view.setModel(&model);
    view.show();
    PaintSeen seen;
    view.viewport()->installEventFilter(&seen);
    while (!seen.painted)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    benchSink = benchSink + model.rowCount();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    stageRows();
    BenchConnection connection;
    installMatchDialog();
    TMatchControl control;
    control.setConnection(&connection.conn);
    control.RefTableName = QStringLiteral("bench_match_rows");
    control.RefKeyField = QStringLiteral("SID");
    control.FieldList = QStringLiteral("CODE;BEZ");
    control.ResultFields = QStringLiteral("SID");
    control.SearchField = QStringLiteral("BEZ");
    control.SetFilterFB = false;
    control.VIPSearch = false;
    control.ForceDialog = true;
    PGconn *plain = benchConnect();
    // Filled by the match variant and read by the plain one, so the match has to run first. Taking
    // the statement from the control keeps both sides on the same query.
    QString sql;
    // The lambdas capture the locals by reference, so control, plain and sql must stay alive until
    // benchRatio returns.
    const std::vector<BenchVariant> variants = {
        { "match dialog",
            [&] {
                cancelAfterFirstPaint();
                if (control.Match(nullptr, nullptr, QString(), true) != -1)
                    benchFail(QStringLiteral("the match did not end with the cancelled dialog"));
                sql = control.SelectionStatement();
            } },
        { "libpq + table view",
            [&] {
                if (sql.isEmpty())
                    benchFail(QStringLiteral("the match has not run yet"));
                showPlain(plain, sql);
            } },
    };
    benchRatio("match/table_match_50k_first_paint", variants, 15, 1.5);
    // Released while the connection and the application still exist; both are destroyed only when
    // main returns.
    FreeMatchDialog();
    PQfinish(plain);
    return 0;
}
