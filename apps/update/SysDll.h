#pragma once

// The system library libovksys.so, loaded from the program's own folder only (an absolute path, so that neither
// the current directory nor the library search path can put another one in its place), and its six exports
// that the updater calls.

#include "sys/ovksys/ovksysExports.h"

#include <QString>

class SysDll {
public:
    // Folder: the program's folder; nothing is loaded yet.
    explicit SysDll(const QString &Folder);
    ~SysDll();
    SysDll(const SysDll &) = delete;
    SysDll &operator=(const SysDll &) = delete;

    // Loads the library and binds the exports once; false with the reason in Error.
    bool load(QString &Error);
    bool isLoaded() const { return m_handle != nullptr; }
    QString fileName() const;

    TovksysConnect Connect = nullptr;
    TovksysDisconnect Disconnect = nullptr;
    TovksysSetParams SetParams = nullptr;
    TovksysGetParam GetParam = nullptr;
    TovksysStructUpdateRequired StructUpdateRequired = nullptr;
    TovksysExecIniScript ExecIniScript = nullptr;

private:
    void unload();

    QString m_folder;
    void *m_handle = nullptr;
};
