/*
 * Takes a macro body apart into name and options by plain text search, without regard to quotes or
 * brackets.
 */
#include "lib/macros/MacroOptions.h"

QString macroName(const QString &Key)
{
    QString name = Key.trimmed();
    // "##wait(5)" gives "wait".
    while (name.startsWith(u'#'))
        name.remove(0, 1);
    const qsizetype open = name.indexOf(u'(');
    if (open >= 0)
        name.truncate(open);
    return name.trimmed();
}

bool isActionMacroName(const QString &Name)
{
    for (const char *name : { "exec_plugin", "exec_s31", "exec_s30", "exec_s17", "shellopen", "filecopy", "filedelete",
             "readini", "writeini", "wait", "wait_for_file", "execAndWait" }) {
        if (Name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QStringList positionalOptions(const QString &Options)
{
    // Empty parts are kept, so in "a,,b" the "b" stays at position 2.
    QStringList options = Options.split(u',');
    for (QString &option : options)
        option = option.trimmed();
    return options;
}

QString optionsRest(const QString &Options, int Commas)
{
    // Starting before the text makes Commas = 0 return all of it; "a, b, c" with 1 gives "b, c".
    qsizetype pos = -1;
    for (int i = 0; i < Commas; ++i) {
        pos = Options.indexOf(u',', pos + 1);
        if (pos < 0)
            return QString();
    }
    return Options.mid(pos + 1).trimmed();
}

QString withoutEnclosingQuotes(const QString &Value)
{
    // The size check keeps a lone quote from counting as both ends.
    if (Value.size() >= 2 && Value.startsWith(u'\'') && Value.endsWith(u'\''))
        return Value.mid(1, Value.size() - 2);
    return Value;
}
