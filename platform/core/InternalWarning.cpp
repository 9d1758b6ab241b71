/*
 * Sends warnings through one atomic pointer that is never null: nullptr is exchanged for the
 * default handler, so reportInternalWarning can call it without a test.
 */
#include "platform/core/InternalWarning.h"

#include <QDebug>

#include <atomic>

namespace {

std::atomic<InternalWarningHandler> g_handler { &defaultInternalWarningHandler };

} // namespace

void reportInternalWarning(const QString &text)
{
    g_handler.load()(text);
}

InternalWarningHandler setInternalWarningHandler(InternalWarningHandler handler)
{
    return g_handler.exchange(handler ? handler : &defaultInternalWarningHandler);
}

void defaultInternalWarningHandler(const QString &text)
{
    qWarning().noquote() << "interne Warnung:" << text;
}
