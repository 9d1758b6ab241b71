#pragma once

// An ini file that lives in memory only, read from a text: filter layouts and definitions keep their ini texts in
// the database, and a long value there is continued over numbered keys.

#include "platform/ini/ovkIniFile.h"

#include <QString>

class TMemoryIniParser : public TMemIniFile {
public:
    // The sections and values of inivalues (split into lines at CR LF, LF or CR).
    explicit TMemoryIniParser(const QString &inivalues);

    // The value of Ident; when it is empty, the values of Ident#1, Ident#2, ... for as long as the next key exists,
    // each followed by CR LF. Default when the result is empty.
    QString ReadStringEx(const QString &Section, const QString &Ident, const QString &Default) const;
};
