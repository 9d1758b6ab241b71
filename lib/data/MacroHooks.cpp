/*
 * Adds macro expansion and LOB conversion to the data request hooks already in force, so that the
 * other entries stay.
 */
#include "lib/data/MacroHooks.h"

#include "lib/data/Clob2Str.h"
#include "lib/data/SqlMacroExpander.h"

DataRequestHooks installMacroHooks()
{
    DataRequestHooks hooks = dataRequestHooks();
    hooks.expandMacros = expandRequestMacros;
    hooks.convertLobs = [](TovkCustomConnection *Connection, const QString &SQL) {
        QString statement = SQL;
        return strReplaceClob2Str(Connection, statement);
    };
    return installDataRequestHooks(hooks);
}
