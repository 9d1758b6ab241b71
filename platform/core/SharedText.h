#pragma once

#include <QString>

// Whether b is a copy of a, sharing its characters: then the two are equal in every comparison, with or without
// case, without a look at one character. False says nothing.
inline bool sharesText(const QString &a, const QString &b)
{
    return a.constData() == b.constData() && a.size() == b.size() && a.isNull() == b.isNull();
}
