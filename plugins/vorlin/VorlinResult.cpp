/*
 * Keeps a command's result as text parameters in GlobalContext; an entry is cleared by overwriting
 * it with an empty string, and an absent message reads as empty.
 */
#include "plugins/vorlin/VorlinResult.h"

#include "lib/foundation/ovkContext.h"

namespace {

const QString Module = QStringLiteral("VORLIN");
const QString Chapter = QStringLiteral("Result");

} // namespace

QString resultMessage()
{
    return GlobalContext->GetParam(Module, Chapter, QStringLiteral("Message"), QString());
}

void setResultMessage(const QString &Text)
{
    GlobalContext->SetParam(Module, Chapter, QStringLiteral("Message"), Text);
}

void clearResultBtsId()
{
    GlobalContext->SetParam(Module, Chapter, QStringLiteral("BTS_ID"), QString());
}
