/*
 * Loads ini text into a memory ini file without a file name and joins values that are continued
 * over numbered keys.
 */
#include "platform/ini/MemoryIniParser.h"

#include "platform/core/LineBreak.h"

TMemoryIniParser::TMemoryIniParser(const QString &inivalues)
    : TMemIniFile(QString())
{
    SetStrings({ inivalues });
}

QString TMemoryIniParser::ReadStringEx(const QString &Section, const QString &Ident, const QString &Default) const
{
    QString value = ReadString(Section, Ident, QString());
    if (value.isEmpty()) {
        // The first missing number ends the value: with Ident#1 and Ident#3 only the first is
        // read.
        for (int piece = 1;; ++piece) {
            const QString key = Ident + QLatin1Char('#') + QString::number(piece);
            if (!ValueExists(Section, key))
                break;
            value += ReadString(Section, key, QString()) + CRLF;
        }
    }
    return value.isEmpty() ? Default : value;
}
