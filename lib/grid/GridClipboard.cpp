#include "lib/grid/GridClipboard.h"

#include <algorithm>

// A spreadsheet takes a pasted cell in double quotes as one cell, with its tabs and line breaks and its doubled
// quotes as quotes.
QString ClipboardCell(const QString &text)
{
    const bool quoted = std::any_of(
        text.cbegin(), text.cend(), [](QChar c) { return c == u'\t' || c == u'\r' || c == u'\n' || c == u'"'; });
    return quoted ? u'"' + QString(text).replace(u'"', QLatin1String("\"\"")) + u'"' : text;
}
