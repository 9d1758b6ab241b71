/*
 * Builds the plain texts that an information box shows and looks up loaded shared objects. The
 * system information and the file listing are put together from small helpers that return finished
 * blocks, so line breaks are settled in one place and callers join blocks with CRLF. Connection
 * texts pass through aliasWithoutSecrets as the last step before they are returned or placed in a
 * section. Nothing is cached: folders, trace parameters and the loader's list are read anew on
 * each call.
 */
#include "lib/forms/InfoTexts.h"

#include "lib/data/GloParams.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/data/ovkSecretMask.h"
#include "lib/foundation/BuildInfo.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvFileInfo.h"
#include "lib/foundation/qzvTextPos.h"
#include "platform/core/GermanCollator.h"
#include "platform/core/LineBreak.h"

#include <QCollator>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <link.h>

#include <algorithm>

namespace {

QString withoutTrailingBreaks(QString text)
{
    // Trace texts may or may not end in breaks; cutting them all lets section() add exactly one
    // CRLF, so the gaps between blocks stay even.
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

QString traceParam(const char *Name)
{
    // Before the global context exists the parameter reads as empty, which leaves a heading with
    // no text under it.
    return GlobalContext ? GlobalContext->GetTraceParam(QString::fromLatin1(Name), QString()) : QString();
}

QString section(const char *Title, int Dashes, const QString &Text)
{
    return QString::fromLatin1(Title) + CRLF + QString(Dashes, u'-') + CRLF + withoutTrailingBreaks(Text) + CRLF;
}

QStringList filesOf(const QString &Dir)
{
    // QDir takes an empty path for the current directory, so without this test a blank folder
    // would list unrelated files.
    if (IsEmptyText(Dir))
        return {};
    // QDir orders by character code, which puts "Ärzte" behind "Zahnarzt"; names equal but for case keep that order.
    QStringList files = QDir(Dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    const QCollator &collator = GermanCollator();
    std::stable_sort(files.begin(), files.end(),
        [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return files;
}

QString fileLine(const QString &Dir, const QString &Name, int Longest)
{
    const QString path = QDir(Dir).filePath(Name);
    // The columns take Longest + 10, 20, 20 and 19 characters. With Longest 12 a line is 81 wide,
    // one less than the 82 dashes folderBlock draws. leftJustified pads but does not cut, so an
    // overlong value shifts the rest of its line.
    return Name.leftJustified(Longest + 10) + GetFileVersionStr(path).leftJustified(20)
        + FileSizeStr(path, 15).leftJustified(20)
        + QFileInfo(path).lastModified().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) + CRLF;
}

QString folderBlock(const QString &Dir, const QStringList &Files, int Longest)
{
    const QString dashes(Longest + 70, u'-');
    QString text = Dir + CRLF + CRLF + dashes + CRLF;
    for (const QString &name : Files)
        text += fileLine(Dir, name, Longest);
    return text + dashes;
}

QStringList loadedObjects()
{
    QStringList paths;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) -> int {
            // The main program is reported with an empty name and is skipped. The lambda captures
            // nothing because a C callback is needed; the list travels through data.
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<QStringList *>(data)->append(QString::fromLocal8Bit(info->dlpi_name));
            // Any other value would end the walk early.
            return 0;
        },
        &paths);
    return paths;
}

} // namespace

QString systemInfoText()
{
    // Whoever stored the connection text, a password in it is not shown.
    return section("Connection:", 11, aliasWithoutSecrets(traceParam("ConnectionInfo"))) + CRLF
        + section("Komponenten:", 12, traceParam("ComponentVersions")) + CRLF
        + section("Speichermanager:", 16, MemoryManagerInfo()) + CRLF + section("Compiler:", 10, BuildOptionsText());
}

QString fileListingText(const QString &ProgramDir, const QString &UserDir)
{
    const QStringList programFiles = filesOf(ProgramDir);
    const QStringList userFiles = filesOf(UserDir);
    int longest = 0;
    // One width over both folders keeps the columns of the two blocks aligned.
    for (const QString &name : programFiles + userFiles)
        longest = qMax(longest, int(name.size()));
    return folderBlock(ProgramDir, programFiles, longest) + CRLF + CRLF + folderBlock(UserDir, userFiles, longest);
}

QString connectionInfoHint()
{
    const TovkCustomConnection *connection = GetDefaultConnection();
    if (!connection)
        return QString();
    QString info = connection->GetInfo();
    // With single breaks an empty line is always "\n\n", which the search below relies on:
    // "A\r\nB\r\n\r\nC" gives "A\nB".
    info.replace(CRLF, QStringLiteral("\n"));
    // The text opens with the connection file's block, which is empty here: the hint is the first block shown.
    while (info.startsWith(u'\n'))
        info.remove(0, 1);
    const qsizetype blank = info.indexOf(QStringLiteral("\n\n"));
    return aliasWithoutSecrets(blank < 0 ? info : info.left(blank));
}

QString loadedModuleFileName(const QString &Name)
{
    const QString name = Name.trimmed();
    if (name.isEmpty())
        return QString();
    // The name is escaped and both ends are anchored: "foo" finds "libfoo.so.5" and "foo.so", but
    // not "libfoobar.so". The first match in the loader's order wins.
    const QRegularExpression wanted(
        QStringLiteral("^(lib)?") + QRegularExpression::escape(name) + QStringLiteral("\\.so(\\.[0-9]+)*$"));
    for (const QString &path : loadedObjects()) {
        if (wanted.match(QFileInfo(path).fileName()).hasMatch())
            return QFileInfo(path).absoluteFilePath();
    }
    return QString();
}
