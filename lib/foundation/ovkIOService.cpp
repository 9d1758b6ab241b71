/*
 * Keeps the process-wide slot for the interaction service and supplies a console implementation
 * that never waits for input: messages become lines on standard output and questions get a fixed
 * answer. Nested BatchStart and BatchEnd calls are counted, and IOServiceUnattended reports
 * through the installed service whether a batch is open. The slot holds a reference, but the
 * object belongs to its owner, so the destructor has to empty the slot itself.
 */
#include "lib/foundation/ovkIOService.h"

#include <cstdio>

namespace {

void writeLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

} // namespace

InterfacePtr<IovkIOService> &InstalledIOService()
{
    // Created on first use, so the slot exists even when static initialisation elsewhere asks for
    // it early.
    static InterfacePtr<IovkIOService> service;
    return service;
}

void ClearIOService()
{
    InstalledIOService().reset();
}

InterfacePtr<IovkIOService> GetGlobalIOService()
{
    return InstalledIOService();
}

bool IOServiceUnattended()
{
    const InterfacePtr<IovkIOService> service = GetGlobalIOService();
    return service && service->BatchActive();
}

TovkCustomIO::TovkCustomIO(QObject *AOwner)
    : QObject(AOwner)
    , InterfacedObject(RefCounting::OwnerFrees)
{
}

TovkCustomIO::~TovkCustomIO()
{
    // A service freed by its owner must not stay installed behind the message routines' back.
    if (GetGlobalIOService().get() == this)
        ClearIOService();
}

void TovkCustomIO::Info(const QString &_sMessage, const QString &)
{
    writeLine(QStringLiteral("Info : ") + _sMessage);
}

void TovkCustomIO::Warn(const QString &_sMessage, const QString &)
{
    writeLine(QStringLiteral("Warnung : ") + _sMessage);
}

void TovkCustomIO::IntWarn(const QString &_sMessage, const QString &, const QString &, QObject *, QObject *)
{
    writeLine(QStringLiteral("IntWarnung : ") + _sMessage);
}

void TovkCustomIO::Error(const QString &_sMessage, const QString &, const QString &, QObject *, bool)
{
    writeLine(QStringLiteral("Fehler : ") + _sMessage);
}

qint32 TovkCustomIO::AskUser(const QString &, TovkIODlgType, TovkIODlgButtons)
{
    return ovkIO_AnswerCancel;
}

void TovkCustomIO::Debug(const QString &_sMessage, const QString &, const QString &, QObject *)
{
    writeLine(_sMessage);
}

bool TovkCustomIO::frageJN(const QString &, const QString &, qint32)
{
    // Answers yes, whereas AskUser and frageJNA answer cancel.
    return true;
}

qint32 TovkCustomIO::frageJNA(const QString &, const QString &, qint32)
{
    return ovkIO_AnswerCancel;
}

void TovkCustomIO::BatchStart()
{
    ++iBatchCount;
}

void TovkCustomIO::BatchEnd()
{
    // An unmatched end leaves the counter at 0; at -1 the next BatchStart would only reach 0 and
    // BatchActive would stay false.
    if (iBatchCount <= 0) {
        IntWarn(QStringLiteral("Unzulaessiger Aufruf von BatchEnd"), QStringLiteral("TovkCustomIO.BatchEnd"), QString(),
            nullptr, nullptr);
        return;
    }
    --iBatchCount;
}

void TovkCustomIO::MsgToWindow(const QString &, qint32) { }

void TovkCustomIO::ClearMessageWindow() { }

void TovkCustomIO::ShowMessageWindow() { }

bool TovkCustomIO::BatchActive()
{
    return iBatchCount > 0;
}
