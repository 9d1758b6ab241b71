#pragma once

// The program tavek-host: logs on with a connection file, offers a plug-in the host's interfaces, the loader's
// callbacks and the window user-interaction service, calls its Execute with the parameter lines of the command
// line and prints the lines the plug-in sent back, then those of its result text: the user parameter NAME (in
// capitals) / "Result" / "Message", which the program clears before the call. With a display the result text is
// also shown in a message window.
//
//     tavek-host --connection FILE --plugin NAME [PARAMETER-LINE...]
//
// NAME is a library "lib" NAME ".so" in the program's plug-in folder; nothing else is loaded. The log-on opens no
// window: its errors go to standard error. Without a display (Qt platform offscreen or minimal) the whole run is
// unattended: the service's messages go to standard error and its questions get the batch answer.

#include <QStringList>

#include <functional>

class QTextStream;
class TovkWinIO;

// Exit codes. HostExitPlugInFailed: the plug-in could not be called or answered that its command was not carried
// out, a confirmation the user cancelled among them, or the log-off could not commit what it wrote.
// HostExitNoSession also for a connection file that is missing or unreadable and a refused log-on.
enum HostExit { HostExitOk = 0, HostExitPlugInFailed = 1, HostExitUsage = 2, HostExitNoSession = 3 };

// Installs what the program's framework needs at start: Qt's German texts, the macro expander, the statement
// statistics, the text dialogs and the lookup cache.
void installHostProgram();

// The main function of a program of the host: the application object (Qt reads options of its own from the
// command line, "--plugin" among them, so it gets the program name only), installHostProgram, then Run with all
// arguments (the program name first) and the standard streams; Run's result is the exit code.
using HostProgramRun = std::function<int(const QStringList &Arguments, QTextStream &Out, QTextStream &Err)>;
int hostProgramMain(int argc, char *argv[], const HostProgramRun &Run);

// Unattended (On), the service opens no window: its messages go to Err and it refuses questions as in batch mode.
// Err must outlive the unattended state.
void setHostUnattended(TovkWinIO &IO, QTextStream &Err, bool On);

// Whether a person can answer the program's windows: there is a display (Qt platform neither offscreen nor minimal).
bool hostHasDisplay();

// Runs the program with its arguments (the program name first); the application object must exist. Attended when
// there is a display.
int runTavekHost(const QStringList &Arguments, QTextStream &Out, QTextStream &Err);
// The same; Attended says whether someone answers the windows (tests script that person offscreen).
int runTavekHostAttended(const QStringList &Arguments, QTextStream &Out, QTextStream &Err, bool Attended);
