#pragma once

// The system's upper and lower case: per character, so "ß" stays "ß" (QString::toUpper would make "SS").
// Field names and case-insensitive keys on every floor use it.

#include <QString>

QString strUpperSys(const QString &text);
QString strLowerSys(const QString &text);

// Whether the text holds the ASCII needle, found as QString::contains with Qt::CaseInsensitive finds it (Unicode
// case folding: "ſ" counts as "s", the Kelvin sign as "k"), without folding every character of the text.
bool containsAsciiCaseless(QStringView text, QLatin1StringView needle);
