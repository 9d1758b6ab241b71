/*
 * Gives the logger a second Oracle session with the log-on of an already connected one.
 */
#include "lib/runlog/RunLogConnection.h"

#include "platform/core/Exception.h"
#include "platform/odac/OraSession.h"

TovkLogConnection::TovkLogConnection(QObject *Owner)
    : TovkODACConnection(Owner)
{
}

bool TovkLogConnection::logOnLike(TovkCustomConnection *Source, QString &Error)
{
    Error.clear();
    auto *source = qobject_cast<TovkODACConnection *>(Source);
    if (!source || !source->Connected() || !source->Session()) {
        Error = QStringLiteral("keine offene Oracle-Verbindung");
        return false;
    }
    // The session is made on the first call only; a later call logs the same object on again.
    if (!OraSession) {
        DoAfterCreate();
        oIni = std::make_unique<TovkConnectIni>(QString(), false);
    }
    try {
        OraSession->ConnectLike(*source->Session());
    } catch (const Exception &E) {
        Error = getErrorText(E);
        return false;
    }
    // Taken over only after the log-on succeeded, so a failed one leaves these fields as they
    // were.
    sLoginUser = source->getUser();
    sAlias = source->getAlias();
    setUpdUser(source->getUpdUser());
    return Connected();
}
