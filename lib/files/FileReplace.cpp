/*
 * Checks the target, prepares its folder, lets replaceFileByWriter do the exchange, and turns each
 * failed step into a message and -1. The check comes first, so the writer never runs for a target
 * that IsReplaceableFile refuses.
 */
#include "lib/files/FileReplace.h"

#include "lib/foundation/Directories.h"
#include "lib/foundation/qzvMessages.h"

#include <QFileInfo>

namespace {

QString undeletableText(const QString &fileName)
{
    return QStringLiteral("Die Datei '") + fileName + QStringLiteral("' kann nicht gelöscht werden");
}

} // namespace

bool IsReplaceableFile(const QString &fileName)
{
    const QFileInfo target(fileName);
    // exists() follows links and is false for a dangling one, so isSymLink keeps such a link from
    // passing as a free name.
    if (!target.exists() && !target.isSymLink())
        return true;
    return !target.isDir() && QFileInfo(target.absolutePath()).isWritable();
}

int ReplaceFileByWriter(const QString &fileName, const FileWriter &writer)
{
    if (!IsReplaceableFile(fileName)) {
        ShowError(undeletableText(fileName));
        return -1;
    }
    const QString folder = QFileInfo(fileName).absolutePath();
    // A missing folder passes the check above and is made here, because the new file is written
    // beside the target.
    if (!QFileInfo(folder).isDir())
        EnsureDirectory(folder, false, true);
    const FileReplaceOutcome outcome = replaceFileByWriter(fileName, writer);
    switch (outcome.step) {
    case FileReplaceOutcome::Done:
        return 0;
    case FileReplaceOutcome::NoTempFile:
        ShowError(undeletableText(fileName));
        break;
    case FileReplaceOutcome::Writing:
        ShowError(QStringLiteral("Die Datei '") + fileName + QStringLiteral("' kann nicht geschrieben werden: ")
            + outcome.reason);
        break;
    case FileReplaceOutcome::Replacing:
        ShowError(undeletableText(fileName) + QStringLiteral(": ") + outcome.reason);
        break;
    }
    return -1;
}
