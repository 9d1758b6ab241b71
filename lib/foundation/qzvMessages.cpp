/*
 * Shows messages and questions, reports warnings and exceptions, writes to the debug monitor and
 * manages the application's wait cursor. A message or question goes to the installed service when
 * there is one, otherwise to a Qt message box, and in a program without widgets to standard error.
 * Exceptions are turned into text and shown through ShowError, which also writes them to the debug
 * log. The last error text, the monitor handle and the cursor state live in one MessageState
 * shared by these routines, and the hourglass calls are nested, so they have to be paired.
 */
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/HasWindows.h"

#include "lib/foundation/MessageDlgCheck.h"
#include "lib/foundation/SiteSwitches.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "platform/core/Exception.h"
#include "platform/core/InternalWarning.h"
#include "platform/core/LineBreak.h"
#include "platform/win/winAnsi.h"
#include "platform/win/winDebugChannel.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>

#include <cstdio>

namespace {

// The monitor is found by this title, so it has to match the title the monitor program uses.
const QString kMonitorTitle = QStringLiteral("TAVEK Debug Log");
constexpr quint32 kMonitorDataKind = 1;

struct MessageState {
    // Set by ShowException and emptied by TakeLastErrorMsg.
    QString lastErrorMsg;
    // Handle from the latest search for the monitor; it counts as found when above 0.
    qint64 monitor = 0;
    // Number of HourglassOn calls still open; it does not go below 0.
    qint32 hourglassDepth = 0;
    bool hourglassSuspended = false;
    TCursor screenCursor = crDefault;
    // True while this unit has its one entry on Qt's stack of override cursors.
    bool overrideCursorSet = false;
};

MessageState &state()
{
    // Created on first use, so calls made while other units' static objects are still being set up
    // find it ready.
    static MessageState s;
    return s;
}

// The units below the message routines report their internal warnings through the sink of platform/core. It is
// installed when this unit is linked, and again when a service starts, should a test have replaced it.
void intWarningSink(const QString &text)
{
    // The handler passes on nothing but text, so the warning carries no components and is not
    // forced.
    IntWarning(text);
}

bool installIntWarningSink()
{
    setInternalWarningHandler(&intWarningSink);
    return true;
}

// The variable exists for its initialiser, which installs the sink before main starts.
const bool g_intWarningSinkInstalled = installIntWarningSink();

// The class library's standard message dialog. A program without widgets cannot ask: the text goes to
// standard error and the answer is "no button".
QMessageBox::StandardButton messageBox(
    QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons)
{
    if (!HasWindows()) {
        const QByteArray bytes = text.toUtf8() + '\n';
        std::fwrite(bytes.constData(), 1, bytes.size(), stderr);
        // No button equals neither OK nor Yes, so the questions below come out as no or cancel
        // when nobody can answer.
        return QMessageBox::NoButton;
    }
    QMessageBox box(icon, QGuiApplication::applicationDisplayName(), text, buttons);
    // Messages carry texts from records and files: a tag among them is text, not markup that hides lines or loads
    // the file an image names.
    box.setTextFormat(Qt::PlainText);
    return QMessageBox::StandardButton(box.exec());
}

Qt::CursorShape cursorShape(TCursor cursor)
{
    switch (cursor) {
    case crHourGlass:
        return Qt::WaitCursor;
    case crSQLWait:
        return Qt::BusyCursor;
    // crArrow ends here as well. It differs from crDefault in showScreenCursor: an arrow is forced
    // on all widgets, while the default lets them show their own cursors.
    default:
        return Qt::ArrowCursor;
    }
}

// The screen cursor is the application's override cursor; the default cursor is no override at all.
void showScreenCursor(TCursor cursor)
{
    MessageState &s = state();
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    if (cursor == crDefault) {
        if (s.overrideCursorSet)
            QGuiApplication::restoreOverrideCursor();
        s.overrideCursorSet = false;
    } else if (s.overrideCursorSet) {
        // Replaces the entry instead of adding one. Qt stacks its override cursors, so a second
        // push would need a second restore, and the single restore above would leave a wait cursor
        // behind.
        QGuiApplication::changeOverrideCursor(QCursor(cursorShape(cursor)));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(cursorShape(cursor)));
        s.overrideCursorSet = true;
    }
}

// One change of the nested hourglass, left out while the hourglass is suspended; answers the cursor that was
// current on entry.
template <class Change> TCursor hourglassStep(Change change)
{
    MessageState &s = state();
    const TCursor entry = s.screenCursor;
    if (!s.hourglassSuspended)
        change(s);
    return entry;
}

} // namespace

// --- Installed service -------------------------------------------------------------------------------------------

void SetIOService(IovkIOService *Service)
{
    installIntWarningSink();
    InstalledIOService() = InterfacePtr<IovkIOService>(Service);
}

// --- Messages and questions --------------------------------------------------------------------------------------

void ShowInfo(const QString &Text, const QString &Detail)
{
    // Logged before the dialog opens, because the dialog holds up this function until the user
    // closes it. The detail text is not logged.
    WriteLogLine(Text, QStringLiteral("HINT"));
    // The detail is already joined to the message here, which is why the service gets an empty
    // second text.
    const QString message = IsEmptyText(Detail) ? Text : Text + CRLF + CRLF + Detail;
    if (const InterfacePtr<IovkIOService> service = GetGlobalIOService())
        service->Info(message, QString());
    else
        messageBox(QMessageBox::Information, message, QMessageBox::Ok);
}

void ShowError(const QString &Text)
{
    // A blank text is neither logged nor shown, so callers may pass on an error text that can be
    // empty.
    if (IsEmptyText(Text))
        return;
    WriteLogLine(Text, QStringLiteral("ERROR"));
    if (const InterfacePtr<IovkIOService> service = GetGlobalIOService())
        service->Error(Text, QString(), QString(), nullptr, false);
    else
        messageBox(QMessageBox::Critical, Text, QMessageBox::Ok);
}

void ShowNotAvailable()
{
    ShowError(QStringLiteral("Die Funktion steht Ihnen in dieser Version noch nicht zur Verfügung."));
}

bool AskOkCancel(const QString &Text)
{
    if (const InterfacePtr<IovkIOService> service = GetGlobalIOService())
        return service->AskUser(Text, ovkIO_Confirmation, ovkIO_OkCancel) == ovkIO_AnswerOkYes;
    return messageBox(QMessageBox::Question, Text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

bool AskYesNo(const QString &Text)
{
    if (const InterfacePtr<IovkIOService> service = GetGlobalIOService())
        return service->AskUser(Text, ovkIO_Confirmation, ovkIO_YesNo) == ovkIO_AnswerOkYes;
    return messageBox(QMessageBox::Question, Text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

qint32 AskYesNoCancel(const QString &Text)
{
    if (const InterfacePtr<IovkIOService> service = GetGlobalIOService()) {
        const qint32 answer = service->AskUser(Text, ovkIO_Confirmation, ovkIO_YesNoCancel);
        // An answer other than yes or no counts as cancel, so callers have three cases to handle.
        return answer == ovkIO_AnswerOkYes || answer == ovkIO_AnswerNo ? answer : ovkIO_AnswerCancel;
    }
    switch (messageBox(QMessageBox::Question, Text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return ovkIO_AnswerOkYes;
    case QMessageBox::No:
        return ovkIO_AnswerNo;
    default:
        return ovkIO_AnswerCancel;
    }
}

bool ShowInfoCheck(const QString &Text, const QString &CheckCaption)
{
    if (IsEmptyMemoText(Text))
        return false;
    // Without windows the text is still written out, and false means that it will be shown again
    // next time.
    if (!HasWindows()) {
        messageBox(QMessageBox::Information, Text, QMessageBox::Ok);
        return false;
    }
    bool dontShow = false;
    MessageDlgCheck(
        QGuiApplication::applicationDisplayName(), Text, mtInformation, { mbOK }, mrOk, 0, dontShow, CheckCaption);
    return dontShow;
}

// --- Internal warnings and exceptions ----------------------------------------------------------------------------

void IntWarning(const QString &Text, const QObject *Comp1, const QObject *Comp2, bool Force)
{
    const QString warning
        = Text + QLatin1Char(' ') + ComponentPathText(Comp1) + QLatin1Char(' ') + ComponentPathText(Comp2);
    const InterfacePtr<IovkIOService> service = GetGlobalIOService();
    // The service shows the warning in debug mode or when forced. Otherwise, and whenever no
    // service is installed, it goes to the debug log and the user sees nothing.
    if ((Force || IsDebugMode()) && service)
        service->IntWarn(warning, QString(), QString(), nullptr, nullptr);
    else
        WriteLogLine(QStringLiteral("interne Warnung: ") + warning, QStringLiteral("INT_WARNING"));
}

void ShowException(const Exception &E, const QObject *Sender, const QString &Source)
{
    // Stored before the test for EAbort, so that TakeLastErrorMsg also returns the text of an
    // exception that is deliberately not shown.
    state().lastErrorMsg = E.message();
    if (E.className() == QLatin1String("EAbort"))
        return;
    // The first line is put together from the known parts, for instance "EMyError in QPushButton :
    // btnSave from Save()"; the message follows on the next line. The object name is added for
    // widgets only.
    QString report = E.className();
    if (Sender) {
        report += QStringLiteral(" in ") + QLatin1String(Sender->metaObject()->className());
        if (Sender->isWidgetType())
            report += QStringLiteral(" : ") + Sender->objectName();
    }
    if (!Source.isEmpty())
        report += QStringLiteral(" from ") + Source;
    ShowError(report + CRLF + E.message());
}

QString TakeLastErrorMsg()
{
    // Reading empties the text, so a second call returns nothing until ShowException has run
    // again.
    return std::exchange(state().lastErrorMsg, QString());
}

void DebugExceptionWarning(const Exception &E, const QString &Text1, const QString &Text2)
{
    if (IsDebugMode())
        IntWarning(E.message() + QLatin1Char(' ') + Text1 + QLatin1Char(' ') + Text2);
}

void ShowExceptionAtMakerSite(const Exception &E)
{
    // Elsewhere the exception is dropped without a trace; the last error text is not set here
    // either.
    if (E.className() != QLatin1String("EAbort") && IsMakerSite())
        ShowError(E.message());
}

void RaiseError(const QString &Msg)
{
    throw Exception(Msg);
}

// --- Debug channel -----------------------------------------------------------------------------------------------

bool FindDebugLogWindow()
{
    // Searched anew on each call, so a monitor started or closed while the program runs is noticed
    // at the next log line.
    state().monitor = findDebugMonitor(kMonitorTitle);
    return state().monitor > 0;
}

void SendDebugLogText(const QString &Text)
{
    // Uses the handle of the last search and does not search itself. The zero byte ends the text
    // for the receiver.
    if (state().monitor > 0)
        sendDebugMonitorMessage(state().monitor, kMonitorDataKind, ansiFromString(Text) + '\0');
}

void WriteLogLine(const QString &Text, const QString &Kind, bool Detail, bool Plain)
{
    if (!FindDebugLogWindow())
        return;
    // Detail lines begin with "0#", the others with "1#"; Detail wins when both flags are set.
    // Kind appears only without the flags: "Datei fehlt" with kind "error" is sent as "1#ERROR
    // Datei fehlt".
    if (Detail || Plain)
        SendDebugLogText((Detail ? QStringLiteral("0#") : QStringLiteral("1#")) + Text);
    else
        SendDebugLogText(QStringLiteral("1#") + strUpperSys(strTrim(Kind)) + QLatin1Char(' ') + Text);
}

void DebugMsg(const QString &Text, const QObject *Component)
{
    // Tested first to spare the walk up the parents when nobody is listening.
    if (IsDebugMode() || FindDebugLogWindow())
        WriteLogLine(ComponentPathText(Component) + QStringLiteral(": ") + Text, QStringLiteral("DEBUG"), true);
}

QString ComponentPathText(const QObject *Obj)
{
    if (!Obj)
        return QString();
    QString path = Obj->objectName();
    // Walks up to the topmost parent and puts each name in front, giving "Main.Panel.Edit
    // (QLineEdit)". An object without a name leaves its place empty, but its dot remains.
    for (const QObject *owner = Obj->parent(); owner; owner = owner->parent())
        path = owner->objectName() + QLatin1Char('.') + path;
    return path + QStringLiteral(" (") + QLatin1String(Obj->metaObject()->className()) + QLatin1Char(')');
}

// --- Cursor ------------------------------------------------------------------------------------------------------

TCursor ScreenCursor()
{
    return state().screenCursor;
}

TCursor SetScreenCursor(TCursor Cursor)
{
    // Returns the cursor set before, so that a caller can put it back. The nesting depth and the
    // suspension are not considered here.
    const TCursor previous = std::exchange(state().screenCursor, Cursor);
    showScreenCursor(Cursor);
    return previous;
}

TCursor HourglassOn()
{
    return hourglassStep([](MessageState &s) {
        // Only the outermost call changes the cursor, and a database wait cursor is left in place.
        // The depth is counted in either case: On, On, Off, Off runs through 1, 2, 1, 0, and the
        // cursor changes at the first and the last call.
        if (s.hourglassDepth == 0 && s.screenCursor != crSQLWait)
            SetScreenCursor(crHourGlass);
        ++s.hourglassDepth;
    });
}

TCursor HourglassOff()
{
    return hourglassStep([](MessageState &s) {
        // A surplus call stops at 0, so it cannot swallow the next HourglassOn.
        if (s.hourglassDepth > 0)
            --s.hourglassDepth;
        if (s.screenCursor != crSQLWait && s.hourglassDepth == 0)
            SetScreenCursor(crDefault);
    });
}

TCursor HourglassReset()
{
    return hourglassStep([](MessageState &s) {
        // Drops all open levels at once; an HourglassOff that still follows finds 0 and just sets
        // the default cursor again.
        s.hourglassDepth = 0;
        SetScreenCursor(crDefault);
    });
}

TCursor ArrowCursor()
{
    // The depth stays as it is. Inside an open hourglass, further HourglassOn calls therefore keep
    // the arrow, and the last HourglassOff brings back the default. The result is the cursor after
    // the change, unlike that of the hourglass calls.
    if (!state().hourglassSuspended)
        SetScreenCursor(crArrow);
    return state().screenCursor;
}

bool HourglassSuspended()
{
    return state().hourglassSuspended;
}

void SetHourglassSuspended(bool Suspended)
{
    // Leaves the current cursor and depth alone. Calls made while suspended are not counted, so a
    // pair must not straddle the switch: On before it and Off during it leave the depth at 1 and
    // the hourglass showing.
    state().hourglassSuspended = Suspended;
}
