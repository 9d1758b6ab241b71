/*
 * Reads typed values from an ini text that is parsed once, in the constructor; most reads pass
 * straight to the parser with the caller's default. Decimal numbers and descriptions follow rules
 * of their own here.
 */
#include "lib/filters/FilterValueReader.h"

#include <QLocale>

TFilterValueReader::TFilterValueReader(const QString &IniText)
    : m_ini(IniText)
{
}

bool TFilterValueReader::hasSection(const QString &Section) const
{
    return m_ini.SectionExists(Section);
}

bool TFilterValueReader::hasKey(const QString &Section, const QString &Key) const
{
    return m_ini.ValueExists(Section, Key);
}

int TFilterValueReader::readInteger(const QString &Section, const QString &Key, int Default) const
{
    return m_ini.ReadInteger(Section, Key, Default);
}

bool TFilterValueReader::readBoolean(const QString &Section, const QString &Key, bool Default) const
{
    return m_ini.ReadBool(Section, Key, Default);
}

double TFilterValueReader::readDecimal(const QString &Section, const QString &Key, double Default) const
{
    // Written in German settings; a point is taken as well. No group separators.
    const QString text = m_ini.ReadString(Section, Key, QString()).trimmed().replace(u',', u'.');
    bool ok = false;
    // The C locale takes a point whatever the system's settings: "1,5" gives 1.5, while "1.234,5"
    // has become "1.234.5", does not convert and gives Default.
    const double value = QLocale::c().toDouble(text, &ok);
    return ok ? value : Default;
}

QString TFilterValueReader::readText(const QString &Section, const QString &Key, const QString &Default) const
{
    return m_ini.ReadStringEx(Section, Key, Default);
}

QString TFilterValueReader::readSingle(const QString &Section, const QString &Key, const QString &Default) const
{
    return m_ini.ReadString(Section, Key, Default);
}

QString TFilterValueReader::readDescription(const QString &Section) const
{
    if (hasKey(Section, QStringLiteral("description"))) {
        const QString description = readText(Section, QStringLiteral("description"));
        // This must differ from the empty result, which means that no key held a text; the filter
        // model leaves out lines marked so.
        if (description.trimmed().isEmpty())
            return QStringLiteral(".");
        // The comparison is exact, so the same words with an added blank would be returned as a
        // description.
        if (description != QLatin1String("<kein Eintrag>"))
            return description;
    }
    for (const char *key : { "label", "caption", "name" }) {
        const QString value = readSingle(Section, QLatin1String(key));
        if (!value.trimmed().isEmpty())
            return value;
    }
    return QString();
}
