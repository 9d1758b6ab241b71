/*
 * Supplies the empty default operations of a logger, so a derived logger overrides only what it
 * needs, along with the suspend counter and the indentation they share. The two report functions
 * look up the user-interaction service on each call, so a service installed later is used from
 * then on.
 */
#include "lib/runlog/RunLogger.h"

#include "lib/foundation/ovkIOService.h"

TovkCustomLogger::TovkCustomLogger(QObject *Owner)
    : QObject(Owner)
{
}

TovkCustomLogger::~TovkCustomLogger() = default;

void TovkCustomLogger::Open() { }

void TovkCustomLogger::Close() { }

void TovkCustomLogger::Log(int, const QString &, const QString &, const QString &, const QString &, const QString &,
    const QString &, int, int, int, QObject *, QObject *, const QString &, const QString &, const QString &,
    const QString &, int, int, int, int, const QString &, const QString &, const QString &, const QString &)
{
}

void TovkCustomLogger::LogSimple(int, const QString &) { }

void TovkCustomLogger::WriteHeader(
    const QString &, const QString &, const QString &, const QString &, const QString &, int)
{
}

void TovkCustomLogger::WriteFooter(
    const QString &, const QString &, const QString &, const QString &, const QString &, int)
{
}

void TovkCustomLogger::WriteSumme(
    const TovkProtSumme &, const QString &, const QString &, const QString &, const QString &, int)
{
}

void TovkCustomLogger::Save() { }

// Suspensions nest: after two calls, two calls of Resume are needed before isSuspended() is false
// again.
void TovkCustomLogger::Suspend()
{
    ++iSuspendLevel;
}

void TovkCustomLogger::Resume()
{
    // A surplus Resume is ignored. A counter of -1 would make the next Suspend reach only 0 and so
    // have no effect.
    if (iSuspendLevel > 0)
        --iSuspendLevel;
}

QString TovkCustomLogger::indentation() const
{
    // The depth is -1 while no level is open, which counts as 0 here; a depth of 2 gives four
    // blanks.
    return QString(2 * qMax(iStack, 0), QLatin1Char(' '));
}

void runLogIntWarn(const QString &Text, const QString &Code, const QString &Function, QObject *Sender)
{
    if (InterfacePtr<IovkIOService> io = GetGlobalIOService())
        io->IntWarn(Text, Code, Function, Sender, nullptr);
}

void runLogError(const QString &Text, const QString &Code, const QString &Function, QObject *Sender, bool Raise)
{
    if (InterfacePtr<IovkIOService> io = GetGlobalIOService())
        io->Error(Text, Code, Function, Sender, Raise);
}
