#include "lib/controls/SynEditParamHint.h"

namespace {

bool isIdentifierCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The identifier that ends before Position, non-identifier characters in between skipped.
QString identifierBefore(const QString &line, int position)
{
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
            int depth = 1;
            while (--i >= 0 && depth > 0) {
                if (line.at(i) == end)
                    ++depth;
                else if (line.at(i) == start)
                    --depth;
            }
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
