#pragma once

// The line break of the system's texts, files and messages. Include it from .cpp files only: several test files
// keep a constant of the same name.

#include <QString>
#include <QStringView>

inline const QString CRLF = QStringLiteral("\r\n");

// LF, CR LF or CR alone: a text edited on another system ends its lines with any of them.
inline bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// Where the line that holds the position At begins: after the line break before it, or at the text's start.
inline qsizetype lineStartAt(QStringView Text, qsizetype At)
{
    while (At > 0 && !isLineBreak(Text.at(At - 1)))
        --At;
    return At;
}

// Where the line that holds the position At ends: at its line break, or at the text's end.
inline qsizetype lineEndAt(QStringView Text, qsizetype At)
{
    while (At < Text.size() && !isLineBreak(Text.at(At)))
        ++At;
    return At;
}
