#include "plugins/vorlin/vorlinProcess.h"

#include "lib/data/GloParams.h"
#include "lib/data/OraErrorText.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/runlog/ovkExceSQLRunner.h"
#include "lib/source/BoundValues.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/SqlQuote.h"
#include "plugins/vorlin/EstablishmentCode.h"
#include "plugins/vorlin/StagedKey.h"
#include "plugins/vorlin/vorlinSeams.h"

#include <memory>
#include <optional>

namespace {

const QString CR = QStringLiteral("\r");

// A package call's text: comments removed, no question, no progress, no error dialog and no commit; the caller's
// commit ends the notice. The error text when it failed.
std::optional<QString> runPackageCall(TovkCustomConnection *Connection, const QString &Block)
{
    if (exec_statements(Connection, Block, false, false, false, false, false, false, true) == 0)
        return std::nullopt;
    // An application error of the package stops the run and is kept apart from the other errors.
    const QString application = gloText(QStringLiteral("GloReconcileText_TAVEK"));
    return IsEmptyText(application) ? gloText(QStringLiteral("GloReconcileTextLast")) : application.trimmed();
}

// A checking query on the scratch data source: nullopt when it failed (Text: the database's text), else whether
// it found a row.
std::optional<bool> request(
    TovkDatasource *Work, const QString &SQL, const QString &Caption, const QStringList &Values, QString &Text)
{
    if (data_request(Work->getConnection(), Work, SQL, Caption, boundValues(Values), true) != 0) {
        Text = gloText(QStringLiteral("GloReconcileText"));
        return std::nullopt;
    }
    Work->first();
    return !Work->eof();
}

// Outside the user's districts a notice names the client responsible for its district instead; the choice sits in
// a database function, whose plan is kept, since this statement is planned anew for every notice.
const QString OlderNoticesSql
    = QStringLiteral("SELECT to_char(prt.quelle_datum, 'dd.mm.yyyy hh24:mi:ss') || "
                     "       CASE WHEN NOT (::GLO_ZB_FILTER(ALIAS=BTS,AL=2)::) "
                     "            THEN ' für ' || vorlin.responsible_client(BTS.zb) ELSE ' ' || BTS.zb END bez "
                     "  FROM ein_d_protokoll prt0 "
                     "  JOIN ein_d_protokoll prt ON prt.gewerbe_betrieb_id = prt0.gewerbe_betrieb_id "
                     "  JOIN ein_d_usecase uc ON uc.d_bts_id = prt.d_bts_id "
                     "  JOIN ein_d_betriebsstaette BTS ON BTS.id = prt.d_bts_id "
                     " WHERE prt0.d_bts_id = :ID1 "
                     "   AND prt.quelle_datum < prt0.quelle_datum "
                     "   AND uc.deleted = 0 "
                     "   AND uc.usecase NOT LIKE 'DUBLETTE%' "
                     "   AND uc.id <> :ID2 "
                     " ORDER BY prt.quelle_datum");

// Step 1: -1 with the list when older open notices of the same business wait; nullopt to go on.
std::optional<int> olderNotices(TovkDatasource *Work, const QString &BtsId, const QString &Id, QString &Text)
{
    QString error;
    const std::optional<bool> found
        = request(Work, OlderNoticesSql, QStringLiteral("Alte Gewerbemeldungen prüfen"), { BtsId, Id }, error);
    if (!found) {
        Text = error;
        return -2;
    }
    if (!*found)
        return std::nullopt;
    Text = QStringLiteral("Ältere Gewerbemeldungen sind noch für die Betriebsstätte zum Bestätigen vorhanden:") + CR;
    for (Work->first(); !Work->eof(); Work->next())
        Text += Work->asString(QStringLiteral("bez")) + CR;
    return -1;
}

// The package serialises the work on the register; a second clerk waits here a few seconds for the first one's
// notice (the server's lock timeout, ORA-00054).
const QString LockBlock
    = QStringLiteral("BEGIN ") + CR + QStringLiteral(" vorlin.lock_register();") + CR + QStringLiteral("END;");
constexpr int ResourceBusy = 54;

QString registerBusyText()
{
    return QStringLiteral(
        "Eine andere Sitzung bestätigt gerade eine Gewerbemeldung. Bitte versuchen Sie es in einigen Minuten erneut.");
}

// Once the lock is held: -2 with the package's text when the notice was confirmed or removed meanwhile, so that
// nobody settles it in the wizard again; nullopt to go on.
std::optional<int> noLongerOpen(TovkDatasource *Work, const QString &Id, QString &Text)
{
    const std::optional<bool> open
        = request(Work, QStringLiteral("SELECT id FROM ein_d_usecase WHERE id = :ID AND deleted = 0"),
            QStringLiteral("Offene Gewerbemeldung prüfen"), { Id }, Text);
    if (!open)
        return -2;
    if (*open)
        return std::nullopt;
    Text = QStringLiteral("Der Usecase ") + Id + QStringLiteral(" ist nicht vorhanden oder nicht mehr offen.");
    return -2;
}

QString checkBlock(const QString &BtsId)
{
    return QStringList { QStringLiteral("declare "),
        QStringLiteral("vID1 tb_bez := tb_bez( t_bez( ") + sqlQuoted(BtsId) + QStringLiteral("));"),
        QStringLiteral("begin "), QStringLiteral("  vorlin.VorlinCheck( vID1, 2 );"),
        QStringLiteral("  vorlin.dublettenBtr( vID1 ); "), QStringLiteral("  vorlin.VorlinCheck( vID1, 1 );"),
        QStringLiteral("end;") }
        .join(CR);
}

const QString BatchCheckSql = QStringLiteral(
    "SELECT CASE WHEN prt.parameter LIKE :Par1 OR prt.parameter LIKE :Par2 OR prt.parameter LIKE :Par3 "
    "OR prt.korrektur_jn = :SID OR prt.d0101_id <> :ID1 THEN 0 ELSE 1 END ok "
    "FROM ein_d_protokoll prt WHERE prt.d_bts_id = :ID2");

const QString InteractiveCheckSql
    = QStringLiteral(
          "SELECT CASE WHEN prt.parameter LIKE :Par1 AND prt.d0101_id = '-1' THEN 0 ELSE 1 END gewerbe_nr_ok ")
    + CR + QStringLiteral(", CASE WHEN prt.parameter LIKE :Par2 THEN 0 ELSE 1 END Rechtsform_ok ") + CR
    + QStringLiteral("FROM ein_d_protokoll prt WHERE prt.d_bts_id = :ID");

const QString CheckCaption = QStringLiteral("Prüfung Import Vorlin");

// Step 3: a batch goes on only with a notice free of flags, corrections and ties.
std::optional<int> batchCheck(TovkDatasource *Work, const QString &BtsId, QString &Text)
{
    const std::optional<bool> found = request(Work, BatchCheckSql, CheckCaption,
        { QStringLiteral("%VORLIN_DUBLETTE=1%"), QStringLiteral("%VORLIN_GEWERBENR2=1%"),
            QStringLiteral("%VORLIN_GBI=1%"), QStringLiteral("1"), QStringLiteral("-1"), BtsId },
        Text);
    if (!found)
        return -2;
    if (*found && Work->asInteger(QStringLiteral("ok")) == 1)
        return std::nullopt;
    return -1;
}

// Step 4: the user settles the open questions in the wizard, unless the trade number or the legal form forbid it.
std::optional<int> interactiveCheck(TovkDatasource *Work, const QString &BtsId, QString &Text)
{
    const std::optional<bool> found = request(Work, InteractiveCheckSql, CheckCaption,
        { QStringLiteral("%VORLIN_GEWERBENR2=1%"), QStringLiteral("%VORLIN_RECHTSFORM=1%"), BtsId }, Text);
    if (!found)
        return -2;
    const bool tradeNumberOk = *found && Work->asInteger(QStringLiteral("gewerbe_nr_ok")) == 1;
    const bool legalFormOk = *found && Work->asInteger(QStringLiteral("Rechtsform_ok")) == 1;
    if (!tradeNumberOk) {
        Text = QStringLiteral("Die Meldung konnte anhand der Gewerberegistriernummer nicht eindeutig einer "
                              "Betriebsstätte zugeordnet werden. Die Meldung kann nicht weiter verarbeitet werden. "
                              "Bitte prüfen Sie die Gewerberegistriernummern.");
        return -1;
    }
    if (!legalFormOk) {
        Text = QStringLiteral("Die übermittelte Rechtsform des Betreibers zur Betriebsstätte entspricht nicht der "
                              "Rechtsform des Betreibers im Programm. Die Meldung kann nicht weiterverarbeitet werden. "
                              "Bitte prüfen Sie, ob der Betreiber gewechselt hat.");
        return -1;
    }
    if (!vorlin::showWizard(Work->getConnection(), BtsId)) {
        Text = QStringLiteral("Die Verarbeitung der Gewerbemeldung wurde abgebrochen.");
        return -1;
    }
    return std::nullopt;
}

QString startBlock(const QString &Id)
{
    return QStringLiteral("BEGIN ") + CR + QStringLiteral(" vorlin.StartUseCaseByUsecase_id(") + sqlQuoted(Id)
        + QStringLiteral(");") + CR + QStringLiteral("END;");
}

// With each record's code and community: a record without a code gets one from its community, read here
// instead of by a query of its own per record.
const QString ResultsSql = QStringLiteral(
    "SELECT vorlin.GetD0101_ID d0101_id, vorlin.GetErrMsg() text, vorlin.GetAnl_Min_D0101_ID3() d0101_id3, "
    "vorlin.GetAnl_Min_D0101_ID3_2() d0101_id3_2, vorlin.GetErrCnt() ErrCnt, "
    "(SELECT code FROM vis_d0101 WHERE id = vorlin.GetD0101_ID) d0101_code, "
    "(SELECT code FROM vis_d0101 WHERE id = vorlin.GetAnl_Min_D0101_ID3()) d0101_code3, "
    "(SELECT code FROM vis_d0101 WHERE id = vorlin.GetAnl_Min_D0101_ID3_2()) d0101_code3_2, "
    "(SELECT zb FROM vis_d0101 WHERE id = vorlin.GetD0101_ID) d0101_zb, "
    "(SELECT zb FROM vis_d0101 WHERE id = vorlin.GetAnl_Min_D0101_ID3()) d0101_zb3, "
    "(SELECT zb FROM vis_d0101 WHERE id = vorlin.GetAnl_Min_D0101_ID3_2()) d0101_zb3_2 "
    "FROM dual");

// A new register record without a code gets one.
void codeIfBlank(TovkDatasource *Datasource, TovkDatasource *Work, const QString &IdField, const QString &CodeField,
    const QString &ZBField)
{
    const QString id = Work->asString(IdField);
    if (!IsEmptyID(id) && IsEmptyText(Work->asString(CodeField)))
        AssignEstablishmentCode(Datasource, id, Work->asString(ZBField));
}

// Steps 6 and 7: the package's results; the notice's establishment and the codes of new records on success.
int takeResults(TovkDatasource *Datasource, TovkDatasource *Work, QString &Text)
{
    QString error;
    const std::optional<bool> found = request(Work, ResultsSql, QStringLiteral("Ergebnisse auslesen"), {}, error);
    if (!found || !*found) {
        Text = error;
        return -2;
    }
    Text = Work->asString(QStringLiteral("text"));
    if (Work->asInteger(QStringLiteral("ErrCnt")) != 0)
        return -3;
    const QString d0101Id = Work->asString(QStringLiteral("d0101_id"));
    if (!IsEmptyID(d0101Id)) {
        Datasource->asString(QStringLiteral("d0101_id"), d0101Id);
        codeIfBlank(
            Datasource, Work, QStringLiteral("d0101_id"), QStringLiteral("d0101_code"), QStringLiteral("d0101_zb"));
    }
    codeIfBlank(
        Datasource, Work, QStringLiteral("d0101_id3"), QStringLiteral("d0101_code3"), QStringLiteral("d0101_zb3"));
    codeIfBlank(Datasource, Work, QStringLiteral("d0101_id3_2"), QStringLiteral("d0101_code3_2"),
        QStringLiteral("d0101_zb3_2"));
    return 0;
}

} // namespace

NoticeQueries::NoticeQueries(TovkCustomConnection *Connection)
    : olderNotices(newThrowAwayDataSource(Connection, QStringLiteral("p0"), true))
    , stillOpen(newThrowAwayDataSource(Connection, QStringLiteral("p0"), true))
    , check(newThrowAwayDataSource(Connection, QStringLiteral("p0"), true))
    , results(newThrowAwayDataSource(Connection, QStringLiteral("p0"), true))
{
}

NoticeQueries::~NoticeQueries() = default;

int ProcessUsecase(TovkDatasource *Datasource, QString &Text, bool Batch)
{
    NoticeQueries queries(Datasource->getConnection());
    return ProcessUsecase(Datasource, queries, Text, Batch);
}

int ProcessUsecase(TovkDatasource *Datasource, NoticeQueries &Queries, QString &Text, bool Batch)
{
    Text.clear();
    const QString kind = Datasource->asStringUpper(QStringLiteral("USECASE"));
    if (kind != QLatin1String("ANMELD_BTR") && kind != QLatin1String("ANMELD_BS"))
        return 0;
    return ProcessRegistration(Datasource, Queries, Text, Batch);
}

std::optional<QString> lockRegister(TovkCustomConnection *Connection)
{
    const std::optional<QString> failed = runPackageCall(Connection, LockBlock);
    if (failed && ora_error_code(gloText(QStringLiteral("GloReconcileTextLast"))) == ResourceBusy)
        return registerBusyText();
    return failed;
}

int ProcessRegistration(TovkDatasource *Datasource, NoticeQueries &Queries, QString &Text, bool Batch)
{
    Text.clear();
    TovkCustomConnection *connection = Datasource->getConnection();
    // The notice's work is the caller's transaction: routines that commit unless the caller holds one (the
    // running numbers of the codes) must see it as held.
    connection->startTransaction();
    const QString btsId = stagedKey(Datasource, QStringLiteral("d_bts_id"));
    const QString id = stagedKey(Datasource, QStringLiteral("id"));

    // A batch leaves a deregistration to the interactive path without a word.
    if (Batch && Datasource->asString(QStringLiteral("aend_grund")).startsWith(QLatin1String("03")))
        return -1;
    if (const std::optional<int> refused = olderNotices(Queries.olderNotices.get(), btsId, id, Text))
        return *refused;

    // A batch run took the register before it locked the notice.
    if (!Batch) {
        if (const std::optional<QString> failed = lockRegister(connection)) {
            Text = *failed;
            return -2;
        }
    }
    if (const std::optional<int> gone = noLongerOpen(Queries.stillOpen.get(), id, Text))
        return *gone;
    if (const std::optional<QString> failed = runPackageCall(connection, checkBlock(btsId))) {
        Text = *failed;
        return -2;
    }

    QString checkText;
    const std::optional<int> refused = Batch ? batchCheck(Queries.check.get(), btsId, checkText)
                                             : interactiveCheck(Queries.check.get(), btsId, checkText);
    if (refused) {
        // The batch refuses silently; only a failed query speaks.
        Text = Batch && *refused == -1 ? QString() : checkText;
        return *refused;
    }

    if (const std::optional<QString> failed = runPackageCall(connection, startBlock(id))) {
        Text = *failed;
        return -2;
    }
    return takeResults(Datasource, Queries.results.get(), Text);
}
