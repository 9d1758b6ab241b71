#include "lib/grid/GridLayoutIniFile.h"

#include "lib/controls/FormRoles.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/GridLayout.h"
#include "lib/grid/ovkDBGrid.h"
#include "platform/ini/ovkIniFile.h"

#include <algorithm>

namespace {

// Erases the section Base and the sections below it, whose names go on with one of Below after Base. A name that
// merely begins like Base belongs to another grid ("grdListe2" is not below "grdListe").
void eraseOwnSections(TCustomIniFile &ini, const QString &base, const QStringList &below)
{
    QStringList sections;
    ini.ReadSections(sections);
    for (const QString &section : std::as_const(sections)) {
        const bool own = section.compare(base, Qt::CaseInsensitive) == 0
            || std::any_of(below.cbegin(), below.cend(),
                [&](const QString &tail) { return section.startsWith(base + tail, Qt::CaseInsensitive); });
        if (own)
            ini.EraseSection(section);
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
    eraseOwnSections(ini, gridLayoutViewSection(grid, grid.objectName()), { QStringLiteral("_Col_") });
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
    QString oldFormat = QLatin1Char('\\') + form->objectName() + QLatin1Char('_') + Grid.objectName();
    while (oldFormat.endsWith(u'\\'))
        oldFormat.chop(1);
    TMemIniFile ini(FileName);
    eraseGridView(ini, Grid);
    // The older format: "\<form>_<grid>" with its band and column sections below "\<form>_<grid>\".
    eraseOwnSections(ini, oldFormat, { QStringLiteral("\\") });
    writeFile(ini, Grid, "DeleteIniSettings");
}
