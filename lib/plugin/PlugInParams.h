#pragma once

// The readers of a plug-in call's parameter text (one entry per line): an ini text with sections and keys, the
// raw lines of one section, and the call parameters of a form-call block with plain "Name=Value" lines as
// fallback.

#include <QString>
#include <QStringList>

// The text split into lines at CR LF, LF or CR.
QStringList plugInParamLines(const QString &Text);

// The value of AName in ASection, the lines read as ini text: "[name]" opens a section, "key=value" lines belong
// to the section above them (key and value trimmed), lines before the first section and lines that begin with
// ";" are ignored; sections and keys compare ignoring case. ADefault when there is none.
QString readPlugInParam(
    const QStringList &Lines, const QString &ASection, const QString &AName, const QString &ADefault);

// The value of AName in "CallParams.Params"; when that is empty, the value of the first "AName=value" line with a
// value anywhere in the text (names compare ignoring case). Empty when there is neither.
QString plugInParam(const QStringList &Lines, const QString &AName);

// The raw lines of section AName (exact name), each followed by CR LF. The scan collects the lines after each
// header and stops at the header that follows the section AName; a name that does not occur gives the lines of
// the last section (the whole text when there is no header).
QString readPlugInParamSection(const QStringList &Lines, const QString &AName);
