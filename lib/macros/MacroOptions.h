#pragma once

// The options of a macro body "name(options)": the name, the positional options split at every comma, and the
// "rest" of a setter or getter (everything after the n-th comma).

#include <QString>
#include <QStringList>

// The body without its leading "#"s, up to the first "(", trimmed.
QString macroName(const QString &Key);
// Whether Name (ignoring case) is one of the macros that do something (run a plug-in, copy a file, start a program).
bool isActionMacroName(const QString &Name);
// The options split at every comma, each trimmed.
QStringList positionalOptions(const QString &Options);
// Everything after the Commas-th comma, trimmed; empty when there are fewer commas.
QString optionsRest(const QString &Options, int Commas);
// One pair of enclosing single quotes removed.
QString withoutEnclosingQuotes(const QString &Value);
