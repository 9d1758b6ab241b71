#pragma once

// Access levels of function-area letters and access-area codes. This system loads no per-area level lists, so
// every level is "none" (-1) and every description empty; the callers keep the rule of the lower level.

#include <QString>

// True when b is no level (not above 0) and a is greater, or when 0 < a < b.
bool isLowerLevel(int a, int b);
int getFBAccessLevel(const QString &Letters, const QString &D0101_ID);
int getZBAccessLevel(const QString &Code);
QString getFBAccessText(const QString &Letters);
QString getZBAccessText(const QString &Code);
