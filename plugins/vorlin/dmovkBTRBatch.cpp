// The work routine of the progress run over several notices and the statistics it ends with.
#include "plugins/vorlin/dmovkBTR.h"

#include "lib/cache/ovkCacheControl.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/LineBreak.h"
#include "plugins/vorlin/BatchRun.h"
#include "plugins/vorlin/VorlinResult.h"

#include <QScopeGuard>

void TdmovkBTR::ConfirmBatchStep(TProgress *Progress)
{
    TovkStandardFieldParams *params = dsUsecase->ovkStandardFieldParams();
    const bool showInactive = params->ShowInactive();
    params->setShowInactive(true);
    const auto restore = qScopeGuard([params, showInactive] { params->setShowInactive(showInactive); });

    BatchRun run(*this, Progress);
    run.walk();
    FConnectionLost = run.connectionLost();
    QString message;
    if (FConnectionLost) {
        message = connectionLostText() + CRLF + run.statistics().text();
    } else {
        // The notice was committed as it stood; a yes confirms it after all.
        if (run.lastCode() == -3
            && AskYesNo(run.lastText() + CRLF + CRLF + QStringLiteral("Soll der Usecase trotzdem bestätigt werden?"))
            && run.confirmAgain(run.lastUsecaseId()))
            ++run.statistics().processed;
        message = run.statistics().text();
    }
    setResultMessage(message);
    if (TovkCacheControl *cache = GetGlobalCacheControl())
        cache->ClearTable(QStringLiteral("VIS_D0101"));
}
