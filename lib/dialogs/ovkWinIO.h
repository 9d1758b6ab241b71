#pragma once

// The desktop user-interaction service: message boxes and questions for the user, the debug window as its
// message window. In batch mode it shows no boxes: messages go to the log procedure or the message window, and
// questions through AskUser are refused.

#include "lib/foundation/ovkIOService.h"
#include "platform/core/Exception.h"

// A question asked where no user may be asked.
TAVEK_EXCEPTION_CLASS(EovkIOServiceException, Exception)

class TovkWinIO : public TovkCustomIO {
    Q_OBJECT
public:
    explicit TovkWinIO(QObject *AOwner = nullptr);

    void Info(const QString &_sMessage, const QString &_sCode) override;
    void Warn(const QString &_sMessage, const QString &_sCode) override;
    // Never a box: to the log procedure, else to the message window.
    void IntWarn(const QString &_sMessage, const QString &_sCode, const QString &_sFunction, QObject *_Sender_1,
        QObject *_Sender_2) override;
    // With _RaiseEx the message is raised afterwards as a plain exception, in batch mode too.
    void Error(const QString &_sMessage, const QString &_sCode, const QString &_sFunction, QObject *_Sender,
        bool _RaiseEx) override;
    // 0 for OK or Yes, 1 for No, 99 for Cancel or a closed box. Raises EovkIOServiceException in batch mode and
    // ENotSupportedException for a kind or button set outside the enumerations.
    qint32 AskUser(const QString &AMessage, TovkIODlgType ADlgTyp, TovkIODlgButtons ADlgButtons) override;
    void Debug(const QString &_sMessage, const QString &_sCode, const QString &_sFunction, QObject *_Sender) override;
    // Ask even in batch mode.
    bool frageJN(const QString &_sMessage, const QString &_sCode, qint32 _iModus) override;
    qint32 frageJNA(const QString &_sMessage, const QString &_sCode, qint32 _iModus) override;
    void MsgToWindow(const QString &_sMessage, qint32 _iModus) override;
    void ClearMessageWindow() override;
    void ShowMessageWindow() override;

private:
    // Kinds: 1 information, 2 warning, 3 internal warning, 4 error, 5 error with OK and Cancel.
    void MessageIntern(
        qint32 Kind, const QString &Message, QObject *Sender, const QString &Function, const QString &Code);
};
