// The run log's database logger writing VIS_D91 in batches of 30, against plain libpq inserting the same rows as
// one multi-row INSERT per 30 rows.
#include "BenchConnection.h"
#include "BenchDatabase.h"
#include "BenchRatio.h"

#include "lib/foundation/qzvFileInfo.h"
#include "lib/runlog/ovkProtokollEx.h"

#include <QCoreApplication>

#include <memory>

namespace {

// Must stay a multiple of batch: insertBatches sends full batches only, so 610 entries would make
// it insert 630 rows while logEntries writes 610.
constexpr int entries = 600;
constexpr int batch = 30;

void logEntries(TovkProtokoll &log)
{
    for (int i = 1; i <= entries; ++i)
        log.Log(1, QStringLiteral("BENCH"), QStringLiteral("Datei verarbeitet"), QStringLiteral("datei%1.sql").arg(i),
            QStringLiteral("Info 2"), QString(), QString(), i, 0, 0, 0, QStringLiteral("Bemerkung"), QString(),
            QString(), QString());
}

// The same rows as the logger writes, 30 to a statement, each statement committed on its own.
void insertBatches(PGconn *conn)
{
    // One code for the whole call: its 600 rows share it in ref_code and ref_code0, while each row
    // gets a new GUID as its id.
    const QString refCode = NewGuidStr();
    for (int first = 1; first <= entries; first += batch) {
        QString sql = QStringLiteral(
            "INSERT INTO vis_d91 (id, tv_own, tv_pos, tv_lvl, code, bez, bem, mlevel, ref_code, ref_code0, "
            "ref_lfdnr, prot_step, info_1, info_2, count_1, count_2, count_3, count_4, ins_date, upd_date) VALUES ");
        // With first = 31 this appends rows 31 to 60 to one VALUES list; only row 31 gets an empty
        // %1, the others start with the comma that parts them from the row before.
        for (int i = first; i < first + batch; ++i)
            sql += QStringLiteral("%1('%2', '-1', %3, 0, 'BENCH', 'Datei verarbeitet', 'Bemerkung', 1, '%4', '%4', %3, "
                                  "0, 'datei%3.sql', 'Info 2', %3, 0, 0, 0, localtimestamp(0), localtimestamp(0))")
                       .arg(i == first ? QString() : QStringLiteral(", "), NewGuidStr(), QString::number(i), refCode);
        PGresult *r = PQexec(conn, sql.toUtf8().constData());
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            benchFail(QString::fromUtf8(PQerrorMessage(conn)));
        PQclear(r);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchConnection connection;
    PGconn *raw = benchConnect();
    // Lives outside the lambdas because the untimed preparation creates the logger that the timed
    // part then uses.
    std::unique_ptr<TovkExProtokoll> log;
    const auto emptyTable = [] {
        benchExec(QStringLiteral("TRUNCATE vis_d91"));
        benchVacuum(QStringLiteral("vis_d91"));
    };
    benchRatio("runlog_vis_d91_600",
        {
            { "logger",
                [&] {
                    logEntries(*log);
                    log->Close();
                },
                [&] {
                    emptyTable();
                    log = std::make_unique<TovkExProtokoll>();
                    // The logger gets the same 30 that insertBatches puts in a statement, so both
                    // sides group their rows alike.
                    log->InitDBLog(&connection.conn, nullptr, batch, false);
                    log->Open(NewGuidStr());
                } },
            { "batched_insert", [&] { insertBatches(raw); }, emptyTable },
        },
        7, 1.2);
    // The logger was given the address of connection.conn, so it goes while that connection still
    // exists.
    log.reset();
    PQfinish(raw);
    return 0;
}
