#pragma once

// The loader of plug-in libraries: loads a library from the program's plug-in folder, checks that it was built
// with the same components as this library, calls its export Execute with a parameter text and collects the
// lines the plug-in sends back. Queries for interfaces it does not offer itself go to the host of the running
// plug-in call, so that a plug-in started from inside another plug-in reaches the outermost host.
//
// Also the two exports by which a library answers the compatibility check.

#include "lib/foundation/InterfaceBase.h"
#include "lib/foundation/ovkInterfaces.h"
#include "lib/foundation/ovkRights.h"
#include "platform/core/Exception.h"

#include <QObject>
#include <QString>
#include <QStringList>

TAVEK_EXCEPTION_CLASS(EovkDLLError, EovkException)

// The exports of a plug-in library, as the loader calls them.
using TovkExecuteExport = bool (*)(IInterface *AIntf, const char16_t *AParams);
using TovkCompileInfoExport = quint16 (*)(quint16 AInfo);
using TovkCompVersionExport = const char16_t *(*)(quint16 AInfo);

// This library's answers: 21 memory manager, 22 compiler, 23 kind of Oracle access component (1 DOA, 2 ODAC),
// 65535 for any other; 124 the connection component's version, 122 and 123 the access component's, "" else.
// The text stays valid after the call.
extern "C" __attribute__((visibility("default"))) quint16 CompileInfo(quint16 AInfo);
extern "C" __attribute__((visibility("default"))) const char16_t *getCompVersion(quint16 AInfo);

class TovkDLL : public QObject, public InterfacedObject<IovkDllCallbackIO> {
    Q_OBJECT
    Q_PROPERTY(bool AutoClose READ AutoClose WRITE SetAutoClose)
    Q_PROPERTY(bool AutoOpen READ AutoOpen WRITE SetAutoOpen)
    Q_PROPERTY(bool CheckCompatibility READ CheckCompatibility WRITE SetCheckCompatibility)
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QStringList Params READ Params WRITE SetParams)
    Q_PROPERTY(bool Active READ Active WRITE SetActive STORED false)

public:
    explicit TovkDLL(QObject *AOwner = nullptr);
    ~TovkDLL() override;

    bool AutoClose() const { return m_autoClose; }
    void SetAutoClose(bool AValue) { m_autoClose = AValue; }
    bool AutoOpen() const { return m_autoOpen; }
    void SetAutoOpen(bool AValue) { m_autoOpen = AValue; }
    bool CheckCompatibility() const { return m_checkCompatibility; }
    void SetCheckCompatibility(bool AValue) { m_checkCompatibility = AValue; }
    // The connection that plug-ins clone; forgotten when it is destroyed.
    QObject *Connection() const { return m_connection; }
    void SetConnection(QObject *AValue);
    // Raises EovkDLLError while loaded. "plugins\X.dll" means the plug-in folder's libX.so.
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString &AValue);
    // Stored with the component; the loader does not consult it.
    TovkVersion &MinVersion() { return m_minVersion; }
    QStringList Params() const { return m_params; }
    void SetParams(const QStringList &AValue) { m_params = AValue; }
    const QStringList &Output() const { return m_output; }
    bool Active() const { return m_handle != nullptr; }
    void SetActive(bool AValue);
    void *Handle() const { return m_handle; }

    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    bool Execute();

    // 0 when the loaded library answers as this one does; otherwise -1 or 401 to 405 with its message.
    qint32 CheckPluginCompatibility(void *AHandle, QString &AMessage) const;

    // IovkDllCallback, IovkDllCallbackIO
    void OutputLine(const char16_t *AText) override;
    QObject **GetApplication() override;
    QObject **GetConnection() override;
    void GetIOService(InterfacePtr<IovkIOService> &AService) override;
    void CheckActive();

    // The loader's own interfaces first; others from the host of the running plug-in call, when there is one.
    HRESULT QueryInterface(const TGUID &AIID, void **AObj) override;

private:
    void load();
    void unload();
    QString name() const { return objectName(); }

    bool m_autoClose = true;
    bool m_autoOpen = true;
    bool m_checkCompatibility = true;
    QObject *m_connection = nullptr;
    QMetaObject::Connection m_connectionWatch;
    QString m_fileName;
    TovkVersion m_minVersion;
    QStringList m_params;
    QStringList m_output;
    void *m_handle = nullptr;
};
