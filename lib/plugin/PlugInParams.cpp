/*
 * Reads values from a plug-in's parameter text, which is laid out like an ini file. The text is
 * first cut into lines, and the readers scan these from the top at each call without keeping any
 * state.
 */
#include "lib/plugin/PlugInParams.h"

#include "platform/core/LineBreak.h"

#include <QRegularExpression>

#include <optional>

namespace {

// "[name]" of a trimmed line, or nothing.
std::optional<QString> sectionOf(const QString &Trimmed)
{
    // A line of just "[]" is a section with an empty name, not a missing one.
    if (Trimmed.size() < 2 || !Trimmed.startsWith(u'[') || !Trimmed.endsWith(u']'))
        return std::nullopt;
    return Trimmed.mid(1, Trimmed.size() - 2);
}

// The value of a "key=value" line whose key is AName, or nothing.
std::optional<QString> valueOf(const QString &Line, const QString &AName)
{
    // Only the first equals sign separates, so "Filter=a=b" has the value "a=b".
    const qsizetype equals = Line.indexOf(u'=');
    if (equals < 0 || Line.left(equals).trimmed().compare(AName.trimmed(), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return Line.mid(equals + 1).trimmed();
}

} // namespace

QStringList plugInParamLines(const QString &Text)
{
    // The pair must come first in the pattern, or a Windows line break would count as two and add
    // an empty line.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = Text.split(breaks);
    // A text that ends with a line break has no further line.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

QString readPlugInParam(
    const QStringList &Lines, const QString &ASection, const QString &AName, const QString &ADefault)
{
    std::optional<QString> section;
    for (const QString &line : Lines) {
        const QString trimmed = line.trimmed();
        if (const std::optional<QString> header = sectionOf(trimmed)) {
            section = header;
            continue;
        }
        if (!section || trimmed.startsWith(u';')
            || section->trimmed().compare(ASection.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        // The first match wins, even with an empty value: "Mode=" returns an empty text, not
        // ADefault.
        if (const std::optional<QString> value = valueOf(line, AName))
            return *value;
    }
    return ADefault;
}

QString plugInParam(const QStringList &Lines, const QString &AName)
{
    const QString inSection = readPlugInParam(Lines, QStringLiteral("CallParams.Params"), AName, QString());
    if (!inSection.isEmpty())
        return inSection;
    // The fallback ignores sections and skips empty values, so "Mode=3" under another header is
    // still found.
    for (const QString &line : Lines)
        if (const std::optional<QString> value = valueOf(line, AName); value && !value->isEmpty())
            return *value;
    return QString();
}

QString readPlugInParamSection(const QStringList &Lines, const QString &AName)
{
    std::optional<QString> section;
    QString collected;
    for (const QString &line : Lines) {
        if (const std::optional<QString> header = sectionOf(line.trimmed())) {
            // The name must match exactly here, case included, unlike in readPlugInParam. The next
            // header ends the scan, so only the first section of that name counts.
            if (section == AName)
                break;
            section = header;
            collected.clear();
            continue;
        }
        collected += line + CRLF;
    }
    return collected;
}
