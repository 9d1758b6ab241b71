#pragma once

// Function-rights letter strings, where "%" alone stands for all rights.

#include <QString>

QString strIntersectChars(const QString &a, const QString &b);
