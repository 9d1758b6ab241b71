#pragma once

// The module of a plug-in call: made by the plug-in frame for one call, it clones the host's database connection,
// holds the call's parameter text and does the work in DoExecute or in its OnExecute handler. A plug-in's module
// derives from it (or from TovkPlugInModule) and is handed to the frame as its class, TovkDllModuleClass.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TovkCustomConnection;
class TovkODACConnection;

// The module's or a function's work: Successful comes in as true.
using TovkExecuteEvent = std::function<void(QObject *Sender, bool &Successful)>;

class TovkDllModule : public QObject {
    Q_OBJECT
public:
    // Needs the global context: raises EovkException "Zugriff auf Kontext nicht möglich." without it. Clones the
    // connection of the context's host (IovkDllCallback.GetConnection) with the connection text of the
    // configuration "App"/"Connection", its SQL-log switch and the update user GloUserSID.
    explicit TovkDllModule(QObject *AOwner = nullptr);
    ~TovkDllModule() override;

    // The module's own connection, owned by it.
    TovkODACConnection *Connection() const { return FConnection; }
    TovkExecuteEvent OnExecute;
    // The parameter text while the call runs.
    QString ParamsText() const;

    // The module part of the call: the lookup cache and the progress manager of the call around DoExecute.
    bool Execute(const QString &AParams);

    QString GetParam(const QString &AName) const;
    QString ReadParam(const QString &ASection, const QString &AName, const QString &ADefault) const;
    qint32 ReadParamInt(const QString &ASection, const QString &AName, qint32 ADefault) const;
    bool ReadParamBool(const QString &ASection, const QString &AName, bool ADefault) const;
    QString ReadParamSection(const QString &AName) const;

    // Fires OnExecute; true without a handler.
    virtual bool DoExecute();
    // One line to the host's output (IovkDllCallback.OutputLine of the global context's host).
    virtual void AddOutputLn(const QString &AValue);

    // After the module is made: a descendant completes itself here (its stored design is in its constructor).
    virtual void Loaded() { }

private:
    TovkODACConnection *FConnection = nullptr;
    QStringList FParams;
};

// A module class: makes a module without owner, Loaded already called.
using TovkDllModuleClass = TovkDllModule *(*)();

template <class T> TovkDllModuleClass moduleClassOf()
{
    return []() -> TovkDllModule * {
        std::unique_ptr<T> module(new T(nullptr));
        module->Loaded();
        return module.release();
    };
}
