#pragma once

// The office program (LibreOffice) as a process. It always gets an argument list, never a shell line, and every
// start gets a profile folder of its own in the user's private temporary folder: parallel runs never meet in one
// profile, a start never hands its work to an office window that is already open, and the user's own profile
// stays untouched. Files are passed by their absolute names, so that no file name can pass for an option.

#include <QString>
#include <QStringList>

#include <memory>

class QProcess;
class QTemporaryDir;

// How long a headless job (conversion, printing) may take before it is given up.
inline constexpr int OfficeJobTimeoutMs = 180000;

// A new folder below the user's private temporary folder, removed with the object; raises EOleSysError when it
// cannot be made.
std::unique_ptr<QTemporaryDir> officeTempDir(const QString &prefix);

// The office program's file; empty when none is installed.
QString officeProgram();
// Tests put a recording script in its place; an empty text restores the installed program.
void setOfficeProgram(const QString &program);

// "-env:UserInstallation=" and the profile folder as a file URL (blanks and the like percent-encoded).
QString officeProfileArgument(const QString &profileDir);

// The arguments that follow the profile argument.
QStringList officeConvertArguments(const QString &fileName, const QString &outDir, const QString &format);
// Without a printer the default printer prints.
QStringList officePrintArguments(const QString &fileName, const QString &printer);
// A window with the document, read-only when asked.
QStringList officeOpenArguments(const QString &fileName, bool readOnly);

// Runs the office program without a window and waits for its end; returns what it wrote. Raises EOleSysError
// when it cannot be started and EOleException when it fails or does not end within TimeoutMs (it is then
// stopped).
QString runOfficeJob(const QStringList &arguments, int timeoutMs = OfficeJobTimeoutMs);

// A window of the office program in which the user works on one document. The office program saves the
// document itself when the user tells it to; the window ends when the user closes it.
class OfficeWindow {
public:
    // Starts the window; raises EOleSysError when the office program cannot be started.
    OfficeWindow(const QString &fileName, bool readOnly);
    // A window that is still open stays open: the user may still be working in it.
    ~OfficeWindow();
    OfficeWindow(const OfficeWindow &) = delete;
    OfficeWindow &operator=(const OfficeWindow &) = delete;

    // Looks at the process without waiting.
    bool isRunning() const;
    // Closes the window without saving what the user changed (the process is stopped).
    void close();
    // The arguments the window was started with.
    QStringList arguments() const;

private:
    QProcess *m_process = nullptr;
    std::unique_ptr<QTemporaryDir> m_profile;
};
