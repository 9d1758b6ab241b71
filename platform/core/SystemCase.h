#pragma once

// The system's upper and lower case: per character, so "ß" stays "ß" (QString::toUpper would make "SS").
// Field names and case-insensitive keys on every floor use it.

#include <QString>

QString strUpperSys(const QString &text);
QString strLowerSys(const QString &text);
