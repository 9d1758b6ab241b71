#pragma once

// The user-interaction service: messages to the user and questions go through one exchangeable service, so
// that the same code can show dialogs in a desktop host, write to a console or run unattended (batch mode).

#include "lib/foundation/ovkInterfaces.h"

#include <QObject>
#include <QString>

#include <functional>

enum TovkIODlgType { ovkIO_Info, ovkIO_Warnung, ovkIO_Error, ovkIO_Confirmation };
enum TovkIODlgButtons { ovkIO_OkCancel, ovkIO_YesNo, ovkIO_YesNoCancel };

// Answers of AskUser: 0 for OK or Yes, 1 for No, 99 for Cancel or when no answer can be given.
inline constexpr qint32 ovkIO_AnswerOkYes = 0;
inline constexpr qint32 ovkIO_AnswerNo = 1;
inline constexpr qint32 ovkIO_AnswerCancel = 99;

class IovkIOService : public IInterface {
public:
    static constexpr TGUID IID = TGUID::parse("{776815CB-A779-468E-9E40-498A79597416}");
    using Parent = IInterface;

    virtual void Info(const QString &_sMessage, const QString &_sCode) = 0;
    // With _RaiseEx an implementation that shows the message raises it afterwards as an exception.
    virtual void Error(
        const QString &_sMessage, const QString &_sCode, const QString &_sFunction, QObject *_Sender, bool _RaiseEx)
        = 0;
    // An internal warning meant for developers.
    virtual void IntWarn(const QString &_sMessage, const QString &_sCode, const QString &_sFunction, QObject *_Sender_1,
        QObject *_Sender_2)
        = 0;
    virtual qint32 AskUser(const QString &AMessage, TovkIODlgType ADlgTyp, TovkIODlgButtons ADlgButtons) = 0;
    virtual void BatchStart() = 0;
    virtual void BatchEnd() = 0;
    // While true the service runs unattended and must not ask the user.
    virtual bool BatchActive() = 0;
};

// A log sink (level as the system's log levels, code, message and four infos).
using TovkLogProcedure = std::function<void(qint32 AMsgLevel, const QString &ACode, const QString &AMessage,
    const QString &AInfo1, const QString &AInfo2, const QString &AInfo3, const QString &AInfo4)>;

// Base implementation of the service. Its defaults write plain text lines to standard output; descendants
// override everything but the batch operations. Like every component it is freed by its owner, not by the
// last released reference.
class TovkCustomIO : public QObject, public InterfacedObject<IovkIOService> {
    Q_OBJECT
public:
    explicit TovkCustomIO(QObject *AOwner = nullptr);
    ~TovkCustomIO() override;

    void Info(const QString &_sMessage, const QString &_sCode) override;
    virtual void Warn(const QString &_sMessage, const QString &_sCode);
    void IntWarn(const QString &_sMessage, const QString &_sCode, const QString &_sFunction, QObject *_Sender_1,
        QObject *_Sender_2) override;
    void Error(const QString &_sMessage, const QString &_sCode, const QString &_sFunction, QObject *_Sender,
        bool _RaiseEx) override;
    qint32 AskUser(const QString &AMessage, TovkIODlgType ADlgTyp, TovkIODlgButtons ADlgButtons) override;
    virtual void Debug(const QString &_sMessage, const QString &_sCode, const QString &_sFunction, QObject *_Sender);
    // _iModus chooses the kind of dialog in a window implementation: 2 and 3 warning, 4 and 5 error, else
    // information.
    virtual bool frageJN(const QString &_sMessage, const QString &_sCode, qint32 _iModus);
    virtual qint32 frageJNA(const QString &_sMessage, const QString &_sCode, qint32 _iModus);
    void BatchStart() override;
    void BatchEnd() override;
    virtual void MsgToWindow(const QString &_sMessage, qint32 _iModus);
    virtual void ClearMessageWindow();
    virtual void ShowMessageWindow();
    bool BatchActive() final;

    const TovkLogProcedure &LogProcedure() const { return FLogProcedure; }
    void setLogProcedure(TovkLogProcedure AProc) { FLogProcedure = std::move(AProc); }

protected:
    bool bShowDebugInfos = false;
    TovkLogProcedure FLogProcedure;
    qint32 iBatchCount = 0;
};

// --- Installed service -------------------------------------------------------------------------------------------

// The service installed for the whole process; SetIOService (lib/foundation/qzvMessages.h) installs it. Kept here,
// so that a service that is freed can clear it.
InterfacePtr<IovkIOService> &InstalledIOService();
void ClearIOService();
// The installed service, or an empty reference.
InterfacePtr<IovkIOService> GetGlobalIOService();
// True while the installed service runs unattended: nobody may be asked, no window be waited for.
bool IOServiceUnattended();
