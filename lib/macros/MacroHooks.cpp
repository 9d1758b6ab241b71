/*
 * Connects the macro expander, the large-text conversion and the running numbers to the data
 * requests. Once installMacroHooks has run, requests reach the expander through the hooks, and
 * running-number macros reach drawOnDefaultConnection.
 */
#include "lib/macros/MacroHooks.h"

#include "lib/data/Clob2Str.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/macros/RunningNumberMacros.h"
#include "lib/macros/SqlMacroExpander.h"
#include "lib/source/RunningNumbers.h"

namespace {

// Running-number macros draw on the default connection: the field is "ZZZ", as the macro itself.
int drawOnDefaultConnection(const RunningNumberKey &Key)
{
    TovkCustomConnection *connection = GetDefaultConnection();
    // Without a default connection the result is 0 and nothing is drawn.
    if (!connection)
        return 0;
    TovkClientDataSet dataSet;
    dataSet.setRemoteServer(connection);
    return nextS99(&dataSet, Key.Table, QStringLiteral("ZZZ"), Key.SKZ, Key.Filter, Key.Increment, true, Key.Code,
        Key.Mandant, Key.User, Key.Description, Key.Peek, Key.NewNumber);
}

} // namespace

DataRequestHooks installMacroHooks()
{
    installRunningNumberSource(drawOnDefaultConnection);
    // Starts from the hooks in force, so those not set here stay as they are.
    DataRequestHooks hooks = dataRequestHooks();
    hooks.expandMacros = expandRequestMacros;
    hooks.expandScriptMacros = expandScriptMacros;
    hooks.expandParameterLines = expandParameterLines;
    hooks.convertLobs = [](TovkCustomConnection *Connection, const QString &SQL) {
        // The conversion works on a copy, as SQL is const.
        QString statement = SQL;
        return strReplaceClob2Str(Connection, statement);
    };
    return installDataRequestHooks(hooks);
}
