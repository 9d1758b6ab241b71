#pragma once

// The macro expander that every data request, statement run and data source passes its SQL through: constants,
// setters before values, value, filter and getter macros, the stored SQL parameters as the fallback, and the
// deletion of lines whose optional macros found no value.

#include "lib/macros/ActionOptions.h"

#include <QString>

class TSqlParams;
class TovkDatasource;

// Expands Text in place and returns it. DeleteLeftoverLines drops every line that still holds "::";
// DeleteOptionalLines every line that still holds "::#"; Execute lets action macros act; StripCommentLines
// removes comment lines and block comments (hints stay) first.
QString strReplaceGloVar(QString &Text, bool DeleteLeftoverLines, TovkDatasource *DataSource, bool DeleteOptionalLines,
    bool ReplaceConstants, bool Execute, bool StripCommentLines);
// Evaluates the macros that Params found in Text (setters first, then values) and replaces them; true when no
// "::" is left.
bool expandSqlMacros(TSqlParams &Params, QString &Text, TovkDatasource *DataSource, bool ReplaceValues, bool Execute);

// The expansion of a data request's statement (the seam DataRequestHooks::expandMacros).
QString expandRequestMacros(const QString &SQL);
// The expansion of a script that the statement runner executes (the seam DataRequestHooks::expandScriptMacros):
// the action macros act.
QString expandScriptMacros(const QString &SQL, bool StripCommentLines);
// The expansion of the "name=value" lines of a plug-in or host-object call (the seam
// DataRequestHooks::expandParameterLines): as a data request's, but data values go in as they are (as in the options
// of an action macro), unless they hold a line break or a macro pair.
QString expandParameterLines(const QString &Lines);
