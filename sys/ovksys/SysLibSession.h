#pragma once

// The library-wide state behind the exports: the connect state (-1 while loaded and after Disconnect, else the
// result of the last Connect) and the data module that Connect made. One instance per loaded library; every export
// runs on the caller's thread, one call at a time.

#include <QString>

#include <functional>
#include <memory>

class TdmovkSys;

class SysLibSession {
public:
    SysLibSession();
    // Unload: a data module still there is freed (its run log closes without the closing entry) and logged off.
    ~SysLibSession();
    SysLibSession(const SysLibSession &) = delete;
    SysLibSession &operator=(const SysLibSession &) = delete;

    // Disconnects an earlier session first, then makes a data module, initialises it and opens its run log.
    // 0, 110, 111 or 112; an exception during the set-up counts as 111: its message becomes connectError() and an
    // error entry in the run log of the log file. The data module of a failed connect stays until Disconnect.
    int Connect(const QString &ConnIniFile, const QString &ConnectParams, const QString &LogFile);
    // Closes the run log, logs off and frees the data module; the state becomes -1.
    void Disconnect();
    int state() const { return m_state; }
    // Why the set-up of the last Connect failed (the refusal of its connection file); empty after a Connect that
    // got that far and after Disconnect.
    const QString &connectError() const { return m_connectError; }
    // The connected data module; nullptr unless the state is 0.
    TdmovkSys *connected() const;

    // A data module of its own on ConnIniFile (no connect parameters, no log file) for Work; it is logged off and
    // freed before the function returns, whatever the outcome. The set-up code when that fails.
    static int withOwnModule(const QString &ConnIniFile, const std::function<int(TdmovkSys &)> &Work);

private:
    int m_state = -1;
    QString m_connectError;
    std::unique_ptr<TdmovkSys> m_module;
};
