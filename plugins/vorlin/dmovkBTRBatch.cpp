// The work routine of the progress run over several notices and the statistics it ends with.
#include "plugins/vorlin/dmovkBTR.h"

#include "lib/cache/ovkCacheControl.h"
#include "lib/foundation/ovkIOService.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/LineBreak.h"
#include "plugins/vorlin/BatchRun.h"
#include "plugins/vorlin/VorlinResult.h"

#include <QScopeGuard>

namespace {

// Whether the notice processed last, with hints or errors, is confirmed after all. Nobody can answer an unattended
// run: the question takes its default, yes, and Said tells it with the hints, which nobody has read otherwise.
bool confirmAfterAll(const QString &Hints, QString &Said)
{
    const QString question = QStringLiteral("Soll der Usecase trotzdem bestätigt werden?");
    if (!IOServiceUnattended())
        return AskYesNo(Hints + CRLF + CRLF + question);
    Said = CRLF + CRLF + Hints.trimmed() + CRLF + question
        + QStringLiteral(" Ja (Standardantwort, der Lauf ist unbeaufsichtigt und stellt keine Frage)");
    return true;
}

} // namespace

void TdmovkBTR::ConfirmBatchStep(TProgress *Progress)
{
    TovkStandardFieldParams *params = dsUsecase->ovkStandardFieldParams();
    const bool showInactive = params->ShowInactive();
    params->setShowInactive(true);
    const auto restore = qScopeGuard([params, showInactive] { params->setShowInactive(showInactive); });

    BatchRun run(*this, Progress);
    run.walk();
    FRunBrokenOff = !run.brokenOffText().isEmpty();
    QString message;
    if (FRunBrokenOff) {
        message = run.brokenOffText() + CRLF + run.statistics().text();
    } else {
        // The notice was committed as it stood; a yes confirms it after all.
        QString said;
        if (run.lastCode() == -3 && confirmAfterAll(run.lastText(), said) && run.confirmAgain(run.lastUsecaseId()))
            ++run.statistics().processed;
        message = run.statistics().text() + said;
    }
    setResultMessage(message);
    if (TovkCacheControl *cache = GetGlobalCacheControl())
        cache->ClearTable(QStringLiteral("VIS_D0101"));
}
