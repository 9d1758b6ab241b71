/*
 * Carries out a shell verb by choosing between three ways: starting the file itself, handing it to
 * the opener, or running the print program to its end. shellExecute first sorts out addresses,
 * then resolves the name to a path and checks it, and only then looks at the verb. Documents and
 * programs are started detached, while printing waits for the exit code. The opener and printer
 * names are shared by all calls and can be replaced through setShellPrograms.
 */
#include "platform/win/winShell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

struct ShellPrograms {
    QString opener = QStringLiteral("xdg-open");
    QString printer = QStringLiteral("lp");
};

ShellPrograms &shellPrograms()
{
    static ShellPrograms programs;
    return programs;
}

// An existing file in the folder wins over a program of the same name in PATH, and a name with a
// slash is not looked up in PATH. When nothing is found, the path in the folder is returned, so
// the caller can still tell a missing file from a missing folder.
QString resolveFile(const QString &fileName, const QString &dir)
{
    if (QDir::isAbsolutePath(fileName))
        return fileName;
    const QString inDir = QDir(dir.isEmpty() ? QDir::currentPath() : dir).absoluteFilePath(fileName);
    if (QFileInfo::exists(inDir) || fileName.contains(QLatin1Char('/')))
        return inDir;
    const QString onPath = QStandardPaths::findExecutable(fileName);
    return onPath.isEmpty() ? inDir : onPath;
}

// "mailto:x", "https://..." - but not a file that happens to contain a colon, looked for where the name is taken.
bool isAddress(const QString &text, const QString &dir)
{
    const QUrl url(text, QUrl::StrictMode);
    // A scheme of one letter is not accepted, so a drive letter as in "c:" does not make an
    // address.
    return url.isValid() && url.scheme().size() > 1 && !url.isLocalFile() && !QFileInfo::exists(resolveFile(text, dir));
}

int startHelper(const QString &program, const QString &argument, const QString &dir, qint64 *pid)
{
    if (QStandardPaths::findExecutable(program).isEmpty() && !QFileInfo(program).isExecutable())
        return ShellNoAssociation;
    return QProcess::startDetached(program, { argument }, dir, pid) ? ShellStarted : ShellNoAssociation;
}

// The print program only hands the file to the print queue and ends; its exit code tells whether the queue took
// the file. A type the queue cannot print is refused there, as the shell refuses a file without a print command.
int printFile(const QString &program, const QString &path, const QString &dir, qint64 *pid)
{
    if (QStandardPaths::findExecutable(program).isEmpty() && !QFileInfo(program).isExecutable())
        return ShellNoAssociation;
    QProcess process;
    process.setProgram(program);
    process.setArguments({ path });
    process.setWorkingDirectory(dir);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1))
        return ShellNoAssociation;
    // Must be read while the process runs, as QProcess reports 0 once it has ended.
    if (pid)
        *pid = process.processId();
    // Pending events are handled between waits of at most 400 ms, so the program stays responsive
    // during a long print. Other slots can therefore run before this function returns.
    while (process.state() != QProcess::NotRunning) {
        process.waitForFinished(400);
        QCoreApplication::processEvents();
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? ShellStarted : ShellNoAssociation;
}

} // namespace

bool isProgramFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Four bytes are enough for both signatures; a shorter or empty file simply fails to match.
    const QByteArray head = file.read(4);
    return head
        == QByteArrayLiteral("\x7F"
                             "ELF")
        || head.startsWith("#!");
}

int shellExecute(const QString &verb, const QString &fileName, const QString &params, const QString &dir, qint64 *pid)
{
    const QString name = fileName.trimmed();
    const QString folder = dir.trimmed();
    const QString action = verb.trimmed().toLower();
    if (name.isEmpty())
        return ShellFileNotFound;
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        return ShellPathNotFound;

    // Has to come before the file checks, because an address has no path that could exist.
    if (isAddress(name, folder))
        return action == QLatin1String("print") ? ShellNoAssociation
                                                : startHelper(shellPrograms().opener, name, folder, pid);

    const QString path = resolveFile(name, folder);
    const QFileInfo info(path);
    // Error 2 means that only the file is missing, error 3 that its folder is missing as well.
    if (!info.exists())
        return info.dir().exists() ? ShellFileNotFound : ShellPathNotFound;
    if (!info.isReadable())
        return ShellAccessDenied;

    if (action.isEmpty() || action == QLatin1String("open")) {
        // All three conditions are needed: a folder also has execute bits, and a document may have
        // them without being a program. Whatever fails here goes to the opener.
        if (info.isFile() && info.isExecutable() && isProgramFile(path)) {
            return QProcess::startDetached(path, shellArguments(params), folder, pid) ? ShellStarted
                                                                                      : ShellAccessDenied;
        }
        return startHelper(shellPrograms().opener, path, folder, pid);
    }
    if (action == QLatin1String("edit") || action == QLatin1String("explore"))
        return startHelper(shellPrograms().opener, path, folder, pid);
    if (action == QLatin1String("print"))
        return printFile(shellPrograms().printer, path, folder, pid);
    return ShellNoAssociation;
}

QStringList shellArguments(const QString &params)
{
    QStringList result;
    QString current;
    // Tells an empty argument from none: "" in the input sets it without adding a character, so an
    // empty string is still appended.
    bool started = false;
    bool quoted = false;
    const qsizetype size = params.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = params.at(i);
        if (c == QLatin1Char('\\')) {
            qsizetype run = 0;
            while (i + run < size && params.at(i + run) == QLatin1Char('\\'))
                ++run;
            const bool beforeQuote = i + run < size && params.at(i + run) == QLatin1Char('"');
            // With three backslashes before a quote, 3 / 2 = 1 backslash is kept, and the odd one
            // left over makes the quote literal. Without a quote after them, all three are kept.
            current += QString(beforeQuote ? run / 2 : run, QLatin1Char('\\'));
            started = true;
            // Stops on the last backslash of the run, since the loop's own increment moves on to
            // the next character.
            i += run - 1;
            if (beforeQuote && run % 2 == 1) {
                current += QLatin1Char('"');
                ++i;
            }
        } else if (c == QLatin1Char('"')) {
            started = true;
            // Inside quotes, a doubled quote adds one quote and the quoting goes on: "a""b" gives
            // a"b as a single argument.
            if (quoted && i + 1 < size && params.at(i + 1) == QLatin1Char('"')) {
                current += QLatin1Char('"');
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (started)
                result.append(current);
            current.clear();
            started = false;
        } else {
            current += c;
            started = true;
        }
    }
    // The last argument has no blank after it to end it; an unclosed quote ends here too.
    if (started)
        result.append(current);
    return result;
}

void setShellPrograms(const QString &opener, const QString &printer)
{
    shellPrograms() = ShellPrograms { opener, printer };
}
