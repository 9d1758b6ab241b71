#pragma once

#include <QString>

// What the connection needs of a run log: it hands statement and script errors to the run log that its owner
// gives it, and only while that run log has a level open.
class IovkRunLog {
public:
    virtual ~IovkRunLog() = default;

    virtual bool isOpen() const = 0;
    // One entry; _level 1 information, 2 warning, 3 internal warning, 4 error, 5 severe error, 6 debug.
    virtual void Log(int _level, const QString &_Code, const QString &_Bez, const QString &_Info1,
        const QString &_Info2, const QString &_Info3, const QString &_Info4, int _Count1, int _Count2, int _Count3,
        int _Count4, const QString &_sBem, const QString &_sRefTable, const QString &_sRefID, const QString &_sRefObj)
        = 0;
};
