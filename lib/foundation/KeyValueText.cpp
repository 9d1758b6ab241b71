/*
 * Reads and writes named values in texts and string lists. A text is split into entries, the list
 * functions search or change them, and KeyValueSet joins the entries again with the same
 * separator. The bool and int variants only convert around these calls, and the merge applies
 * KeyValueGet and KeyValueSet line by line.
 */
#include "lib/foundation/KeyValueText.h"

#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/foundation/qzvTokens.h"
#include "platform/core/LineBreak.h"

namespace {

QString entryKey(const QString &entry)
{
    const qsizetype eq = entry.indexOf(u'=');
    return eq < 0 ? entry : entry.left(eq);
}

bool keyMatches(const QString &entry, const QString &key)
{
    return strUpperSys(strTrim(entryKey(entry))) == strUpperSys(strTrim(key));
}

int setKeyValue(QStringList &entries, const QString &key, const QString &value)
{
    int index = -1;
    // The loop goes on after a match, so duplicate keys all get the new value and the index of the
    // last one is returned.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (keyMatches(entries.at(i), key)) {
            entries[i] = key + u'=' + value;
            index = int(i);
        }
    }
    if (index >= 0)
        return index;
    // A new key that starts with ";" is appended as a bare line, without "=" and without its
    // value.
    entries.append(key.startsWith(u';') ? key : key + u'=' + value);
    return int(entries.size() - 1);
}

QStringList splitEntries(const QString &text, const QString &sep)
{
    if (sep == CRLF)
        return strTextToLines(text);
    QStringList entries;
    strSplit(&entries, text, sep, true, true);
    return entries;
}

// A merge line: the part before a "--" comment, its key before the first "=" and the rest after it.
void mergeEntry(const QString &line, QString &key, QString &value)
{
    const qsizetype comment = line.indexOf(QLatin1String("--"));
    const QString part = comment < 0 ? line : line.left(comment);
    key = getToken(part, QStringLiteral("="), 1, 1);
    value = getTokenRest(part, QStringLiteral("="), 2);
}

} // namespace

QString KeyValueGet(const QString &text, const QString &key, const QString &defaultValue, const QString &sep)
{
    QStringList entries = splitEntries(text, sep);
    StringsTrim(entries);
    return StringsGetValue(entries, key, defaultValue, u'=');
}

bool KeyValueGetBool(const QString &text, const QString &key, bool defaultValue)
{
    // The default stands in for a missing key only. A key with an empty value reaches StrToBool01
    // as an empty text, whereas StringsGetBool takes the default there too.
    return StrToBool01(KeyValueGet(text, key, BoolToStr01(defaultValue)));
}

int KeyValueGetInt(const QString &text, const QString &key, int defaultValue)
{
    return StrToIntSafe(KeyValueGet(text, key, QString::number(defaultValue)));
}

int KeyValueSet(QString &text, const QString &key, const QString &value, const QString &sep)
{
    QStringList entries = splitEntries(text, sep);
    const int index = setKeyValue(entries, key, value);
    text = sep == CRLF ? strLinesToText(entries) : entries.join(sep);
    return index;
}

int KeyValueSetBool(QString &text, const QString &key, bool value)
{
    return KeyValueSet(text, key, BoolToStr01(value));
}

int KeyValueSetInt(QString &text, const QString &key, int value)
{
    return KeyValueSet(text, key, QString::number(value));
}

int KeyValuesMerge(QString &target, const QString &source, bool addNew)
{
    // The result is the index of the entry written last; it is also 0 when nothing was written.
    int last = 0;
    QString key;
    QString value;
    if (addNew) {
        for (const QString &line : strTextToLines(source)) {
            mergeEntry(line, key, value);
            if (!IsEmptyText(key) && !IsEmptyText(value))
                last = KeyValueSet(target, key, value);
        }
        return last;
    }
    // The target is split once, before the first change, so KeyValueSet can rewrite it inside the
    // loop. Only keys already present are updated, and a blank source value leaves the old one
    // standing.
    for (const QString &line : strTextToLines(target)) {
        mergeEntry(line, key, value);
        if (IsEmptyText(key))
            continue;
        const QString sourceValue = KeyValueGet(source, key);
        if (!IsEmptyText(sourceValue))
            last = KeyValueSet(target, key, sourceValue);
    }
    return last;
}

int StringsSetValue(QStringList &list, const QString &key, const QString &value)
{
    return setKeyValue(list, key, value);
}

QString StringsGetValue(const QStringList &list, const QString &key, const QString &defaultValue, QChar delim)
{
    // The delimiter belongs to the compared prefix, so the key "Name" does not find the entry
    // "Name2=x". The first match wins, and the value is cut from the entry before upper-casing,
    // which keeps its letter case.
    const QString wanted = strUpperSys(strDelBlanks(key)) + delim;
    for (const QString &line : list) {
        const QString entry = strDelBlanks(line, QString(delim));
        if (strUpperSys(entry).startsWith(wanted))
            return strTrim(entry.mid(wanted.size()));
    }
    return strTrim(defaultValue);
}

bool StringsGetBool(const QStringList &list, const QString &key, bool defaultValue)
{
    const QString value = StringsGetValue(list, key);
    return IsEmptyText(value) ? defaultValue : StrToBool01(value);
}

int StringsGetInt(const QStringList &list, const QString &key, int defaultValue)
{
    const QString value = StringsGetValue(list, key);
    return IsEmptyText(value) ? defaultValue : StrToIntSafe(value);
}
