#pragma once

// The value rules of a filter definition's texts: integers decimal or hexadecimal ("$", "0x"), booleans as
// integers, decimal numbers with a decimal comma (a point is read too), texts continued over the keys Key#1,
// Key#2, ... when the key itself is empty, and the descriptions of fields, questions and radio cases. A value
// that does not convert counts as missing. Sections and keys compare without regard to case.

#include "platform/ini/MemoryIniParser.h"

#include <QString>

class TFilterValueReader {
public:
    explicit TFilterValueReader(const QString &IniText);

    bool hasSection(const QString &Section) const;
    bool hasKey(const QString &Section, const QString &Key) const;
    int readInteger(const QString &Section, const QString &Key, int Default) const;
    // 0 is false, any other number true.
    bool readBoolean(const QString &Section, const QString &Key, bool Default) const;
    double readDecimal(const QString &Section, const QString &Key, double Default) const;
    // A text key, continued over numbered keys when its own value is empty.
    QString readText(const QString &Section, const QString &Key, const QString &Default = QString()) const;
    // A key read as one value (label, name, a check box's Fieldname and Tablename, match_FilterDialog, a spin
    // field's minvalue as its first criterion value).
    QString readSingle(const QString &Section, const QString &Key, const QString &Default = QString()) const;
    // The key description; "." when it is present but blank (the criterion is then not described); when it is
    // missing or "<kein Eintrag>" the first non-blank of label, caption and name; else empty.
    QString readDescription(const QString &Section) const;

    const TMemoryIniParser &ini() const { return m_ini; }

private:
    TMemoryIniParser m_ini;
};
