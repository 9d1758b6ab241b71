#pragma once

// Plain text in rich text (RTF) and back. Text blocks are stored as rich text but always shown and inserted as
// plain text, so both directions carry plain text without loss: a text written here reads back exactly, line
// breaks as CR LF. Rich text from other writers reads as its visible text (formatting, font and colour tables,
// pictures and other ignorable destinations skipped). "\'hh" is read in the ANSI code page (Windows-1252).

#include <QString>

// True when the text begins with "{\rtf" (leading white space ignored).
bool isRtfText(const QString &Text);

// One paragraph per line of Text (lines end at CR LF, CR or LF); "\", "{" and "}" escaped, characters of the ANSI
// code page beyond ASCII as "\'hh", all others as "\uN?".
QString plainTextToRtf(const QString &Text);

// The visible text, paragraphs and line breaks ("\par", "\line") as CR LF; the paragraph mark that closes the
// document adds no line. A text that is no rich text comes back unchanged.
QString rtfToPlainText(const QString &Rtf);
