// The confirm command: the selection, one notice with its questions, or the progress run for several.
#include "plugins/vorlin/dmovkBTR.h"

#include "lib/cache/ovkCacheControl.h"
#include "lib/data/GloParams.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/runlog/Progress.h"
#include "lib/source/ApplyUpdates.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/LineBreak.h"
#include "plugins/vorlin/DistrictChoice.h"
#include "plugins/vorlin/NoticeStatements.h"
#include "plugins/vorlin/StagedKey.h"
#include "plugins/vorlin/VorlinResult.h"
#include "plugins/vorlin/vorlinProcess.h"

#include <QScopeGuard>

#include <memory>

namespace {

const QString Vorlin = QStringLiteral("VORLIN");

bool isVorlin(const TovkDatasource *Datasource)
{
    return Datasource->asString(QStringLiteral("quelle")) == Vorlin;
}

// Whether some notice of the selection came from the trade-register interface; the record stays where it was.
bool selectionHasVorlinNotice(TovkDatasource *Selection)
{
    Selection->saveRecno();
    const auto back = qScopeGuard([Selection] { Selection->resetRecno(); });
    for (Selection->first(); !Selection->eof(); Selection->next())
        if (isVorlin(Selection))
            return true;
    return false;
}

// Locks the notice's row until the notice's end; Gone when another session confirmed or rejected it since the
// selection was read. The single path holds no lock before: its row would else be written over that session's.
NoticeLock lockOpenNotice(TovkDatasource *Work, const QString &Id)
{
    return lockNoticeRow(Work,
        QStringLiteral("SELECT id, bestaetigt FROM ein_d_usecase WHERE id = :ID AND deleted = 0 FOR UPDATE"),
        QStringLiteral("Offene Meldung sperren"), Id);
}

} // namespace

bool TdmovkBTR::ConfirmUsecases(bool AsBatch)
{
    if (!DsInit(Connection(), dsUsecase, QStringLiteral("p0"), true))
        return false;
    const auto free = qScopeGuard([this] { freeSelection(); });
    const QString CR = QStringLiteral("\r");
    if (!readSelection(QStringLiteral("select ein_d_usecase.* , prt.quelle, prt.status ") + CR
                + QStringLiteral("from ein_d_usecase ein_d_usecase ") + CR
                + QStringLiteral("LEFT JOIN ein_d_protokoll prt ON prt.d_bts_id = ein_d_usecase.d_bts_id AND "
                                 "prt.deleted = 0")
                + CR + QStringLiteral("where "),
            CR + QStringLiteral("order by ein_d_usecase.ins_date")))
        return false;
    handDepartmentsToPackage();
    if (dsUsecase->recordcount() == 1 && !AsBatch) {
        if (dsUsecase->asInteger(QStringLiteral("deleted")) != 0) {
            setResultMessage(QStringLiteral("Die Meldung ist bereits bestätigt."));
            return false;
        }
        return ConfirmSingleUsecase();
    }
    return runBatch();
}

bool TdmovkBTR::runBatch()
{
    const int count = dsUsecase->recordcount();
    // A notice of the trade-register interface anywhere in the selection needs the district, not only a first one.
    if (selectionHasVorlinNotice(dsUsecase)) {
        const DistrictChoice choice = chooseDistrict(dsUsecase->getConnection(), count);
        if (!choice.accepted) {
            setResultMessage(QStringLiteral("Die Meldungen wurden nicht bestätigt."));
            return false;
        }
        a0150_sid = choice.a0150_sid == 0 ? -1 : choice.a0150_sid;
    } else if (!AskYesNo(QStringLiteral("Möchten Sie die ") + QString::number(count)
                   + QStringLiteral(" Meldungen bestätigen?"))) {
        setResultMessage(QStringLiteral("Die Meldungen wurden nicht bestätigt."));
        return false;
    }
    TProgress progress;
    progress.Init(QStringLiteral("Meldung verarbeiten"), QStringLiteral("Meldung verarbeiten"), count,
        [this](TProgress *Progress) { ConfirmBatchStep(Progress); });
    FRunBrokenOff = false;
    progress.Run();
    return !FRunBrokenOff;
}

bool TdmovkBTR::ConfirmSingleUsecase()
{
    const bool vorlin = isVorlin(dsUsecase);
    if (!vorlin)
        dsUsecase->ClearField(QStringLiteral("ERROR_MESSAGE"));
    QString Text;
    const int code = ProcessUsecase(dsUsecase, Text, false);
    if (!vorlin)
        AppendHints(dsUsecase, Text);

    bool attempted = false;
    const auto countAttempt = [&attempted] { attempted = true; };
    bool confirmed = false;
    const auto confirm = [this, &confirmed] {
        SetCurrentEstablishment(dsUsecase->asString(QStringLiteral("d0101_id")));
        dsUsecase->SetInactive();
        confirmed = true;
    };
    QString result;
    switch (code) {
    case 0:
        countAttempt();
        confirm();
        result = QStringLiteral("Die Meldung wurde bestätigt.");
        break;
    case -1:
        if (!vorlin)
            result = QStringLiteral("Die Meldung wurde nicht bestätigt.");
        break;
    case -2:
        // The notice's work goes with its failure, the wizard's choices with it: they would else stay linked and
        // decide the next attempt, whatever the clerk chooses then.
        if (Connection()->Connected())
            rollbackNotice(Connection());
        countAttempt();
        result = QStringLiteral("Fehler traten auf.");
        break;
    case -3:
        countAttempt();
        if (AskYesNo(Text + CRLF + CRLF + QStringLiteral("Bei der Verarbeitung sind Hinweise und Fehler aufgetreten.")
                + CRLF + QStringLiteral("Möchten Sie die Meldung aus der Liste entfernen."))) {
            confirm();
            result = QStringLiteral("Die Meldung wurde bestätigt.");
        } else {
            result = QStringLiteral("Die Meldung wurde nicht bestätigt.");
        }
        // The user has read it in the question.
        Text.clear();
        break;
    default:
        break;
    }
    const std::unique_ptr<TovkDatasource> work
        = newThrowAwayDataSource(dsUsecase->getConnection(), QStringLiteral("p0"), true);
    const NoticeLock lock = lockOpenNotice(work.get(), stagedKey(dsUsecase, QStringLiteral("id")));
    const bool locked = lock == NoticeLock::Locked;
    if (!locked && Connection()->Connected()) {
        // A lock the database refused (another session keeps the row) leaves the notice open for another try.
        const QString reason = gloText(QStringLiteral("GloReconcileText")).trimmed();
        rollbackNotice(Connection());
        setResultMessage(lock == NoticeLock::Refused ? QStringLiteral("Fehler traten auf.") + CRLF + reason
                                                     : QStringLiteral("Die Meldung ist bereits bestätigt."));
        return false;
    }
    // Held as the notice's own transaction (the lock has opened it): the save would else commit the notice by
    // itself, before its report is filed, also for a kind the package does not process.
    if (locked)
        Connection()->startTransaction();
    // Counted on the row as locked: an attempt that another session committed since the selection was read stays.
    if (attempted && locked)
        dsUsecase->asInteger(QStringLiteral("BESTAETIGT"), work->asInteger(QStringLiteral("bestaetigt")) + 1);
    dsUsecase->post();

    // The notice counts as confirmed only when its row was saved and committed; otherwise its work is dropped with
    // it (a lost connection has dropped it already).
    bool saved = apply_updates_ds(dsUsecase->getConnection(), dsUsecase, false) == 0;
    int added = 0;
    if (saved && code == 0)
        AddToDocumentManagement(added);
    saved = saved && commitNotice(Connection());
    if (saved) {
        if (added > 0)
            result += CRLF + QStringLiteral("Der Bericht wurde in die Dokumentenverwaltung übernommen.");
    } else {
        const QString reason = gloText(QStringLiteral("GloReconcileText"));
        if (Connection()->Connected())
            rollbackNotice(Connection());
        result = QStringLiteral("Fehler traten auf.");
        Text = reason;
    }

    QString message = result;
    if (!Text.trimmed().isEmpty())
        message += (result.trimmed().isEmpty() ? QString() : CRLF) + Text;
    setResultMessage(message);
    if (TovkCacheControl *cache = GetGlobalCacheControl())
        cache->ClearTable(QStringLiteral("VIS_D0101"));
    return saved && confirmed;
}
