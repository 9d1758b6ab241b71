#include "plugins/vorlin/BatchRun.h"

#include "lib/data/ovkDBConnect.h"
#include "lib/runlog/Progress.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"
#include "platform/core/SystemCase.h"
#include "plugins/vorlin/NoticeDepartments.h"
#include "plugins/vorlin/NoticeStatements.h"
#include "plugins/vorlin/StagedKey.h"
#include "plugins/vorlin/dmovkBTR.h"
#include "plugins/vorlin/vorlinProcess.h"

#include <optional>

namespace {

const QString Vorlin = QStringLiteral("VORLIN");

QString lockSql()
{
    const QString CR = QStringLiteral("\r");
    return QStringLiteral("select ein_d_usecase.* , prt.quelle, prt.status, prt.parameter, prt.korrektur_jn ") + CR
        + QStringLiteral("from ein_d_usecase ein_d_usecase ") + CR
        + QStringLiteral("LEFT JOIN ein_d_protokoll prt ON prt.d_bts_id = ein_d_usecase.d_bts_id AND prt.deleted = 0")
        + CR + QStringLiteral("WHERE ein_d_usecase.deleted = 0 AND ein_d_usecase.id = :ID FOR UPDATE");
}

// A direct, writable data source of the connection: no macros, no standard fields.
TovkDatasource *newDirectDataSource(TovkCustomConnection *Connection, TovkDataMode Mode)
{
    TovkDatasource *ds = nullptr;
    DsInit(Connection, ds, QStringLiteral("p0"), true);
    ds->setConnection(Connection);
    ds->SetDataMode(Mode);
    ds->setbParseSQL(false);
    return ds;
}

QString runStoppedText(const QString &Reason)
{
    return QStringLiteral("Die Bestätigung wurde angehalten. ") + Reason
        + QStringLiteral(" Die bis dahin bestätigten Meldungen sind gespeichert, die übrigen sind unverändert.");
}

QString connectionLostText()
{
    return QStringLiteral("Die Verbindung zur Datenbank ist während der Bestätigung abgebrochen. Die bis dahin "
                          "bestätigten Meldungen sind gespeichert, die übrigen sind unverändert. Bitte bestätigen "
                          "Sie die übrigen Meldungen erneut.");
}

} // namespace

BatchRun::BatchRun(TdmovkBTR &Module, TProgress *Progress)
    : m_module(Module)
    , m_progress(Progress)
    , m_row(newDirectDataSource(Module.Connection(), dm_UniDir_RW))
    // A notice has a few departments: read whole at once, they need no cursor held over the notice's statements
    // (a declare, a fetch and a close more per notice).
    , m_departments(newDirectDataSource(Module.Connection(), dm_BiDir_RW))
    , m_queries(Module.Connection())
{
}

BatchRun::~BatchRun()
{
    DsFree(m_departments);
    DsFree(m_row);
}

bool BatchRun::connected() const
{
    return m_module.Connection()->Connected();
}

void BatchRun::walk()
{
    TovkDatasource *selection = m_module.dsUsecase;
    m_statistics.selected = selection->recordcount();
    for (selection->first(); !selection->eof();) {
        try {
            confirmOne();
        } catch (const Exception &) {
            // A notice that failed halfway leaves nothing behind; a lost connection has dropped it already.
            if (connected()) {
                rollbackNotice(m_module.Connection());
                throw;
            }
        }
        m_row->close();
        if (!connected()) {
            m_brokenOff = connectionLostText();
            return;
        }
        if (!m_brokenOff.isEmpty())
            return;
        selection->next();
        if (m_progress->IncPos() == pscCancel)
            return;
    }
}

void BatchRun::confirmOne()
{
    TovkDatasource *selection = m_module.dsUsecase;
    if (selection->asInteger(QStringLiteral("deleted")) != 0) {
        ++m_statistics.alreadyConfirmed;
        addDocument();
        return;
    }
    const QString kind = strUpperSys(selection->asString(QStringLiteral("usecase")));
    if (kind == QLatin1String("DUBLETTE")) {
        ++m_statistics.duplicateNotices;
        return;
    }
    if (kind == QLatin1String("BTYP_DEA")) {
        ++m_statistics.businessTypeDeregistrations;
        return;
    }
    const QString id = stagedKey(selection, QStringLiteral("id"));
    // The register before the notice's row, as every session takes them.
    if (const std::optional<QString> refused = lockRegister(m_module.Connection())) {
        release();
        m_brokenOff = runStoppedText(*refused);
        return;
    }
    if (!lock(id)) {
        // Nothing of the notice to keep: the register is free again before its filing.
        release();
        ++m_statistics.alreadyConfirmed;
        addDocument();
        return;
    }
    processLocked(id);
}

void BatchRun::processLocked(const QString &Id)
{
    // Each notice by its own source, not by the first one of the selection.
    const bool vorlin = m_row->asString(QStringLiteral("quelle")) == Vorlin;
    m_statistics.lastSourceVorlin = vorlin;
    if (!vorlin) {
        m_row->ClearField(QStringLiteral("ERROR_MESSAGE"));
        m_row->post();
    }
    if (vorlin && m_row->asString(QStringLiteral("aend_grund")).startsWith(QLatin1String("03"))) {
        ++m_statistics.deregistrations;
        release();
        return;
    }
    if (vorlin && m_row->asInteger(QStringLiteral("korrektur_jn")) == 1) {
        ++m_statistics.corrections;
        release();
        return;
    }
    // Without its departments the notice would be confirmed with an establishment that nobody supervises.
    if (vorlin
        && !assignNoticeDepartments(
            m_departments, stagedKey(m_row, QStringLiteral("d_bts_id")), m_module.districtForPackage())) {
        m_lastCode = -2;
        m_lastUsecaseId = Id;
        m_progress->setStatusCode(pscError);
        release();
        if (connected())
            ++m_statistics.errors;
        return;
    }

    QString Text;
    const int code = ProcessUsecase(m_row, m_queries, Text, true);
    m_lastCode = code;
    m_lastUsecaseId = Id;
    if (!vorlin)
        m_module.AppendHints(m_row, Text);
    m_lastText = Text;

    int documents = 0;
    if (code == 0) {
        // The filing reads the notice's establishment back from the database; without a filing the
        // establishment and the confirmation go to the notice in one write.
        if (m_module.addsDocuments()) {
            m_row->post();
            m_module.AddToDocumentManagement(documents);
        }
        m_row->SetInactive();
    } else if (code == -2) {
        m_progress->setStatusCode(pscError);
    }
    m_row->post();
    const bool leftOpen = code == -1 && vorlin;
    const LeftOpen reason = leftOpen ? leftOpenAs(Id) : LeftOpen();
    if (!commitNotice(m_module.Connection())) {
        // The notice's work is gone with its commit: nothing of it is left to confirm after all.
        m_lastCode = -2;
        if (connected())
            ++m_statistics.errors;
        return;
    }
    if (code == 0) {
        ++m_statistics.processed;
        m_statistics.documents += documents;
    } else if (code == -2) {
        ++m_statistics.errors;
    }
    if (leftOpen)
        countOpenReason(m_statistics, Text, reason.d0101Id, reason.parameter);
}

// Read while the notice is still locked, the row is the one its commit leaves: the re-read needs no transaction
// of its own.
BatchRun::LeftOpen BatchRun::leftOpenAs(const QString &Id)
{
    LeftOpen reason;
    if (lock(Id)) {
        reason.d0101Id = m_row->asString(QStringLiteral("d0101_id"));
        reason.parameter = m_row->asString(QStringLiteral("parameter"));
    }
    return reason;
}

bool BatchRun::lock(const QString &Id)
{
    m_row->close();
    m_row->setSQL(lockSql());
    m_row->setParam(0, Id);
    m_row->open();
    return m_row->IsActive() && !m_row->eof();
}

void BatchRun::release()
{
    m_row->close();
    rollbackNotice(m_module.Connection());
}

void BatchRun::addDocument()
{
    int documents = 0;
    m_module.AddToDocumentManagement(documents);
    if (documents > 0 && commitNotice(m_module.Connection()))
        m_statistics.documents += documents;
}

bool BatchRun::confirmAgain(const QString &UsecaseID)
{
    if (!lock(UsecaseID)) {
        release();
        return false;
    }
    m_row->SetInactive();
    m_row->post();
    m_row->close();
    return commitNotice(m_module.Connection());
}
