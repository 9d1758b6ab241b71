/*
 * Finds the help documents and opens them with the desktop's program, after checking that the file
 * exists and is of an accepted kind.
 */
#include "lib/forms/HelpDocuments.h"

#include "lib/data/GloParams.h"
#include "lib/files/DocumentTypes.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"

#include <QFileInfo>
#include <QStringList>

QString helpFolderFile(const QString &File)
{
    // The folder is joined to File as it stands, so the parameter has to end with a separator.
    const QString inHelpFolder = gloText(QStringLiteral("GloHelpPath")) + File;
    return FileExists(inHelpFolder) ? inHelpFolder : File;
}

bool isHelpDocument(const QString &File)
{
    static const QStringList kinds { QStringLiteral("pdf"), QStringLiteral("htm"), QStringLiteral("html"),
        QStringLiteral("txt"), QStringLiteral("odt"), QStringLiteral("doc"), QStringLiteral("docx"),
        QStringLiteral("rtf") };
    // suffix() takes what follows the last point, so "guide.pdf.exe" counts as exe and is refused.
    return kinds.contains(QFileInfo(File.trimmed()).suffix(), Qt::CaseInsensitive);
}

bool openHelpDocument(const QString &File)
{
    if (!CheckFileExists(File))
        return false;
    if (!isHelpDocument(File) || !isOpenableDocument(File)) {
        ShowError(notADocumentText(File));
        return false;
    }
    return ShellOpen(File);
}
