#pragma once

// The values of a layout text. A text that a trimmed ini line would not give back unchanged (blanks at its ends,
// a line break, a leading quote) is written in quotes with backslash escapes, every other text as it is. Reading
// takes a value that cannot be read as missing and warns, so that the rest of the layout still applies.

#include <QString>
#include <QStringList>

class QObject;
class TCustomIniFile;

QString layoutQuoted(const QString &Text);
// The text of layoutQuoted; a value that is not a complete quoted text is taken as it stands.
QString layoutUnquoted(const QString &Value);

class LayoutSectionReader {
public:
    LayoutSectionReader(const QObject *Grid, const TCustomIniFile &Ini, const QString &Section);

    bool has(const QString &Key) const;
    QString text(const QString &Key) const;
    // A whole number from Min to Max.
    bool integer(const QString &Key, int Min, int Max, int *Value) const;
    // "1" or "0".
    bool flag(const QString &Key, bool *Value) const;
    // The position of the value among the names (case ignored).
    bool choice(const QString &Key, const QStringList &Names, int *Index) const;
    // The numbers n of the keys Prefix + n, in the section's order.
    QList<int> numberedKeys(const QString &Prefix) const;

private:
    QString raw(const QString &Key) const;
    void warnUnreadable(const QString &Key) const;

    const QObject *m_grid;
    const TCustomIniFile &m_ini;
    QString m_section;
};
