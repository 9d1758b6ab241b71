#pragma once

// The setter macros (set_glo_var, set_glo_param, SetGloParam, SetTempParam, SetTraceParam): they act before any
// value of the same text is computed. An SQL text may set only script variables: global parameters named
// "TempVar_..." and trace parameters; the parameters of the log-on (identity, rights, client, paths, all named
// "Glo...") are never written from a text.

#include <QString>

// Runs the setter Name with Options; false when Name is no setter. A refused name sets nothing and is reported
// as an internal warning.
bool runSetterMacro(const QString &Name, const QString &Options);
// A name that a setter may write: global parameters only "TempVar_...", trace parameters anything but "Glo...".
bool mayWriteGloParam(const QString &Name);
bool mayWriteTraceParam(const QString &Name);
