// The reject command: notices of the trade-register interface are flagged deleted with their protocol rows.
#include "plugins/vorlin/dmovkBTR.h"

#include "lib/data/GloParams.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/source/ApplyUpdates.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/LineBreak.h"
#include "platform/core/SqlQuote.h"
#include "plugins/vorlin/NoticeStatements.h"
#include "plugins/vorlin/RejectTexts.h"
#include "plugins/vorlin/StagedKey.h"
#include "plugins/vorlin/VorlinResult.h"
#include "plugins/vorlin/vorlinProcess.h"

#include <QScopeGuard>

#include <optional>

namespace {

// The database's text of the statement or save that failed: a refusal of the database's own code first.
QString refusalText()
{
    for (const char *name : { "GloReconcileText_TAVEK", "GloReconcileText", "GloReconcileTextLast" }) {
        const QString text = gloText(QString::fromLatin1(name)).trimmed();
        if (!text.isEmpty())
            return text;
    }
    return QStringLiteral("Die Datenbank hat die Änderung abgelehnt.");
}

} // namespace

bool TdmovkBTR::RejectUsecases()
{
    if (!DsInit(Connection(), dsUsecase, QStringLiteral("p0"), true))
        return false;
    const auto free = qScopeGuard([this] { freeSelection(); });
    if (!readSelection(QStringLiteral("select ein_d_usecase.*, prt.quelle prt_quelle ") + CRLF
                + QStringLiteral("from ein_d_usecase ein_d_usecase") + CRLF
                + QStringLiteral("left join ein_d_protokoll prt on prt.d_bts_id = ein_d_usecase.d_bts_id ") + CRLF
                + QStringLiteral("and prt.deleted = 0") + CRLF + QStringLiteral("where "),
            QStringLiteral(" order by ein_d_usecase.ins_date")))
        return false;
    if (dsUsecase->asString(QStringLiteral("prt_quelle")) != QLatin1String("VORLIN"))
        return false;

    const int count = dsUsecase->recordcount();
    if (count == 1 && dsUsecase->asInteger(QStringLiteral("deleted")) != 0) {
        setResultMessage(
            QStringLiteral("Die Gewerbemeldung wurde bereits verarbeitet und kann deshalb nicht gelöscht werden."));
        return true;
    }
    if (!AskYesNo(rejectQuestion(count))) {
        setResultMessage(QStringLiteral("Die Gewerbemeldung wurde nicht gelöscht."));
        return true;
    }
    QString stopped;
    const int deleted = rejectOpenNotices(stopped);
    setResultMessage(stopped.isEmpty() ? rejectResultText(count, deleted) : rejectStoppedText(count, deleted, stopped));
    return stopped.isEmpty();
}

int TdmovkBTR::rejectOpenNotices(QString &Stopped)
{
    TovkDatasource *locked = nullptr;
    DsInit(Connection(), locked, QStringLiteral("p0"), true);
    const auto free = qScopeGuard([&locked] { DsFree(locked); });
    // A lost connection stops the run: the user hears why the rest stays open, also at the last notice.
    const auto stopWhenLost = [this, &Stopped] {
        if (Connection()->Connected())
            return false;
        const QString reason = gloText(QStringLiteral("GloReconcileText")).trimmed();
        Stopped = reason.isEmpty() ? QStringLiteral("Die Verbindung zur Datenbank ist abgebrochen.") : reason;
        return true;
    };
    int deleted = 0;
    for (dsUsecase->first(); !dsUsecase->eof(); dsUsecase->next()) {
        if (dsUsecase->asInteger(QStringLiteral("deleted")) != 0)
            continue;
        // The register before the notice's rows, as every session takes them.
        if (const std::optional<QString> refused = lockRegister(Connection())) {
            rollbackNotice(Connection());
            Stopped = *refused;
            break;
        }
        // Confirmed or rejected by someone else since the selection was read: not found.
        const NoticeLock lock = lockNoticeRow(locked,
            QStringLiteral("SELECT id,deleted, del_date, del_user FROM ein_d_usecase WHERE deleted = 0 AND id = "
                           ":ID FOR UPDATE"),
            QStringLiteral("Usecaseprüfung vor dem Löschen"), stagedKey(dsUsecase, QStringLiteral("id")));
        if (lock != NoticeLock::Locked) {
            if (stopWhenLost())
                break;
            // A lock the database refused (another session keeps the row) is no notice processed meanwhile: it and
            // the ones after it stay open for another try, and the user hears why.
            const QString reason = gloText(QStringLiteral("GloReconcileText")).trimmed();
            rollbackNotice(Connection());
            if (lock == NoticeLock::Refused) {
                Stopped = reason;
                break;
            }
            continue;
        }
        // The protocol row and the notice go together or not at all: held as the notice's own transaction (the
        // lock has opened it), a save that fails does not commit the protocol row rejected before it.
        Connection()->startTransaction();
        const bool done = runNoticeStatement(Connection(),
                              QStringLiteral("UPDATE ein_d_protokoll SET deleted = -2 WHERE d_bts_id = ")
                                  + sqlQuoted(stagedKey(dsUsecase, QStringLiteral("d_bts_id"))),
                              false)
            && (locked->SetDeleted(), apply_updates_ds(Connection(), locked, false) == 0) && commitNotice(Connection());
        if (done) {
            ++deleted;
            continue;
        }
        if (stopWhenLost())
            break;
        // Refused by the database: this notice and the ones after it stay open, and the user hears why.
        const QString reason = refusalText();
        rollbackNotice(Connection());
        Stopped = reason;
        break;
    }
    return deleted;
}
