#pragma once

// The registry of this platform: one ini file per hive, <generic config folder>/tavek/registry/<HIVE>.ini.
// A key is a section named by its path below the hive ("Software\Classes\CLSID"), a value a line of that
// section; the key's default value has the name "@". Every value is a string.

#include <QString>

#include <cstdint>

using HKEY = std::uint32_t;

inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr HKEY HKEY_USERS = 0x80000003u;
inline constexpr HKEY HKEY_PERFORMANCE_DATA = 0x80000004u;
inline constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005u;
inline constexpr HKEY HKEY_DYN_DATA = 0x80000006u;

// "HKEY_CURRENT_USER" and so on; empty for a handle that is no predefined root.
QString winRegHiveName(HKEY root);

// Where a value lives: the hive's file, the key's section and the value's line.
struct WinRegValueLocation {
    QString fileName;
    QString section;
    QString ident;
    bool isValid() const { return !fileName.isEmpty() && !section.isEmpty(); }
};

// The location of a value; Key is the path below the root (leading and trailing "\" do not count), an empty
// ValueName the key's default value. Invalid for an unknown root or an empty key.
WinRegValueLocation winRegValueLocation(HKEY root, const QString &key, const QString &valueName);
