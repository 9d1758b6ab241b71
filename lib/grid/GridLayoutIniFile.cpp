#include "lib/grid/GridLayoutIniFile.h"

#include "lib/controls/FormRoles.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/GridLayout.h"
#include "lib/grid/ovkDBGrid.h"
#include "platform/ini/ovkIniFile.h"

namespace {

void eraseSectionsBeginningWith(TCustomIniFile &ini, const QStringList &prefixes)
{
    QStringList sections;
    ini.ReadSections(sections);
    for (const QString &section : std::as_const(sections))
        for (const QString &prefix : prefixes)
            if (section.startsWith(prefix, Qt::CaseInsensitive)) {
                ini.EraseSection(section);
                break;
            }
}

void writeFile(TMemIniFile &ini, const TovkDBGrid &grid, const char *op)
{
    try {
        ini.UpdateFile();
    } catch (const EIniFileException &e) {
        IntWarning(QStringLiteral("TovkDBGrid.") + QLatin1String(op) + QStringLiteral(" : ") + e.message(), &grid);
    }
}

// The grid's own sections: its view section and the sections of its columns.
void eraseGridView(TCustomIniFile &ini, const TovkDBGrid &grid)
{
    const QString view = gridLayoutViewSection(grid, grid.objectName());
    ini.EraseSection(view);
    eraseSectionsBeginningWith(ini, { view + QStringLiteral("_Col_") });
}

} // namespace

void loadGridViewFromIniFile(TovkDBGrid &Grid, const QString &FileName)
{
    const TMemIniFile ini(FileName);
    restoreGridView(Grid, Grid.ChangeColumnNames(Grid.objectName()), Grid.objectName(), ini);
}

void saveGridViewToIniFile(TovkDBGrid &Grid, const QString &FileName)
{
    TMemIniFile ini(FileName);
    eraseGridView(ini, Grid);
    storeGridView(Grid, Grid.ChangeColumnNames(Grid.objectName()), Grid.objectName(), ini);
    writeFile(ini, Grid, "SaveGridToIniFile");
}

void deleteGridIniSettings(const TovkDBGrid &Grid, const QString &FileName)
{
    const QWidget *form = ctrlGetForm(&Grid);
    if (!form)
        return;
    QString ownPrefix = QLatin1Char('\\') + form->objectName() + QLatin1Char('_') + Grid.objectName();
    while (ownPrefix.endsWith(u'\\'))
        ownPrefix.chop(1);
    TMemIniFile ini(FileName);
    eraseSectionsBeginningWith(ini, { ownPrefix, form->objectName() + QLatin1Char('.') + Grid.objectName() });
    writeFile(ini, Grid, "DeleteIniSettings");
}
