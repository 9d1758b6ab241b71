#pragma once

// Switches of the program's command line: "name=value", "/name=value" or "-name=value", case ignored.

#include <QString>
#include <QStringList>

// Looks in the process's command line (QCoreApplication::arguments()).
bool GetCmdLineParam(const QString &name, QString &value, bool allowInitial = false, bool lowerValue = false);
// The same over a given argument list, the program path first.
bool GetCmdLineParam(
    const QStringList &arguments, const QString &name, QString &value, bool allowInitial, bool lowerValue);
