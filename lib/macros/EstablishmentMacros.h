#pragma once

// The establishment macros of number masks and texts: GKZ8, D0101_GKZ5, D0101_KFZ, D0101_GKZ45, D0101_GKZ678 of
// the current establishment (GloD0101_ID) and HIT_KFZ, HIT_6_12 of its HIT registration number. They are
// replaced only while the lookup cache exists; the cache installs the check.

#include <QString>

#include <functional>

// Returns the check installed before; none: the cache does not exist.
std::function<bool()> installLookupCacheCheck(std::function<bool()> Exists);

// The establishment macros replaced, plain form first, then block form; with Escape every value gets a backslash
// before every character, without it the values enter as data.
QString strReplaceD0101Var(const QString &Text, bool Escape);
