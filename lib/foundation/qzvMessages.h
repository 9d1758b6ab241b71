#pragma once

// Messages, questions, internal warnings and exception reports (through the installed user-interaction service,
// else plain message boxes), the debug channel to the monitor program, and the nested hourglass cursor.

#include "lib/foundation/ovkIOService.h"

#include <QString>

class Exception;
class QObject;

// --- Installed service -------------------------------------------------------------------------------------------

// Installs the service for the whole process (a counted reference; the previous one is released), and with it the
// sink through which the units below report their internal warnings. ClearIOService and GetGlobalIOService are in
// lib/foundation/ovkIOService.h.
void SetIOService(IovkIOService *Service);

// --- Messages and questions --------------------------------------------------------------------------------------

// Shows Text, followed by an empty line and Detail when Detail is not blank.
void ShowInfo(const QString &Text, const QString &Detail = QString());
// Does nothing for a blank text.
void ShowError(const QString &Text);
void ShowNotAvailable();
bool AskOkCancel(const QString &Text);
bool AskYesNo(const QString &Text);
// 0 for Yes, 1 for No, 99 for anything else.
qint32 AskYesNoCancel(const QString &Text);
// Always the dialog with check box, never the service; returns the state of the check box.
bool ShowInfoCheck(const QString &Text, const QString &CheckCaption = QString());

// --- Internal warnings and exceptions ----------------------------------------------------------------------------

void IntWarning(
    const QString &Text, const QObject *Comp1 = nullptr, const QObject *Comp2 = nullptr, bool Force = false);
// Stores E's message as the last error and shows a report of it, unless E is a silent abort.
void ShowException(const Exception &E, const QObject *Sender = nullptr, const QString &Source = QString());
QString TakeLastErrorMsg();
void DebugExceptionWarning(const Exception &E, const QString &Text1 = QString(), const QString &Text2 = QString());
void ShowExceptionAtMakerSite(const Exception &E);
[[noreturn]] void RaiseError(const QString &Msg);

// --- Debug channel -----------------------------------------------------------------------------------------------

// Looks the monitor up and remembers it; true when one is there.
bool FindDebugLogWindow();
// Sends Text unchanged to the monitor found last; does not look it up itself.
void SendDebugLogText(const QString &Text);
// "1#" + KIND + " " + Text, or "0#" + Text with Detail, or "1#" + Text with Plain; only when a monitor is there.
void WriteLogLine(const QString &Text, const QString &Kind = QString(), bool Detail = false, bool Plain = false);
void DebugMsg(const QString &Text, const QObject *Component = nullptr);
// "Owner.Name (Class)" for a component, its class name for another object, empty for none.
QString ComponentPathText(const QObject *Obj);

// --- Cursor ------------------------------------------------------------------------------------------------------

using TCursor = qint32;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crSQLWait = -17;

// The cursor shown over all windows of the program.
TCursor ScreenCursor();
// Sets the screen cursor and returns the previous one.
TCursor SetScreenCursor(TCursor Cursor);
// Each returns the cursor that was current on entry.
TCursor HourglassOn();
TCursor HourglassOff();
TCursor HourglassReset();
// Returns the cursor now current.
TCursor ArrowCursor();
// Shows the hourglass while in scope, also when the scope is left by an exception.
class HourglassScope {
public:
    HourglassScope() { HourglassOn(); }
    ~HourglassScope() { HourglassOff(); }
    HourglassScope(const HourglassScope &) = delete;
    HourglassScope &operator=(const HourglassScope &) = delete;
};
// While suspended, the hourglass routines leave depth and cursor alone (code running a long batch of its own).
bool HourglassSuspended();
void SetHourglassSuspended(bool Suspended);
