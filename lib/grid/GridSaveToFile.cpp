/*
 * Refuses an output type other than 0, 1 or 2 with a message and -2; otherwise ReplaceFileByWriter
 * runs the export writer on the file name it passes in.
 */
#include "lib/grid/GridSaveToFile.h"

#include "lib/foundation/qzvMessages.h"
#include "lib/grid/GridExportWriter.h"

namespace {

bool isKnownType(int type)
{
    return type >= 0 && type <= 2;
}

} // namespace

int GridSave2File(
    const GridExportSource &source, const QString &fileName, int type, const QString &owner, int *blankedCharacters)
{
    if (!isKnownType(type)) {
        ShowError(owner + QStringLiteral(".save2File - unbekannter Ausgabetyp : ") + QString::number(type));
        return -2;
    }
    // The cast relies on the check above.
    const auto format = static_cast<GridExportFormat>(type);
    return ReplaceFileByWriter(
        fileName, [&](const QString &temp) { return WriteGridExport(source, format, temp, blankedCharacters); });
}
