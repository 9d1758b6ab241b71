/*
 * Finds the office program, builds its command lines and runs it in two ways: as a job without a
 * window that is waited for, or as an OfficeWindow that may outlive its object. Each run gets a
 * temporary profile folder of its own, so it does not hand its work to an instance that is already
 * running with the user's profile. That folder has to exist as long as the process does, which
 * determines the order of declarations and the clean-up here. Failures to find or start the
 * program raise EOleSysError, failures of a job EOleException.
 */
#include "platform/office/officeProgram.h"

#include "platform/office/oleError.h"
#include "platform/win/winTempFiles.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// One value for the whole process, created at first use; while it is empty, officeProgram searches
// the system.
QString &programOverride()
{
    static QString program;
    return program;
}

QString requireProgram()
{
    const QString program = officeProgram();
    if (program.isEmpty())
        throw EOleSysError(QStringLiteral("Es ist kein Office-Programm installiert."));
    return program;
}

std::unique_ptr<QTemporaryDir> newProfile()
{
    return officeTempDir(QStringLiteral("office"));
}

// The office program keeps its temporary files in the profile folder too, so that they go with it.
void startInProfile(
    QProcess &process, const QString &program, const QTemporaryDir &profile, const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Changes a copy of the environment that only the child gets. The start itself does not block,
    // so callers have to wait for it to learn of a failure.
    environment.insert(QStringLiteral("TMPDIR"), profile.path());
    process.setProcessEnvironment(environment);
    process.start(program, QStringList { officeProfileArgument(profile.path()) } + arguments);
}

QString absoluteName(const QString &fileName)
{
    return QFileInfo(fileName).absoluteFilePath();
}

QString startErrorText(const QProcess &process)
{
    return QStringLiteral("Das Office-Programm ") + process.program() + QStringLiteral(" kann nicht gestartet werden: ")
        + process.errorString();
}

} // namespace

// QTemporaryDir replaces the X characters to get a unique name and deletes the folder with its
// contents when it is destroyed, so the caller keeps the result as long as the folder is needed.
std::unique_ptr<QTemporaryDir> officeTempDir(const QString &prefix)
{
    const QString folder = privateTempFolder();
    if (folder.isEmpty())
        throw EOleSysError(QStringLiteral("Es gibt keinen privaten Ordner für temporäre Dateien."));
    auto dir = std::make_unique<QTemporaryDir>(folder + u'/' + prefix + QStringLiteral("-XXXXXX"));
    if (!dir->isValid())
        throw EOleSysError(QStringLiteral("Ein temporärer Ordner kann nicht angelegt werden: ") + dir->errorString());
    return dir;
}

QString officeProgram()
{
    if (!programOverride().isEmpty())
        return programOverride();
    for (const char *name : { "soffice", "libreoffice" }) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

void setOfficeProgram(const QString &program)
{
    programOverride() = program;
}

QString officeProfileArgument(const QString &profileDir)
{
    return QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profileDir).toString(QUrl::FullyEncoded);
}

QStringList officeConvertArguments(const QString &fileName, const QString &outDir, const QString &format)
{
    return { QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"), format,
        QStringLiteral("--outdir"), absoluteName(outDir), absoluteName(fileName) };
}

QStringList officePrintArguments(const QString &fileName, const QString &printer)
{
    QStringList arguments { QStringLiteral("--headless"), QStringLiteral("--norestore") };
    // "-p" prints on the default printer; "--pt" takes the printer's name as the next argument, so
    // the file name has to come after it.
    if (printer.isEmpty())
        arguments << QStringLiteral("-p");
    else
        arguments << QStringLiteral("--pt") << printer;
    return arguments << absoluteName(fileName);
}

// Has no "--headless", unlike the argument lists for jobs, because the user is to see this window.
QStringList officeOpenArguments(const QString &fileName, bool readOnly)
{
    QStringList arguments { QStringLiteral("--norestore"), QStringLiteral("--nologo") };
    if (readOnly)
        arguments << QStringLiteral("--view");
    return arguments << absoluteName(fileName);
}

QString runOfficeJob(const QStringList &arguments, int timeoutMs)
{
    const QString program = requireProgram();
    // Declared before the process, and so destroyed after it: the folder is not removed under a
    // running program.
    const std::unique_ptr<QTemporaryDir> profile = newProfile();
    QProcess process;
    // Error output joins the normal output, so the message raised below can quote it.
    process.setProcessChannelMode(QProcess::MergedChannels);
    startInProfile(process, program, *profile, arguments);
    if (!process.waitForStarted())
        throw EOleSysError(startErrorText(process));
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Waits for the killed process to be gone before the profile folder is deleted. The
        // message counts whole seconds: 90000 ms reads as 90.
        process.waitForFinished();
        throw EOleException(
            QStringLiteral("Das Office-Programm hat die Arbeit nicht in %1 Sekunden beendet.").arg(timeoutMs / 1000));
    }
    const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw EOleException(
            QStringLiteral("Das Office-Programm meldet einen Fehler (%1): %2").arg(process.exitCode()).arg(output));
    return output;
}

OfficeWindow::OfficeWindow(const QString &fileName, bool readOnly)
    : m_profile(newProfile())
{
    const QString program = requireProgram();
    auto process = std::make_unique<QProcess>();
    // Nobody reads what the window writes; a full pipe must not stop it.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    startInProfile(*process, program, *m_profile, officeOpenArguments(fileName, readOnly));
    if (!process->waitForStarted())
        throw EOleSysError(startErrorText(*process));
    // Up to here the unique_ptr deletes the process if something raises. Afterwards the pointer is
    // plain, because the destructor may have to leave the process object behind.
    m_process = process.release();
}

OfficeWindow::~OfficeWindow()
{
    if (!isRunning()) {
        delete m_process;
        return;
    }
    // The process object and the profile stay until the user closes the window.
    std::shared_ptr<QTemporaryDir> profile(std::move(m_profile));
    // The slot does nothing; its capture holds the last reference to the profile, which is
    // released when the process object and its connections are deleted. deleteLater is used
    // because the object is still emitting its signal at that moment.
    QObject::connect(m_process, &QProcess::finished, m_process, [profile] {});
    QObject::connect(m_process, &QProcess::finished, m_process, &QObject::deleteLater);
}

bool OfficeWindow::isRunning() const
{
    // A wait of 0 ms lets QProcess notice an end that the event loop has not reported yet;
    // otherwise the state could still say running.
    if (m_process->state() != QProcess::NotRunning)
        m_process->waitForFinished(0);
    return m_process->state() != QProcess::NotRunning;
}

// Blocks for up to about 13 seconds: 10 for the program to follow the request to end, then 3 after
// it is killed. Does nothing when the window is closed already.
void OfficeWindow::close()
{
    if (!isRunning())
        return;
    m_process->terminate();
    if (!m_process->waitForFinished(10000)) {
        m_process->kill();
        m_process->waitForFinished(3000);
    }
}

QStringList OfficeWindow::arguments() const
{
    return m_process->arguments();
}
