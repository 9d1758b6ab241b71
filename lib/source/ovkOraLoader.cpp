/*
 * Ties the bulk loader to an Oracle connection's session; a connection of another class raises an
 * exception before FConnection or Session changes.
 */
#include "lib/source/ovkOraLoader.h"

#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/qzvMessages.h"
#include "platform/core/Exception.h"

void TovkOraLoader::SetConnection(TovkCustomConnection *Value)
{
    auto *connection = dynamic_cast<TovkODACConnection *>(Value);
    if (!connection)
        throw EovkException(QStringLiteral("TovkOraLoader.SetConnection : falscher Klassentyp fuer die Connection: ")
            + ComponentPathText(Value));
    FConnection = Value;
    Session = connection->Session();
}
