#pragma once

#include <QByteArray>
#include <QString>

// The system's ANSI code page, Windows-1252.

// Characters the code page cannot hold become "?" (one per character, also for a surrogate pair).
QByteArray ansiFromString(const QString &text);
QString stringFromAnsi(const QByteArray &bytes);
// True when the code page holds every character of the text.
bool isAnsiText(const QString &text);
