#pragma once

// "0"/"1" flag strings: one flag per position, 1-based.

#include <QString>

QString BoolToFlagStr(bool flag);
bool FlagStrToBool(const QString &text);
bool GetFlagAt(const QString &flags, int index);
bool SetFlagAt(QString &flags, int index, bool value);
