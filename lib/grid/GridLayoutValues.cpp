/*
 * Encodes texts for single ini lines and reads typed values back out of one ini section. Texts
 * pass through the quoting pair, while numbers, flags and names are compared in their raw form.
 * The typed readers return false for a missing key without a word and for an unreadable one after
 * a warning. In both cases the caller's variable keeps its content, so it can be preset with a
 * default.
 */
#include "lib/grid/GridLayoutValues.h"

#include "lib/foundation/qzvMessages.h"
#include "platform/ini/ovkIniFile.h"

namespace {

const QChar QUOTE = u'"';
const QChar ESCAPE = u'\\';

bool isPlainValue(const QString &text)
{
    // Quotes further in and backslashes need no quoting by themselves, since layoutUnquoted
    // decodes only a value that starts with a quote: C:\new is written and read as it stands.
    return text == text.trimmed() && !text.contains(u'\r') && !text.contains(u'\n') && !text.startsWith(QUOTE);
}

QChar unescaped(QChar c)
{
    return c == u'r' ? QChar(u'\r') : c == u'n' ? QChar(u'\n') : c;
}

} // namespace

QString layoutQuoted(const QString &Text)
{
    if (isPlainValue(Text))
        return Text;
    QString quoted = QString(QUOTE);
    for (const QChar c : Text) {
        if (c == u'\r')
            quoted += QStringLiteral("\\r");
        else if (c == u'\n')
            quoted += QStringLiteral("\\n");
        else if (c == QUOTE || c == ESCAPE)
            quoted += QString(ESCAPE) + c;
        else
            quoted += c;
    }
    return quoted + QUOTE;
}

QString layoutUnquoted(const QString &Value)
{
    // The size check is for a lone quote character, which both starts and ends with a quote.
    if (Value.size() < 2 || !Value.startsWith(QUOTE) || !Value.endsWith(QUOTE))
        return Value;
    QString text;
    for (qsizetype i = 1; i < Value.size() - 1; ++i) {
        const QChar c = Value.at(i);
        // An unescaped quote before the end, as in "a" or "b", shows that this is not one quoted
        // text, so the partly decoded result is dropped.
        if (c == QUOTE)
            return Value;
        if (c != ESCAPE) {
            text += c;
            continue;
        }
        // Here the backslash would use up the closing quote, as in "abc\", and the text has no
        // end.
        if (++i >= Value.size() - 1)
            return Value;
        text += unescaped(Value.at(i));
    }
    return text;
}

// Only the section name is copied; the grid and the ini file must outlive the reader.
LayoutSectionReader::LayoutSectionReader(const QObject *Grid, const TCustomIniFile &Ini, const QString &Section)
    : m_grid(Grid)
    , m_ini(Ini)
    , m_section(Section)
{
}

bool LayoutSectionReader::has(const QString &Key) const
{
    return m_ini.ValueExists(m_section, Key);
}

QString LayoutSectionReader::raw(const QString &Key) const
{
    return m_ini.ReadString(m_section, Key, QString());
}

QString LayoutSectionReader::text(const QString &Key) const
{
    return layoutUnquoted(raw(Key));
}

bool LayoutSectionReader::integer(const QString &Key, int Min, int Max, int *Value) const
{
    if (!has(Key))
        return false;
    bool ok = false;
    // toInt also fails for a number too large for int, so an overflow ends in the warning below.
    const int number = raw(Key).toInt(&ok);
    if (ok && number >= Min && number <= Max) {
        *Value = number;
        return true;
    }
    warnUnreadable(Key);
    return false;
}

bool LayoutSectionReader::flag(const QString &Key, bool *Value) const
{
    int number = 0;
    if (!integer(Key, 0, 1, &number))
        return false;
    *Value = number == 1;
    return true;
}

bool LayoutSectionReader::choice(const QString &Key, const QStringList &Names, int *Index) const
{
    if (!has(Key))
        return false;
    const QString value = raw(Key);
    for (int index = 0; index < Names.size(); ++index) {
        if (Names.at(index).compare(value, Qt::CaseInsensitive) == 0) {
            *Index = index;
            return true;
        }
    }
    warnUnreadable(Key);
    return false;
}

QList<int> LayoutSectionReader::numberedKeys(const QString &Prefix) const
{
    QStringList keys;
    m_ini.ReadSection(m_section, keys);
    QList<int> numbers;
    for (const QString &key : std::as_const(keys)) {
        if (!key.startsWith(Prefix, Qt::CaseInsensitive))
            continue;
        bool ok = false;
        const int number = key.mid(Prefix.size()).toInt(&ok);
        // Accepts only the spelling that QString::number writes, so 007 and +7 are dropped;
        // otherwise a caller building the key from 7 would miss the entry. Keys that differ only
        // in case count once.
        if (ok && number >= 0 && QString::number(number) == key.mid(Prefix.size()) && !numbers.contains(number))
            numbers << number;
    }
    return numbers;
}

void LayoutSectionReader::warnUnreadable(const QString &Key) const
{
    IntWarning(QStringLiteral("TovkDBGrid.SetLayout : ungueltiger Wert in [") + m_section + QStringLiteral("] ") + Key
            + QLatin1Char('=') + raw(Key),
        m_grid);
}
