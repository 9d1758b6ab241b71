/*
 * Finds the function call and the parameter at the caret by reading one line backwards, and builds
 * a hint text with the span of one parameter. The parameter number from scanParamHint can serve as
 * the index for paramHintTip, as both count from 0.
 */
#include "lib/controls/SynEditParamHint.h"

namespace {

bool isIdentifierCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The identifier that ends before Position, non-identifier characters in between skipped.
QString identifierBefore(const QString &line, int position)
{
    // Blanks between name and bracket are skipped, so "F (" still gives "F".
    int last = position - 1;
    while (last >= 0 && !isIdentifierCharacter(line.at(last)))
        --last;
    int first = last;
    while (first > 0 && isIdentifierCharacter(line.at(first - 1)))
        --first;
    return last < 0 ? QString() : line.mid(first, last - first + 1);
}

} // namespace

TSynParamHintPosition scanParamHint(
    const QString &line, int caretColumn, QChar start, QChar end, QChar separator, const QStringList &functions)
{
    int parameter = 0;
    int i = std::min<int>(caretColumn, int(line.size())) - 1;
    while (i >= 0) {
        const QChar c = line.at(i);
        if (c == separator) {
            ++parameter;
        } else if (c == end) {
            // In "F(a, G(b), " with the caret at the end, the group after G is skipped and the two
            // outer commas give parameter 2 of F.
            int depth = 1;
            while (--i >= 0 && depth > 0) {
                if (line.at(i) == end)
                    ++depth;
                else if (line.at(i) == start)
                    --depth;
            }
            // The loop has already stepped past the matching start character, so one more step to
            // the left would lose a character.
            continue;
        } else if (c == start) {
            const int function = int(functions.indexOf(identifierBefore(line, i).toUpper()));
            if (function >= 0)
                return { function, parameter };
        }
        --i;
    }
    return {};
}

TSynParamHintTip paramHintTip(const QString &parameters, QChar separator, int index)
{
    TSynParamHintTip tip;
    const bool quoted = parameters.contains(u'"');
    int parameter = 0;
    bool inQuotes = false;
    qsizetype tokenStart = 0;
    auto close = [&](qsizetype end) {
        if (parameter == index) {
            tip.highlightStart = tokenStart;
            tip.highlightEnd = end;
        }
        ++parameter;
    };
    for (const QChar c : parameters) {
        // With quotes, "s"; "n" becomes the text s; n and index 1 highlights 3 to 4.
        if (quoted && c == u'"') {
            if (inQuotes)
                close(tip.text.size());
            else
                tokenStart = tip.text.size();
            inQuotes = !inQuotes;
            continue;
        }
        if (!quoted && c == separator) {
            close(tip.text.size());
            // The separator is appended just below, so the next piece starts one character
            // further.
            tokenStart = tip.text.size() + 1;
        }
        tip.text += c;
    }
    // The last piece has no separator after it to close it.
    if (!quoted)
        close(tip.text.size());
    // Blanks around a piece are not part of the parameter.
    while (tip.highlightStart < tip.highlightEnd && tip.text.at(tip.highlightStart).isSpace())
        ++tip.highlightStart;
    while (tip.highlightEnd > tip.highlightStart && tip.text.at(tip.highlightEnd - 1).isSpace())
        --tip.highlightEnd;
    return tip;
}
