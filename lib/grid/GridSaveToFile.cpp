#include "lib/grid/GridSaveToFile.h"

#include "lib/foundation/qzvFileOps.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/GridExportWriter.h"

#include <QFileInfo>

namespace {

QString undeletableText(const QString &fileName)
{
    return QStringLiteral("Die Datei '") + fileName + QStringLiteral("' kann nicht gelöscht werden");
}

bool isKnownType(int type)
{
    return type >= 0 && type <= 2;
}

} // namespace

bool IsReplaceableFile(const QString &fileName)
{
    const QFileInfo target(fileName);
    if (!target.exists() && !target.isSymLink())
        return true;
    return !target.isDir() && QFileInfo(target.absolutePath()).isWritable();
}

int ReplaceFileByWriter(const QString &fileName, const GridFileWriter &writer)
{
    if (!IsReplaceableFile(fileName)) {
        ShowError(undeletableText(fileName));
        return -1;
    }
    const QString temp = GetTempFile(QFileInfo(fileName).absolutePath());
    if (temp.isEmpty()) {
        ShowError(undeletableText(fileName));
        return -1;
    }
    const QString error = writer(temp);
    if (!error.isEmpty()) {
        FileDelete(temp);
        ShowError(
            QStringLiteral("Die Datei '") + fileName + QStringLiteral("' kann nicht geschrieben werden: ") + error);
        return -1;
    }
    if (!FileMove(temp, fileName)) {
        const QString reason = LastWinErrorText();
        FileDelete(temp);
        ShowError(undeletableText(fileName) + QStringLiteral(": ") + reason);
        return -1;
    }
    return 0;
}

int GridSave2File(const GridExportSource &source, const QString &fileName, int type, const QString &owner)
{
    if (!isKnownType(type)) {
        ShowError(owner + QStringLiteral(".save2File - unbekannter Ausgabetyp : ") + QString::number(type));
        return -2;
    }
    const auto format = static_cast<GridExportFormat>(type);
    return ReplaceFileByWriter(fileName, [&](const QString &temp) { return WriteGridExport(source, format, temp); });
}
