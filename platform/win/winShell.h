#pragma once

#include <QString>
#include <QStringList>

// The shell's "execute": opening documents with the program the desktop associates with them, printing them
// and starting programs. Programs always get an argument list; no command line goes through a shell.

// The shell's answers: above 32 means that the program was started.
enum ShellAnswer : int {
    ShellOutOfResources = 0,
    ShellFileNotFound = 2,
    ShellPathNotFound = 3,
    ShellAccessDenied = 5,
    ShellNoAssociation = 31,
    ShellStarted = 42,
};

// Carries out Verb on FileName: "open" (also an empty verb), "edit" and "explore" hand a document, folder or
// address (mailto:, http:, ...) to the desktop's opener, "open" starts an executable file itself with Params
// as its arguments (split by shellArguments); "print" hands the file to the print program and fails when that
// refuses it. A relative name is taken in Dir, which is also the working folder; a bare program name is also
// looked up in PATH.
// With pid, the started process's id is stored there. Returns one of the answers above.
int shellExecute(
    const QString &verb, const QString &fileName, const QString &params, const QString &dir, qint64 *pid = nullptr);

// True for a file that "open" starts itself when it is executable: a machine program or a script with its
// interpreter line. Execute bits alone say little: every file on a Windows share shows them, documents too.
bool isProgramFile(const QString &path);

// Splits a Windows command line into its arguments as a Windows program's run-time library does: blanks and
// tabs separate, double quotes group (a doubled quote inside quotes is one quote), backslashes are literal
// except before a double quote, where each pair gives one backslash and an odd one makes the quote literal.
QStringList shellArguments(const QString &params);

// The desktop's opener and the print program (xdg-open and lp); tests put recording scripts in their place.
void setShellPrograms(const QString &opener, const QString &printer);
