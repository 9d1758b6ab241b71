#pragma once

// Stripping of repeated prefixes and suffixes: the position searches and the string helpers both need it.

#include <QString>

QString strTrimLeftStr(const QString &text, const QString &prefix, int max = 0);
int strCountLeading(const QString &text, const QString &prefix);
QString strTrimRightStr(const QString &text, const QString &suffix, int max = 0);
