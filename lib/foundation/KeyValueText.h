#pragma once

// Key-value texts: named values kept in one text or string list, "key=value" entries separated by CR LF or a
// separator the caller names; keys compared trimmed and in upper case. The framework's way of passing small
// parameter sets.

#include <QString>
#include <QStringList>

// With the separator CR LF a text is split into lines at CR LF, CR or LF.
QString KeyValueGet(const QString &text, const QString &key, const QString &defaultValue = QString(),
    const QString &sep = QStringLiteral("\r\n"));
bool KeyValueGetBool(const QString &text, const QString &key, bool defaultValue);
int KeyValueGetInt(const QString &text, const QString &key, int defaultValue);
int KeyValueSet(QString &text, const QString &key, const QString &value, const QString &sep = QStringLiteral("\r\n"));
int KeyValueSetBool(QString &text, const QString &key, bool value);
int KeyValueSetInt(QString &text, const QString &key, int value);
int KeyValuesMerge(QString &target, const QString &source, bool addNew);
int StringsSetValue(QStringList &list, const QString &key, const QString &value);
QString StringsGetValue(
    const QStringList &list, const QString &key, const QString &defaultValue = QString(), QChar delim = u'=');
bool StringsGetBool(const QStringList &list, const QString &key, bool defaultValue);
int StringsGetInt(const QStringList &list, const QString &key, int defaultValue);
