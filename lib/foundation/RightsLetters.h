#pragma once

// Function-rights letter strings, where "%" alone stands for all rights.

#include <QString>

QString strIntersectChars(const QString &a, const QString &b);

// The letters with Sep between each two of them.
QString joinedLetters(const QString &letters, const QString &sep);
