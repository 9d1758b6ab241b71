#pragma once

// What the data requests and the single statements call in units that sit beside them and arrive on their own:
// the macro expander, the large-object conversion, the statement statistics and the lookup caches. Each unit
// installs its part; without one the step leaves the text as it is or does nothing.

#include <QString>

#include <functional>

class TovkCustomConnection;
class TovkDatasource;

// The times of one data request in milliseconds.
struct DataRequestTimes {
    int before = 0;
    int dataRequest = 0;
    int open = 0;
    int after = 0;
    int total = 0;
};

struct DataRequestHooks {
    // The macros of a prepared statement expanded (kept lines kept, optional lines deleted, constants and values
    // replaced, no action run, comment lines stripped).
    std::function<QString(const QString &SQL)> expandMacros;
    // The macros of a script that the statement runner executes: as above, but action macros act, and comment
    // lines are stripped only when StripCommentLines asks for it.
    std::function<QString(const QString &SQL, bool StripCommentLines)> expandScriptMacros;
    // The macros of the name=value lines of a plug-in or host-object call: as expandMacros, but values from users
    // and records go in as they are.
    std::function<QString(const QString &Lines)> expandParameterLines;
    // The large-object calls of a statement in the form of the connection.
    std::function<QString(TovkCustomConnection *Connection, const QString &SQL)> convertLobs;
    // One row of statement statistics after a request.
    std::function<void(TovkCustomConnection *Connection, TovkDatasource *DataSource, int RecordCount,
        const DataRequestTimes &Times, const QString &Caption)>
        logStatistics;
    // Empties the global lookup cache and the caches of the global functions.
    std::function<void()> clearCaches;
};

// Returns the hooks installed before.
DataRequestHooks installDataRequestHooks(DataRequestHooks Hooks);
const DataRequestHooks &dataRequestHooks();
