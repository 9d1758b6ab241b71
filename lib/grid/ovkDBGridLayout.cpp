// The data grid's layout members: the text of GridLayout with the section "ovkOptions", read back by form name.
#include "lib/grid/ovkDBGrid.h"

#include "lib/controls/ComponentFinding.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/GridAutoFilterText.h"
#include "lib/grid/GridLayout.h"
#include "lib/grid/GridLayoutIniFile.h"
#include "lib/grid/GridOldLayout.h"
#include "platform/core/LineBreak.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/Field.h"
#include "platform/ini/MemoryIniParser.h"
#include "platform/ini/ovkIniFile.h"

#include <QAction>
#include <QScopedValueRollback>
#include <QTableView>

namespace {

// Section names are shared by the writing and reading methods below. A changed name would leave
// texts that were saved earlier without a matching section, so their values would fall back to the
// defaults.
const QString OPTIONS_SECTION = QStringLiteral("ovkOptions");
const QString ORG_LAYOUT_PATH = QStringLiteral("OrgLayout");
const QString AUTO_FILTER_SECTION = QStringLiteral("AutoFilter");
constexpr int AUTO_FILTER_VERSION = 1;

// The dot after the form name belongs to the test: "[frmMain.Grid]" matches the form frmMain,
// while "[frmMain2.Grid]" does not.
bool startsWithSection(const QString &line, const QString &formName)
{
    return line.startsWith(QLatin1Char('[') + formName + QLatin1Char('.'), Qt::CaseInsensitive);
}

// The lines of a text broken at CR LF, LF or CR; a break at the end opens no further line.
QStringList linesOf(QString text)
{
    // CR LF is reduced first. If single CRs were replaced before it, "a\r\nb" would turn into
    // "a\n\nb" and gain an empty line.
    text.replace(CRLF, QStringLiteral("\n")).replace(u'\r', u'\n');
    if (text.endsWith(u'\n'))
        text.chop(1);
    // Splitting an empty text would give a list with one empty string. The empty list lets
    // SetLayout recognise that there is nothing to apply.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

} // namespace

// Builds one section name per column, in the order of the column numbers. GetLayout and SetLayout
// both call it, so a stored column is found again by its field name even if its number has changed
// in between.
QStringList TovkDBGrid::ChangeColumnNames(const QString &_Path) const
{
    QStringList names;
    for (int column = 0; column < columncount(); ++column) {
        const TField *field = model()->fieldAt(column);
        if (field && !field->FieldName().isEmpty()) {
            names << _Path + QStringLiteral("_Col_") + field->FieldName();
            continue;
        }
        // Without a field name the column number has to serve: path "frmA.Grid" and column 3 give
        // "frmA.Grid_Col_TEMP_3". Such an entry fits again only while the column keeps its number.
        // The list still gets exactly one name per column.
        IntWarning(QStringLiteral("Spalte ohne Feldnamen, Spalte Nr: ") + QString::number(column), this);
        names << _Path + QStringLiteral("_Col_TEMP_") + QString::number(column);
    }
    return names;
}

// Exchanges the form name at the start of section lines: on writing, the form's object name
// becomes its class base name, on reading the other way round. A layout saved from one instance of
// a form can so be read by another whose object name differs. Forms without a name, and those for
// which formHasClassName holds, need no exchange.
void TovkDBGrid::LayoutChkFormName(QStringList &_ParamList, bool _bReading) const
{
    const QWidget *form = ctrlGetForm(this);
    if (!form || form->objectName().isEmpty() || formHasClassName(form))
        return;
    const QString formName = form->objectName();
    const QString baseName = formGetClassBaseName(form);
    const QString &from = _bReading ? baseName : formName;
    const QString &to = _bReading ? formName : baseName;
    // The cut skips the bracket and the old name but keeps the dot. With from = "frmMain_1" (9
    // characters), mid(10) of "[frmMain_1.Grid]" is ".Grid]", which goes behind the new name.
    // Lines that are not section headers of this form stay as they are.
    for (QString &line : _ParamList)
        if (startsWithSection(line, from))
            line = QLatin1Char('[') + to + line.mid(from.size() + 1);
}

// Collects the layout in an ini held in memory and replaces the caller's list with its lines. If
// checkOk refuses, the list keeps its former content.
void TovkDBGrid::GetLayout(QStringList &_ParamList, const QString &_Path)
{
    if (!checkOk("GetLayout"))
        return;
    TMemIniFile ini;
    storeGridView(*this, ChangeColumnNames(_Path), _Path, ini);
    ini.WriteBool(
        OPTIONS_SECTION, QStringLiteral("FitColumnsInGrid"), fovkGridOptions.testFlag(ovkFitColumnsInGridActive));
    ini.WriteBool(OPTIONS_SECTION, QStringLiteral("GroupFullExpand"), bExpandAllGroups);
    QStringList lines;
    ini.GetStrings(lines);
    // The names are neutralised on the finished text, because storeGridView needs the path with
    // the real form name to match the column names.
    LayoutChkFormName(lines, false);
    _ParamList = lines;
}

// Counterpart of GetLayout. It tells the old format from the current one by the first line, then
// applies the options and after them the columns.
void TovkDBGrid::SetLayout(const QStringList &_ParamList, const QString &_Path)
{
    if (!checkOk("SetLayout"))
        return;
    // An empty list is treated as a missing layout, not as a wish to reset: the grid keeps its
    // present columns and options.
    if (_ParamList.isEmpty()) {
        IntWarning(QStringLiteral("leeres Layout wird nicht gesetzt ") + _Path, this);
        return;
    }
    // The old format opens with a backslash before the path, for example "[\frmA.Grid]". The
    // comparison is exact, including case, and the old lines are passed on before any form name is
    // exchanged.
    if (_ParamList.first() == QStringLiteral("[\\") + _Path + QLatin1Char(']')) {
        LoadOldLayout(_ParamList, _Path);
        return;
    }
    QStringList lines = _ParamList;
    // The form name must be put back before the ini is filled, since the sections are looked up by
    // the names built from _Path.
    LayoutChkFormName(lines, true);
    TMemIniFile ini;
    ini.SetStrings(lines);
    // The fit decides whether widths hold, so it comes first.
    TOvkGridOptions options = fovkGridOptions;
    // The present flag is the default, so a layout without this entry leaves the option unchanged.
    // The same holds for GroupFullExpand below.
    options.setFlag(ovkFitColumnsInGridActive,
        ini.ReadBool(OPTIONS_SECTION, QStringLiteral("FitColumnsInGrid"), options.testFlag(ovkFitColumnsInGridActive)));
    SetovkGridOptions(options);
    bExpandAllGroups = ini.ReadBool(OPTIONS_SECTION, QStringLiteral("GroupFullExpand"), bExpandAllGroups);
    // Columns are restored one after another; with updates off the view does not paint the states
    // in between.
    m_view->setUpdatesEnabled(false);
    restoreGridView(*this, ChangeColumnNames(_Path), _Path, ini);
    m_view->setUpdatesEnabled(true);
}

QString TovkDBGrid::getLayout(const QString &_Path)
{
    QStringList lines;
    GetLayout(lines, _Path);
    return lines.join(CRLF);
}

void TovkDBGrid::setLayout(const QString &_Path, const QString &_Layout)
{
    SetLayout(linesOf(_Layout), _Path);
}

// Keeps the first layout it could read; later calls change nothing. While getLayout yields an
// empty text, because checkOk refuses, the next call tries again.
void TovkDBGrid::saveOrgLayout()
{
    if (sOrgLayout.trimmed().isEmpty())
        sOrgLayout = getLayout(ORG_LAYOUT_PATH);
}

// Uses the same path constant as saveOrgLayout, otherwise the section names would not match. The
// stored text is kept, so the reset can be repeated.
void TovkDBGrid::resetOrgLayout()
{
    if (!sOrgLayout.trimmed().isEmpty())
        setLayout(ORG_LAYOUT_PATH, sOrgLayout);
}

void TovkDBGrid::LoadOldLayout(const QStringList &_ParamList, const QString &_Path)
{
    if (checkOk("LoadOldLayout"))
        applyOldGridLayout(*this, _ParamList, _Path);
}

void TovkDBGrid::LoadGridFromIniFile()
{
    if (StatusIntern() != 0 || IniFileName.trimmed().isEmpty())
        return;
    // The flag marks the loading for the rest of the grid. The rollback restores its former value
    // on each way out, an exception included.
    const QScopedValueRollback<bool> loading(bLoadingFromIni, true);
    loadGridViewFromIniFile(*this, IniFileName);
}

void TovkDBGrid::SaveGridToIniFile()
{
    if (StatusIntern() == 0 && !IniFileName.trimmed().isEmpty())
        saveGridViewToIniFile(*this, IniFileName);
}

// Unlike loading and saving, the deletion does not depend on StatusIntern; a file name is enough.
void TovkDBGrid::DeleteIniSettings()
{
    if (!IniFileName.trimmed().isEmpty())
        deleteGridIniSettings(*this, IniFileName);
}

// Writes version, active state and criteria as ini text for readAutoFilter. The criteria are
// included even while the filter is switched on but not active. With the auto filter off the
// result is empty, which readAutoFilter ignores.
QString TovkDBGrid::getAutoFilterString()
{
    if (!checkOk("getAutoFilterString") || !isAutoFilterOn())
        return QString();
    TMemIniFile ini;
    ini.WriteInteger(AUTO_FILTER_SECTION, QStringLiteral("Version"), AUTO_FILTER_VERSION);
    ini.WriteBool(AUTO_FILTER_SECTION, QStringLiteral("FilterActive"), isAutoFilterActive());
    ini.WriteString(AUTO_FILTER_SECTION, QStringLiteral("Filter"), autoFilterCriteriaText(*this));
    QStringList lines;
    ini.GetStrings(lines);
    return lines.join(CRLF);
}

void TovkDBGrid::readAutoFilter(const QString &_sIniString)
{
    if (_sIniString.trimmed().isEmpty())
        return;
    const TMemoryIniParser ini(_sIniString);
    if (!ini.SectionExists(AUTO_FILTER_SECTION))
        return;
    // The option comes first, because setAutoFilterActive filters the rows only while all records
    // are loaded.
    SetovkGridOptions(fovkGridOptions | ovkLoadAllRecords);
    setAutoFilterOn(true);
    // The menu shows the filtering on before the next check of the actions.
    if (QAction *filterBy = gridAction(QStringLiteral("actGrid99FilterBy"))) {
        filterBy->setCheckable(true);
        filterBy->setChecked(true);
    }
    const QString version = ini.ReadString(AUTO_FILTER_SECTION, QStringLiteral("Version"), QString());
    // The version is compared as text, so a missing entry, read as an empty string, is refused
    // just like a foreign number.
    if (version != QString::number(AUTO_FILTER_VERSION)) {
        IntWarning(QStringLiteral("TovkDBGrid.readAutoFilter: ungueltige Version: ") + version, this);
        return;
    }
    const QString criteria = ini.ReadString(AUTO_FILTER_SECTION, QStringLiteral("Filter"), QString());
    if (criteria.trimmed().isEmpty()) {
        IntWarning(QStringLiteral("TovkDBGrid.readAutoFilter: ini-Eintrag Filter ist leer"), this);
    } else if (const std::optional<QMap<int, QStringList>> filters = autoFilterCriteriaOf(*this, criteria)) {
        // Clearing waits until the criteria have been understood: unreadable criteria leave the
        // present filters alone, while readable ones also remove filters from columns they do not
        // mention.
        clearAutoFilter();
        for (auto it = filters->cbegin(); it != filters->cend(); ++it)
            setColumnFilter(it.key(), it.value());
    }
    // This has to be the last step, since clearAutoFilter switches the filtering off and each
    // setColumnFilter switches it on. Only the exact text "1" leaves it active.
    setAutoFilterActive(
        ini.ReadString(AUTO_FILTER_SECTION, QStringLiteral("FilterActive"), QString()) == QStringLiteral("1"));
}
