/*
 * Counts characters in UTF-16 text by taking a high surrogate and the low one behind it as one; a
 * lone surrogate counts as a character of its own.
 */
#include "platform/core/TextCharacters.h"

namespace {

bool pairAt(QStringView Text, qsizetype i)
{
    return Text.at(i).isHighSurrogate() && i + 1 < Text.size() && Text.at(i + 1).isLowSurrogate();
}

} // namespace

qsizetype characterCount(QStringView Text)
{
    qsizetype pairs = 0;
    for (qsizetype i = 0; i + 1 < Text.size(); ++i)
        if (pairAt(Text, i))
            ++pairs;
    return Text.size() - pairs;
}

qsizetype unitsOfCharacters(QStringView Text, qsizetype Characters)
{
    qsizetype end = 0;
    for (qsizetype character = 0; character < Characters && end < Text.size(); ++character)
        end += pairAt(Text, end) ? 2 : 1;
    return end;
}
