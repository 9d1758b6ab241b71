#pragma once

// Characters as columns and files count them: one beyond the BMP is two UTF-16 units of a QString but one
// character, and a cut between its two units would leave half of it.

#include <QStringView>

// The number of characters of Text.
qsizetype characterCount(QStringView Text);
// The UTF-16 units of Text's first Characters characters (all of Text when it has fewer).
qsizetype unitsOfCharacters(QStringView Text, qsizetype Characters);
