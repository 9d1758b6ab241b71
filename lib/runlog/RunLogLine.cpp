/*
 * Builds the text of a log line from a format and the texts and counts of an entry.
 * runLogValuesText chooses the way: an empty format lists the values, otherwise CalcFormatStyle
 * decides between % placeholders and named marks. The placeholder way runs through formatString,
 * which hands its position and the next argument's index by reference to formatPlaceholder. A
 * placeholder that does not fit its argument ends in EConvertError.
 */
#include "lib/runlog/RunLogLine.h"

#include "lib/foundation/qzvTextPos.h"
#include "platform/core/Exception.h"

#include <variant>

namespace {

using FormatArg = std::variant<QString, int>;

[[noreturn]] void invalidFormat(const QString &Format)
{
    throw EConvertError(
        QStringLiteral("Format '") + Format + QStringLiteral("' invalid or incompatible with argument"));
}

// Without a digit at Pos the result is 0 and Pos stays, so a missing width reads as 0.
int readNumber(const QString &Format, qsizetype &Pos)
{
    int value = 0;
    while (Pos < Format.size() && Format[Pos].isDigit())
        value = value * 10 + Format[Pos++].digitValue();
    return value;
}

// One placeholder after its "%": [index ":"] ["-"] [width] ["." precision] type.
QString formatPlaceholder(const QString &Format, qsizetype &Pos, const QList<FormatArg> &Args, int &Next)
{
    const qsizetype start = Pos;
    // These digits may be an index or a width. In "%5d" no colon follows the 5, so Pos goes back
    // and the 5 is read again as the width.
    int index = readNumber(Format, Pos);
    if (Pos < Format.size() && Format[Pos] == u':') {
        ++Pos;
        // An index also moves the running counter: after "%1:s" the next plain placeholder takes
        // Args[2].
        Next = index;
    } else {
        Pos = start;
    }
    const bool left = Pos < Format.size() && Format[Pos] == u'-';
    if (left)
        ++Pos;
    const int width = readNumber(Format, Pos);
    // -1 means no precision was given, unlike "%.0s", which cuts the text to nothing.
    int precision = -1;
    if (Pos < Format.size() && Format[Pos] == u'.') {
        ++Pos;
        precision = readNumber(Format, Pos);
    }
    if (Pos >= Format.size() || Next >= Args.size())
        invalidFormat(Format);
    const QChar type = Format[Pos++].toLower();
    const FormatArg &arg = Args[Next++];
    QString text;
    if (type == u's' && std::holds_alternative<QString>(arg)) {
        text = std::get<QString>(arg);
        if (precision >= 0)
            text.truncate(precision);
    } else if (type == u'd' && std::holds_alternative<int>(arg)) {
        const int value = std::get<int>(arg);
        // Widened first, as the smallest int has no positive counterpart in int. The sign follows
        // the zero padding: -7 with "%.4d" gives "-0007".
        text = QString::number(qAbs(qint64(value))).rightJustified(qMax(precision, 0), u'0');
        if (value < 0)
            text.prepend(u'-');
    } else {
        invalidFormat(Format);
    }
    // The width only pads and never cuts.
    return left ? text.leftJustified(width) : text.rightJustified(width);
}

QString formatString(const QString &Format, const QList<FormatArg> &Args)
{
    QString result;
    int next = 0;
    for (qsizetype pos = 0; pos < Format.size();) {
        const QChar c = Format[pos++];
        if (c != u'%') {
            result += c;
        } else if (pos < Format.size() && Format[pos] == u'%') {
            result += c;
            ++pos;
        } else {
            result += formatPlaceholder(Format, pos, Args, next);
        }
    }
    return result;
}

QString blankFormatText(const RunLogValues &Values)
{
    // An empty text still adds its blank, while a count of zero or less adds nothing.
    QString text;
    for (const QString &info : Values.Info)
        text += info + u' ';
    for (int count : Values.Count)
        if (count > 0)
            text += QString::number(count) + u' ';
    return text;
}

QString formatStrText(const QString &Format, const RunLogValues &Values)
{
    // Texts come before counts, so with four texts "%s: %4:d" takes the first text and the first
    // count; a leading plain "%d" would meet a text and throw.
    QList<FormatArg> args;
    for (const QString &info : Values.Info)
        args.append(info);
    for (int count : Values.Count)
        args.append(count);
    return formatString(Format, args) + u' ';
}

QString tavekStyleText(const QString &Format, const RunLogValues &Values)
{
    QString text = Format;
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        text.replace(QStringLiteral("::INFO") + n + QStringLiteral("::"), Values.Info[i], Qt::CaseInsensitive);
        text.replace(QStringLiteral("::COUNT") + n + QStringLiteral("::"), QString::number(Values.Count[i]),
            Qt::CaseInsensitive);
    }
    return text;
}

} // namespace

TovkFormatStyle CalcFormatStyle(TovkFormatStyle _FormatStyle, const QString &_sFormat)
{
    if (_FormatStyle != fsty_Auto)
        return _FormatStyle;
    // Only the bare "%s" and "%d" are looked for: a format whose sole placeholder is "%5d" gets
    // the mark style and keeps it as literal text, unless the caller passes fsty_FormatStr.
    if (_sFormat.contains(QStringLiteral("::"))
        || (!_sFormat.contains(QStringLiteral("%s")) && !_sFormat.contains(QStringLiteral("%d"))))
        return fsty_TavekStyle;
    return fsty_FormatStr;
}

QString runLogLevelPrefix(int Level, bool &Valid)
{
    // Levels 0, 1 and 6 are valid but have no prefix, so only Valid tells them from a level out of
    // range.
    Valid = Level >= 0 && Level <= 6;
    switch (Level) {
    case 2:
        return QStringLiteral("Warnung: ");
    case 3:
        return QStringLiteral("Warnung (intern): ");
    case 4:
        return QStringLiteral("Fehler: ");
    case 5:
        return QStringLiteral("Schwerer Fehler: ");
    default:
        return QString();
    }
}

QString runLogValuesText(const QString &LineFormat, TovkFormatStyle Style, const RunLogValues &Values)
{
    if (IsEmptyText(LineFormat))
        return blankFormatText(Values);
    if (CalcFormatStyle(Style, LineFormat) == fsty_FormatStr)
        return formatStrText(LineFormat, Values);
    return tavekStyleText(LineFormat, Values);
}
