/*
 * Strips repeated pieces from the start or end of a string, or counts the leading ones; one loop
 * in trimPieces serves the three public functions.
 */
#include "lib/foundation/PrefixSuffix.h"

namespace {

// Removes up to Max leading (or trailing) pieces of Text that occur inside Pattern; counts the removals.
QString trimPieces(const QString &text, const QString &pattern, int max, bool atEnd, int *count)
{
    QString s = text;
    int removed = 0;
    if (!pattern.isEmpty()) {
        // A max of 0 means no limit. With pattern "ab", "ababac" loses two pieces and stops at
        // "ac", whereas "ababa" also loses its last "a", since a shorter remainder still occurs in
        // the pattern.
        while (!s.isEmpty() && (max == 0 || removed < max)) {
            const QString piece = atEnd ? s.right(pattern.size()) : s.left(pattern.size());
            if (!pattern.contains(piece))
                break;
            if (atEnd)
                s.chop(piece.size());
            else
                s.remove(0, piece.size());
            ++removed;
        }
    }
    if (count)
        *count = removed;
    return s;
}

} // namespace

QString strTrimLeftStr(const QString &text, const QString &prefix, int max)
{
    return trimPieces(text, prefix, max, false, nullptr);
}

int strCountLeading(const QString &text, const QString &prefix)
{
    int count = 0;
    trimPieces(text, prefix, 0, false, &count);
    return count;
}

QString strTrimRightStr(const QString &text, const QString &suffix, int max)
{
    return trimPieces(text, suffix, max, true, nullptr);
}
