// The batch confirm of 500 staged trade notices: the plug-in vorlin called in-process as the program tavek-host
// calls it (Command=vorlin_import_confirm_mark) against the package calls of its run issued raw through libpq, one
// commit per notice. Before each round the notices are staged afresh and the register rows of the round before
// go (the demo's staging: scripts/match-notices.d/load.sql after db/demo/forget-import.sql) and the database is
// vacuumed, so that every round does the same work. While the plug-in is not built only the raw side runs and no ratio
// is printed. The raw side sends the statements the plug-in's run sends, in their order and in the text the server
// gets from the plug-in (its macros and Oracle forms resolved), on a connection of its own per run as the plug-in's
// run has, so that the ratio shows what the plug-in costs around them; its log-on, its savepoints and the checks'
// one block are the plug-in's own way of sending them.
#include "BenchDatabase.h"
#include "BenchRatio.h"

#include "host/HostRun.h"
#include "lib/foundation/qzvCipher.h"
#include "lib/macros/PluginFolder.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int noticeCount = 500;
constexpr char selection[] = "prt.quelle = 'VORLIN' AND ein_d_usecase.deleted = 0";

QString sourceFile(const char *relative)
{
    QFile file(QStringLiteral(TAVEK_SOURCE_DIR "/") + QLatin1String(relative));
    if (!file.open(QIODevice::ReadOnly))
        benchFail(QStringLiteral("cannot read ") + file.fileName());
    return QString::fromUtf8(file.readAll());
}

// A register of 200 establishments, and 500 notices: every fifth names a register establishment again (the run
// leaves it to the wizard as a potential duplicate), the others bring a new establishment with a new operator.
void createNoticeFiles()
{
    benchExec(QStringLiteral("SET client_min_messages = warning;")
        + sourceFile("scripts/match-notices.d/csv-tables.sql")
        + QStringLiteral(
            "INSERT INTO csv_register (d0101_id, bts_bezeichnung, strasse, hausnr, plz, ort, betriebsart, angemeldet, "
            " btr_id, btr_bez_art, btr_vorname, btr_name, btr_strasse, btr_hausnr, btr_plz, btr_ort) "
            "SELECT 'BREG' || i, 'Gasthof ' || initcap(substr(md5('b' || i), 1, 9)), "
            " 'Weg ' || initcap(substr(md5('s' || i), 1, 7)), i, lpad((20000 + i * 7)::text, 5, '0'), 'Kiel', '0201', "
            " '01.01.2020', 'RREG' || i, 'N', initcap(substr(md5('v' || i), 1, 6)), "
            " initcap(substr(md5('n' || i), 1, 8)), 'Allee ' || i, '1', '24103', 'Kiel' "
            "FROM generate_series(1, 200) i;"
            "INSERT INTO csv_notices (uc_id, d_bts_id, usecase, meldeart, aend_grund, quelle, quelle_datum, "
            " bts_bezeichnung, strasse, hausnr, plz, ort, betriebsart, gueltig_von, btr_bez_art, btr_vorname, "
            " btr_name, btr_strasse, btr_hausnr, btr_plz, btr_ort) "
            "SELECT 'UCB' || i, 'DBB' || i, 'ANMELD_BS', 'GA', '01', 'VORLIN', '01.03.2026', "
            " CASE WHEN i % 5 = 0 THEN r.bts_bezeichnung ELSE 'Imbiss ' || initcap(substr(md5('x' || i), 1, 9)) END, "
            " CASE WHEN i % 5 = 0 THEN r.strasse ELSE 'Pfad ' || initcap(substr(md5('t' || i), 1, 7)) END, "
            " CASE WHEN i % 5 = 0 THEN r.hausnr ELSE (i % 90 + 1)::text END, "
            " CASE WHEN i % 5 = 0 THEN r.plz ELSE lpad((60000 + i * 11)::text, 5, '0') END, "
            " CASE WHEN i % 5 = 0 THEN r.ort ELSE 'Lübeck' END, '0203', '01.04.2026', 'N', "
            " CASE WHEN i % 5 = 0 THEN r.btr_vorname ELSE initcap(substr(md5('w' || i), 1, 6)) END, "
            " CASE WHEN i % 5 = 0 THEN r.btr_name ELSE initcap(substr(md5('m' || i), 1, 8)) END, "
            " 'Ring ' || i, '2', '23552', 'Lübeck' "
            "FROM generate_series(1, %1) i "
            "LEFT JOIN csv_register r ON r.d0101_id = 'BREG' || (i / 5 % 200 + 1)")
              .arg(noticeCount));
}

// Untimed before every round: the notices as staged at first, the register without the rows of the round before.
void restage()
{
    static const QString sql = sourceFile("db/demo/forget-import.sql") + sourceFile("scripts/match-notices.d/load.sql");
    benchExec(sql);
    // The rows of the round before leave dead versions behind in the register and the staging tables.
    benchExec(QStringLiteral("VACUUM ANALYZE"));
}

// --- Raw side: the statements of the plug-in's run, sent one by one through libpq ------------------------------

// Each run on a connection of its own, as the plug-in's run has: the server's session starts cold on both sides.
class RawBatch {
public:
    RawBatch()
        : m_conn(benchConnect())
    {
    }
    ~RawBatch() { PQfinish(m_conn); }
    RawBatch(const RawBatch &) = delete;
    RawBatch &operator=(const RawBatch &) = delete;

    // Returns the number of confirmed notices.
    int run()
    {
        PGresult *user = exec("SELECT sid FROM vis_s50 WHERE id = 'S50-BENCH'", {}, false);
        m_userSid = PQntuples(user) == 1 ? QByteArray(PQgetvalue(user, 0, 0)) : QByteArray("-1");
        PQclear(user);
        // The session's context as the host's log-on sets it, with the history of the register's changes on.
        exec("SELECT ovk_sys.init_globalvars(-1, $1::integer)", { m_userSid.constData() });
        exec("SELECT ovk_sys.set_enabledhisttrigger(1)", {});
        exec("SELECT vorlin.set_mandant_fb(string_agg(fb, '' ORDER BY fb)) FROM vis_a0101 "
             "WHERE skz = 6 AND deleted = 0",
            {});
        PGresult *ids = exec(QByteArray("SELECT ein_d_usecase.id, ein_d_usecase.d_bts_id FROM ein_d_usecase "
                                        "LEFT JOIN ein_d_protokoll prt ON prt.d_bts_id = ein_d_usecase.d_bts_id "
                                        "AND prt.deleted = 0 WHERE ")
                + selection + " ORDER BY ein_d_usecase.ins_date",
            {}, false);
        int confirmed = 0;
        for (int row = 0; row < PQntuples(ids); ++row)
            confirmed += confirm(PQgetvalue(ids, row, 0), PQgetvalue(ids, row, 1));
        PQclear(ids);
        return confirmed;
    }

private:
    // Runs one statement with bound values; keeps the result when asked, aborts the program on an error.
    PGresult *exec(const QByteArray &sql, const std::vector<const char *> &values, bool clear = true)
    {
        PGresult *r
            = PQexecParams(m_conn, sql.constData(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
        const auto status = PQresultStatus(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            benchFail(QString::fromUtf8(PQerrorMessage(m_conn)));
        if (clear) {
            PQclear(r);
            return nullptr;
        }
        return r;
    }
    bool scalarIsOne(const QByteArray &sql, const std::vector<const char *> &values)
    {
        PGresult *r = exec(sql, values, false);
        const bool one = PQntuples(r) == 1 && QByteArray(PQgetvalue(r, 0, 0)) == "1";
        PQclear(r);
        return one;
    }
    void lock(const char *id)
    {
        exec("SELECT ein_d_usecase.*, prt.quelle, prt.status, prt.parameter, prt.korrektur_jn "
             "FROM ein_d_usecase ein_d_usecase "
             "LEFT JOIN ein_d_protokoll prt ON prt.d_bts_id = ein_d_usecase.d_bts_id AND prt.deleted = 0 "
             "WHERE ein_d_usecase.deleted = 0 AND ein_d_usecase.id = $1 FOR UPDATE OF ein_d_usecase",
            { id });
    }

    // A register record's code from its community, as the run builds it where the community has no number format
    // and no vehicle letters: the community and " ?".
    void assignCode(const char *d0101Id)
    {
        PGresult *r = exec("SELECT ID, deleted, ZB FROM VIS_D0101 WHERE ID = $1", { d0101Id }, false);
        const QByteArray code = QByteArray(PQgetvalue(r, 0, 2)) + " ?";
        PQclear(r);
        exec("UPDATE vis_d0101 SET code = $1 WHERE id = $2", { code.constData(), d0101Id });
    }

    static QByteArray now()
    {
        return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
    }

    int confirm(const char *id, const char *btsId)
    {
        exec("BEGIN", {});
        exec("SELECT vorlin.lock_register()", {});
        lock(id);
        exec("SELECT vorlin.insert_ein_d_fachbereich($1, -1)", { btsId });
        exec("SELECT * FROM ein_d_fachbereiche WHERE d_bts_id = $1", { btsId });
        exec("SELECT to_char(prt.quelle_datum, 'dd.mm.yyyy hh24:mi:ss') OPERATOR(ora_concat.||) "
             "CASE WHEN NOT ((1=2)) THEN ' für ' OPERATOR(ora_concat.||) vorlin.responsible_client(BTS.zb) "
             "ELSE ' ' OPERATOR(ora_concat.||) BTS.zb END bez "
             "FROM ein_d_protokoll prt0 "
             "JOIN ein_d_protokoll prt ON prt.gewerbe_betrieb_id = prt0.gewerbe_betrieb_id "
             "JOIN ein_d_usecase uc ON uc.d_bts_id = prt.d_bts_id "
             "JOIN ein_d_betriebsstaette BTS ON BTS.id = prt.d_bts_id "
             "WHERE prt0.d_bts_id = $1 AND prt.quelle_datum < prt0.quelle_datum AND uc.deleted = 0 "
             "AND uc.usecase NOT LIKE 'DUBLETTE%' AND uc.id <> $2 ORDER BY prt.quelle_datum",
            { btsId, id });
        exec("SELECT id FROM ein_d_usecase WHERE id = $1 AND deleted = 0", { id });
        exec("SELECT vorlin.vorlincheck(tb_bez(t_bez($1)), 2)", { btsId });
        exec("SELECT vorlin.dublettenbtr(tb_bez(t_bez($1)))", { btsId });
        exec("SELECT vorlin.vorlincheck(tb_bez(t_bez($1)), 1)", { btsId });
        const bool ok
            = scalarIsOne("SELECT CASE WHEN prt.parameter LIKE $1 OR prt.parameter LIKE $2 OR prt.parameter LIKE $3 "
                          "OR prt.korrektur_jn = $4::integer OR prt.d0101_id <> $5 THEN 0 ELSE 1 END ok "
                          "FROM ein_d_protokoll prt WHERE prt.d_bts_id = $6",
                { "%VORLIN_DUBLETTE=1%", "%VORLIN_GEWERBENR2=1%", "%VORLIN_GBI=1%", "1", "-1", btsId });
        bool confirmed = false;
        if (ok) {
            exec("SELECT vorlin.startusecasebyusecase_id($1)", { id });
            PGresult *r = exec("SELECT vorlin.getd0101_id() d0101_id, vorlin.geterrmsg() text, "
                               "vorlin.getanl_min_d0101_id3() d0101_id3, vorlin.getanl_min_d0101_id3_2() d0101_id3_2, "
                               "vorlin.geterrcnt() errcnt, "
                               "(SELECT code FROM vis_d0101 WHERE id = vorlin.getd0101_id()) d0101_code, "
                               "(SELECT code FROM vis_d0101 WHERE id = vorlin.getanl_min_d0101_id3()) d0101_code3, "
                               "(SELECT code FROM vis_d0101 WHERE id = vorlin.getanl_min_d0101_id3_2()) d0101_code3_2 "
                               "FROM dual",
                {}, false);
            const QByteArray d0101Id = PQgetvalue(r, 0, 0);
            confirmed = QByteArray(PQgetvalue(r, 0, 4)) == "0";
            if (confirmed) {
                // The new register records without a code: the establishment, its operator, the second operator.
                for (const auto &[idColumn, codeColumn] : { std::pair { 0, 5 }, { 2, 6 }, { 3, 7 } })
                    if (PQgetlength(r, 0, idColumn) > 0 && PQgetlength(r, 0, codeColumn) == 0)
                        assignCode(PQgetvalue(r, 0, idColumn));
                exec("UPDATE ein_d_usecase SET d0101_id = $1, deleted = -1, del_user = $2, del_date = $3, "
                     "upd_user = $2, upd_date = $3 WHERE id = $4",
                    { d0101Id.constData(), m_userSid.constData(), now().constData(), id });
            }
            PQclear(r);
        } else {
            // The run reads the refused notice again for its statistics.
            lock(id);
        }
        exec("COMMIT", {});
        return confirmed ? 1 : 0;
    }

    PGconn *m_conn;
    QByteArray m_userSid;
};

// --- Plug-in side: tavek-host's call, in this process -------------------------------------------------------

QString plugInFile()
{
    return pluginFolder() + QStringLiteral("/libvorlin.so");
}

void runPlugIn(const QString &connectionFile)
{
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const int code = runTavekHost(
        { QStringLiteral("tavek-host"), QStringLiteral("--connection"), connectionFile, QStringLiteral("--plugin"),
            QStringLiteral("vorlin"), QStringLiteral("Command=vorlin_import_confirm_mark"),
            QStringLiteral("AuswahlFilter=") + QLatin1String(selection) },
        outStream, errStream);
    if (code != HostExitOk)
        benchFail(QStringLiteral("the plug-in failed (%1): %2").arg(code).arg(err + out));
}

// The host's log-in as an installation has it: the bench's role is a user of the client of the shared
// catalogues (key -1) with the connection file's password, which the user check of the log-on accepts.
void writeHostLogin(PGconn *Conn, const QString &ConnectionFile, const QString &ConfigFolder)
{
    PGresult *r = PQexec(Conn, "SELECT current_user");
    const QString role = QString::fromUtf8(PQgetvalue(r, 0, 0));
    PQclear(r);
    benchExec(
        QStringLiteral("INSERT INTO vis_s50 (sid, id, code, bez, skz, s50_sid00, s50_sid0, passwort, deleted) VALUES"
                       " (1, 'S50-1', 'SYSTEM', 'System', 1, NULL, NULL, NULL, 0),"
                       " (2, 'S50-2', 'SYSTEM', 'Systemgruppe', 2, 1, NULL, NULL, 0),"
                       " (3, 'S50-3', 'ADMIN', 'Super-Admin', 3, 1, 2, upper(md5('ADMIN')), 0),"
                       " (-1, 'S50-AMT', 'AMT', 'Aufsichtsamt', 1, NULL, NULL, NULL, 0) ON CONFLICT (sid) DO NOTHING;"
                       "INSERT INTO vis_s50 (sid, id, code, bez, skz, s50_sid00, passwort, deleted)"
                       " SELECT (SELECT max(sid) + 1 FROM vis_s50), 'S50-BENCH', upper(current_user), 'Bench', 3, -1,"
                       " upper(md5('BENCH')), 0 WHERE NOT EXISTS (SELECT 1 FROM vis_s50 WHERE id = 'S50-BENCH')"));
    const QByteArray connection = "[Login]\r\nUser=" + role.toUtf8() + "\r\nPassw="
        + EncryptStr(QStringLiteral("bench"), QString()).toUtf8() + "\r\nAlias=" + benchConninfo().toUtf8() + "\r\n";
    QDir().mkpath(ConfigFolder);
    QFile file(ConnectionFile);
    QFile config(ConfigFolder + QStringLiteral("/config.ini"));
    if (!file.open(QIODevice::WriteOnly) || file.write(connection) < 0 || !config.open(QIODevice::WriteOnly)
        || config.write("[Login]\r\nDBAMandant=SYSTEM\r\nDBAUser=ADMIN\r\nMandant=AMT\r\n") < 0)
        benchFail(QStringLiteral("cannot write ") + ConnectionFile);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // The host's settings and user parameters go to a folder of the run, not to the user's.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    installHostProgram();
    createNoticeFiles();

    PGconn *raw = benchConnect();
    BenchVariant rawSide { "raw libpq", [] { benchSink = benchSink + RawBatch().run(); }, restage };
    if (!QFile::exists(plugInFile())) {
        std::printf("# vorlin_confirm_500: %s is not built; raw side only\n", qPrintable(plugInFile()));
        runInterleaved("vorlin_confirm_500", { rawSide }, 5);
        PQfinish(raw);
        return 0;
    }

    const QString connectionFile = dir.filePath(QStringLiteral("conn.ini"));
    // The host program keeps its files where the program does: the folder of this program's name.
    writeHostLogin(raw, connectionFile, QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    benchRatio(
        "vorlin_confirm_500", { { "plug-in batch", [&] { runPlugIn(connectionFile); }, restage }, rawSide }, 7, 1.2);
    PQfinish(raw);
    return 0;
}
