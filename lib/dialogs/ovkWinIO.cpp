/*
 * Turns messages and questions into Qt message boxes, log entries or lines in the debug window.
 * Info, Warn, IntWarn and Error meet in MessageIntern, which chooses between box and log by batch
 * state and kind. The question methods map their parameters to an icon and a button set and run
 * the box through messageBox. AskUser and frageJNA then translate the pressed button with
 * answerOf, while frageJN compares it with Yes directly.
 */
#include "lib/dialogs/ovkWinIO.h"

#include "lib/dialogs/DebugDlg.h"

#include <QGuiApplication>
#include <QMessageBox>

#include <optional>

namespace {

constexpr qint32 KindInfo = 1;
constexpr qint32 KindWarning = 2;
constexpr qint32 KindIntWarning = 3;
constexpr qint32 KindError = 4;
constexpr qint32 KindErrorCancel = 5;
// Goes straight to MsgToWindow with debug text; the switch in MessageIntern has no case for it.
constexpr qint32 DebugMode = 6;

QMessageBox::StandardButton messageBox(
    QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, QGuiApplication::applicationDisplayName(), text, buttons);
    // Messages carry texts from records and files: a tag among them is text, not markup that hides lines or loads
    // the file an image names.
    box.setTextFormat(Qt::PlainText);
    // exec returns the pressed standard button as a number. Closing a box that has a Cancel button
    // counts as Cancel.
    return QMessageBox::StandardButton(box.exec());
}

// The answer to a box; none for a button that no box of the service offers.
std::optional<qint32> answerOf(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok:
    case QMessageBox::Yes:
        return ovkIO_AnswerOkYes;
    case QMessageBox::No:
        return ovkIO_AnswerNo;
    case QMessageBox::Cancel:
        return ovkIO_AnswerCancel;
    default:
        // The empty result leaves the reaction to the caller: AskUser raises, frageJNA warns and
        // answers Cancel.
        return std::nullopt;
    }
}

// The box of frageJN and frageJNA: 2 and 3 warning, 4 and 5 error, else information.
QMessageBox::Icon iconOfModus(qint32 modus)
{
    switch (modus) {
    case 2:
    case 3:
        return QMessageBox::Warning;
    case 4:
    case 5:
        return QMessageBox::Critical;
    default:
        return QMessageBox::Information;
    }
}

QMessageBox::Icon iconOfType(TovkIODlgType type)
{
    switch (type) {
    case ovkIO_Info:
        return QMessageBox::Information;
    case ovkIO_Warnung:
        return QMessageBox::Warning;
    case ovkIO_Error:
        return QMessageBox::Critical;
    case ovkIO_Confirmation:
        return QMessageBox::Question;
    }
    // Reached when a number cast to the enumeration matches no case. Having no default label lets
    // the compiler warn about an enumerator left out of the switch, while a bad value still raises
    // here.
    throw ENotSupportedException(
        QStringLiteral("Abfrage: ungueltiger Parameter fuer DlgTyp: ") + QString::number(type));
}

QMessageBox::StandardButtons buttonsOf(TovkIODlgButtons buttons)
{
    switch (buttons) {
    case ovkIO_OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case ovkIO_YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case ovkIO_YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    throw ENotSupportedException(
        QStringLiteral("Abfrage: ungueltiger Parameter fuer DlgButtons: ") + QString::number(buttons));
}

} // namespace

TovkWinIO::TovkWinIO(QObject *AOwner)
    : TovkCustomIO(AOwner)
{
}

void TovkWinIO::Info(const QString &_sMessage, const QString &_sCode)
{
    MessageIntern(KindInfo, _sMessage, nullptr, QString(), _sCode);
}

void TovkWinIO::Warn(const QString &_sMessage, const QString &_sCode)
{
    MessageIntern(KindWarning, _sMessage, nullptr, QString(), _sCode);
}

void TovkWinIO::IntWarn(
    const QString &_sMessage, const QString &_sCode, const QString &_sFunction, QObject *_Sender_1, QObject *)
{
    MessageIntern(KindIntWarning, _sMessage, _Sender_1, _sFunction, _sCode);
}

void TovkWinIO::Error(
    const QString &_sMessage, const QString &_sCode, const QString &_sFunction, QObject *_Sender, bool _RaiseEx)
{
    // Shown or logged before the raise, so the message gets out even if a caller swallows the
    // exception.
    MessageIntern(KindError, _sMessage, _Sender, _sFunction, _sCode);
    if (_RaiseEx)
        throw Exception(_sMessage);
}

void TovkWinIO::MessageIntern(qint32 Kind, const QString &Message, QObject *, const QString &, const QString &Code)
{
    // Batch mode keeps every kind away from the boxes, and an internal warning takes this way
    // outside batch mode too. The log procedure, when set, replaces the window, so a message goes
    // to one of the two. Sender and function are not passed on.
    if (BatchActive() || Kind == KindIntWarning) {
        if (FLogProcedure)
            FLogProcedure(Kind, Code, Message, QString(), QString(), QString(), QString());
        else
            MsgToWindow(Message, Kind);
        return;
    }
    switch (Kind) {
    case KindInfo:
        messageBox(QMessageBox::Information, Message, QMessageBox::Ok);
        break;
    case KindWarning:
        messageBox(QMessageBox::Warning, Message, QMessageBox::Ok);
        break;
    case KindError:
        messageBox(QMessageBox::Critical, Message, QMessageBox::Ok);
        break;
    case KindErrorCancel:
        messageBox(QMessageBox::Critical, Message, QMessageBox::Ok | QMessageBox::Cancel);
        break;
    default:
        // This call comes back into MessageIntern as kind 3 and ends in the first branch, so the
        // recursion stops after one level. With kind 9 the log or window gets the text ending in
        // 9, and the user still sees the message as information.
        IntWarn(QStringLiteral("Modus nicht definiert in MessageIntern : ") + QString::number(Kind), Code,
            QStringLiteral("MessageIntern"), nullptr, nullptr);
        messageBox(QMessageBox::Information, Message, QMessageBox::Ok);
        break;
    }
}

qint32 TovkWinIO::AskUser(const QString &AMessage, TovkIODlgType ADlgTyp, TovkIODlgButtons ADlgButtons)
{
    // Tested before a box is built: in a batch run nobody may be there to press a button, and exec
    // would wait for one.
    if (BatchActive())
        throw EovkIOServiceException(QStringLiteral("Funktion \"Abfrage\" ist im Batch-Modus nicht erlaubt"));
    // Both lookups can raise, so a wrong kind or button set fails before the user sees a box.
    const QMessageBox::Icon icon = iconOfType(ADlgTyp);
    const QMessageBox::StandardButtons buttons = buttonsOf(ADlgButtons);
    if (const std::optional<qint32> answer = answerOf(messageBox(icon, AMessage, buttons)))
        return *answer;
    throw ENotSupportedException(QStringLiteral("Abfrage: ungueltiger Rueckgabewert der Funktion MessageDlg"));
}

void TovkWinIO::Debug(const QString &_sMessage, const QString &, const QString &, QObject *)
{
    MsgToWindow(_sMessage, DebugMode);
}

bool TovkWinIO::frageJN(const QString &_sMessage, const QString &, qint32 _iModus)
{
    // Anything but Yes gives false, a closed box included.
    return messageBox(iconOfModus(_iModus), _sMessage, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

qint32 TovkWinIO::frageJNA(const QString &_sMessage, const QString &_sCode, qint32 _iModus)
{
    const QMessageBox::StandardButton button
        = messageBox(iconOfModus(_iModus), _sMessage, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // answerOf gives Ok the same code as Yes, but this box does not offer Ok, so it counts as
    // unexpected. Yes, No and Cancel return here.
    if (const std::optional<qint32> answer = answerOf(button); answer && button != QMessageBox::Ok)
        return *answer;
    IntWarn(QStringLiteral("unerwarteter Rueckgabewert der Funktion MessageDlg"), _sCode, QStringLiteral("frageJNA"),
        nullptr, nullptr);
    return ovkIO_AnswerCancel;
}

void TovkWinIO::MsgToWindow(const QString &_sMessage, qint32)
{
    // The kind number is not handed on, so an error and a debug text arrive in the window without
    // a mark to tell them apart.
    AddDebugMessage(_sMessage);
}

void TovkWinIO::ClearMessageWindow()
{
    ClearDebugDlg();
}

void TovkWinIO::ShowMessageWindow()
{
    ShowDebugDlg();
}
