// The data source's filter stack: the items, the data-set filter expression, the system and SQL filters of a
// statement and the ini form of the list.
#include "lib/source/ovkDatasource.h"

#include "lib/data/GloParams.h"
#include "lib/data/SqlStatementText.h"
#include "lib/data/Sqlparams.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/source/AccessConditions.h"
#include "lib/source/TableColumns.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"
#include "platform/core/SqlClauses.h"
#include "platform/core/SqlQuote.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ini/ovkIniFile.h"

#include <QRegularExpression>

namespace {

// These two names and the numbered item sections are the layout of the stored list: the Global
// section holds ItemCount, and each item has a section of its own. writeFilterToIni and
// readFilterFromIni both depend on them, so a renamed key makes stored lists unreadable.
const QString globalSection = QStringLiteral("Global");
const QString itemCountKey = QStringLiteral("ItemCount");
// CR and LF of a filter text are stored as this character, so that the text stays one ini line.
const QChar lineBreakMark(2);

// Sections are numbered from zero: a list of three items fills Item_0, Item_1 and Item_2.
QString itemSection(int Index)
{
    return QStringLiteral("Item_") + QString::number(Index);
}

// Text without every "Qualifier." that stands as a whole identifier outside literals and quoted names, so that a
// value such as 'Fa. Meier', a column XS.ID or a number such as 1.5 keeps its full stop.
QString withoutQualifier(const QString &Text, const QString &Qualifier)
{
    // The spans are collected first and cut afterwards, because the scanner's positions refer to
    // the unchanged text.
    QList<SqlSpan> found;
    SqlCodeScan scan(Text);
    while (scan.next()) {
        // A word that begins with a digit is a number, no name.
        if (!scan.isWord() || Text.at(scan.start()).isDigit()
            || scan.text().compare(Qualifier, Qt::CaseInsensitive) != 0)
            continue;
        // The full stop has to follow the word directly; a qualifier with a blank before the full
        // stop stays in the text.
        const qsizetype dot = scan.end();
        if (dot < Text.size() && Text.at(dot) == u'.')
            found.append({ scan.start(), dot + 1 });
    }
    QString result = Text;
    // Cutting from the back keeps the earlier positions valid. With the qualifier T, "T.A = T.B"
    // yields spans starting at 0 and 6; the one at 6 goes first, then the one at 0, which leaves
    // "A = B".
    for (qsizetype i = found.size() - 1; i >= 0; --i)
        result.remove(found.at(i).start, found.at(i).length());
    return result;
}

// The table of the statement's first from-item.
QString firstTable(const QString &SQL)
{
    QString table;
    sql_table_name(SQL, 1, false, table);
    return table;
}

// Every text gets the separator behind it and the surplus at the end is cut off again: "A=1" and
// "B=2" with " AND " become "A=1 AND B=2 AND " and then "A=1 AND B=2".
QString joinedWithSeparator(const QStringList &Texts, const QString &Separator)
{
    QString result;
    for (const QString &text : Texts)
        result += text + Separator;
    // An empty separator must not enter the loop: every string ends with the empty string and
    // cutting zero characters would go on for ever.
    while (!Separator.isEmpty() && result.endsWith(Separator))
        result.chop(Separator.size());
    return result.trimmed();
}

// CR and LF each become one mark, so a CRLF is stored as two marks in a row; filterTextFromStore
// recognises the line break by that pair.
QString storedFilterText(const QString &Text)
{
    QString stored = Text;
    stored.replace(u'\r', lineBreakMark).replace(u'\n', lineBreakMark);
    return stored;
}

QString filterTextFromStore(const QString &Stored)
{
    QString text = Stored;
    // Pairs have to be replaced before single marks, or a CRLF would come back as two CRs. A mark
    // standing alone becomes CR, whichever of the two characters it was stored for.
    text.replace(QString(2, lineBreakMark), CRLF).replace(lineBreakMark, u'\r');
    return text;
}

} // namespace

// Adds one item to the list and, if asked, applies the list to the data set and tells the
// listener. A blank text or one already in the list is no error and also returns 0; -1 stands for
// an exception that was shown to the user.
int TovkDatasource::AddFilter(const QString &sFilterstring, bool bDoFilterSync, const QString &sBezeichnung,
    bool bIsSQLFilter, TFilterOrigin FilterOrigin, const QString &sSuchText, const QString &sFieldName,
    const QStringList *slSuchFelder, const QStringList *slSuchTexte, const QString &sID, int iGroupNr,
    const QString &sMenuTitle, const QString &sMenuHint, bool /*bKeepFilterString*/)
{
    if (sFilterstring.trimmed().isEmpty())
        return 0;
    try {
        const int index = FilterList.IndexOf(sFilterstring);
        // An equal text blocks the new item if it is on the top level, even when it is inactive,
        // and it is not switched on by this call. One that setFilter has pushed down (Stack above
        // 0) does not block, so the same text can be set again above it.
        if (index >= 0 && FilterList.getFilterItem(index)->Stack <= 0)
            return 0;
        auto *item = new TovkFilterItem;
        item->Filterstring = sFilterstring;
        item->IsSQLFilter = bIsSQLFilter;
        item->FilterOrigin = FilterOrigin;
        // The two lists win over the single field and text. A single pair is stored as lists with
        // one entry each, so that later code such as writeFilterToIni has one form to deal with.
        if (slSuchFelder && slSuchTexte) {
            item->slSuchFelder = *slSuchFelder;
            item->slSuchTexte = *slSuchTexte;
        } else if (!sFieldName.trimmed().isEmpty() && !sSuchText.trimmed().isEmpty()) {
            item->slSuchFelder << sFieldName;
            item->slSuchTexte << sSuchText;
        }
        item->ID = sID;
        item->GroupNr = iGroupNr;
        item->Bezeichnung = sBezeichnung;
        item->MenuTitle = sMenuTitle;
        item->MenuHint = sMenuHint;
        item->Active = true;
        // The filter text is also the key in the list: DelFilter and setFilterActive find the item
        // by exactly this text.
        FilterList.AddObject(sFilterstring, item);
        // An SQL filter belongs to the statement, not to the data set's filter expression. The
        // flag records that the statement no longer matches the list, until PrepareInternSQL
        // builds it again.
        if (bIsSQLFilter)
            bSQLFilterDirty = true;
        // Callers that still have work to do pass false: setFilter changes the master source
        // first, and addSystemFilters runs while a statement is being built.
        if (bDoFilterSync) {
            FilterSync();
            filterChanged(sFilterstring, dsfltr_Add);
        }
    } catch (const Exception &E) {
        ShowException(E, this, QStringLiteral("TovkDatasource.AddFilter"));
        return -1;
    }
    return 0;
}

// Removes the item with this text, then applies the remaining list and reports the change. A text
// not found gives a warning and -1 if bWarnNotFound is set, otherwise it counts as done.
int TovkDatasource::DelFilter(const QString &sFilterstring, bool bWarnNotFound)
{
    const int index = FilterList.IndexOf(sFilterstring);
    if (index < 0) {
        if (!bWarnNotFound)
            return 0;
        IntWarning(QStringLiteral("TovkDatasource.DelFilter ") + Name() + QStringLiteral(" Filter nicht gefunden : ")
                + sFilterstring,
            this);
        return -1;
    }
    // This has to be read before the item is deleted from the list in the next step.
    if (FilterList.getFilterItem(index)->IsSQLFilter)
        bSQLFilterDirty = true;
    FilterList.Delete(index);
    FilterSync();
    filterChanged(sFilterstring, dsfltr_Del);
    return 0;
}

// Switches an item on or off without removing it, so its place and labels are kept. If the state
// is already the wanted one, there is neither a sync nor an event.
int TovkDatasource::setFilterActive(const QString &sFilterstring, bool bActive)
{
    const int index = FilterList.IndexOf(sFilterstring);
    if (index < 0) {
        IntWarning(QStringLiteral("TovkDatasource.setFilterActive ") + Name()
                + QStringLiteral(" Filter nicht gefunden : ") + sFilterstring,
            this);
        return -1;
    }
    TovkFilterItem *item = FilterList.getFilterItem(index);
    if (item->Active != bActive) {
        item->Active = bActive;
        if (item->IsSQLFilter)
            bSQLFilterDirty = true;
        FilterSync();
        filterChanged(sFilterstring, dsfltr_Active);
    }
    return 0;
}

// Sets a filter that temporarily replaces the data set filters, to be undone by resetFilter. All
// items that are no SQL filters move down one level and the new one goes on top: with A at Stack
// 0, setFilter(B) gives A 1 and B 0, and resetFilter drops B and brings A back to 0. A blank
// sFilter adds nothing but still pushes the others down.
bool TovkDatasource::setFilter(const QString &sFilter, bool bMasterOFF, bool bKeepFilterString)
{
    dsOldMasterSource = nullptr;
    for (int i = 0; i < FilterList.Count(); ++i)
        if (TovkFilterItem *item = FilterList.getFilterItem(i); !item->IsSQLFilter)
            ++item->Stack;
    AddFilter(sFilter, false, QString(), false, fo_programmed, QString(), QString(), nullptr, nullptr, QString(), 0,
        QString(), QString(), bKeepFilterString);
    // The master source is noted even if it stays connected, because resetFilter assigns the noted
    // one in either case. It is taken off before the sync, so that the new filter works on rows
    // not limited by the master.
    if (auto *cds = qobject_cast<TClientDataSet *>(DataSet())) {
        dsOldMasterSource = cds->MasterSource();
        if (bMasterOFF)
            cds->setMasterSource(nullptr);
    }
    // When the expression is refused, the caller gets false and no event is sent; the items remain
    // on their new levels until resetFilter is called.
    if (FilterSync() != 0)
        return false;
    filterChanged(sFilter, dsfltr_Add);
    return true;
}

// Undoes one setFilter: the top level of the data set filters goes, the others move up by one and
// the noted master source is connected again. SQL filters take no part in the levels.
void TovkDatasource::resetFilter()
{
    deleteFilterItems([](const TovkFilterItem &item) { return !item.IsSQLFilter && item.Stack == 0; });
    for (int i = 0; i < FilterList.Count(); ++i) {
        TovkFilterItem *item = FilterList.getFilterItem(i);
        if (item->IsSQLFilter)
            continue;
        // Items at level 0 have just been removed, so a regular one is at least 1 here. A negative
        // result means that the level was already negative before, and it is set back to 0.
        if (--item->Stack < 0) {
            IntWarning(QStringLiteral("resetFilter : Stack negativ"), this);
            item->Stack = 0;
        }
    }
    if (auto *cds = qobject_cast<TClientDataSet *>(DataSet()))
        cds->setMasterSource(dsOldMasterSource);
    FilterSync();
    filterChanged(QString(), dsfltr_Del);
}

int TovkDatasource::ClearFilter(bool bDoFilterSync)
{
    // The empty set names no origin; which items go is decided by how covers() reads such a set.
    return ClearFilterOfOrigin({}, bDoFilterSync);
}

int TovkDatasource::ClearFilterOfOrigin(TFilterOriginSet FilterTypes, bool bDoFilterSync)
{
    deleteFilterItems([&](const TovkFilterItem &item) { return FilterTypes.covers(item.FilterOrigin); });
    if (bDoFilterSync) {
        FilterSync();
        filterChanged(QString(), dsfltr_Clear);
    }
    return 0;
}

int TovkDatasource::ClearFilterOfType(bool IsSQLFilter, bool bDoFilterSync)
{
    deleteFilterItems([&](const TovkFilterItem &item) { return item.IsSQLFilter == IsSQLFilter; });
    if (bDoFilterSync) {
        FilterSync();
        filterChanged(QString(), dsfltr_Clear);
    }
    return 0;
}

int TovkDatasource::DelFilterByID(const QString &sID, bool bDoFilterSync)
{
    // Items added without an ID, such as those of setFilter, hold an empty one. An empty sID would
    // match all of them, so it is refused.
    if (IsEmptyID(sID)) {
        IntWarning(QStringLiteral("TovkDatasource.DelFilterByID : leere ID"));
        return -1;
    }
    deleteFilterItems([&](const TovkFilterItem &item) { return item.ID == sID; });
    if (bDoFilterSync) {
        FilterSync();
        filterChanged(QString(), dsfltr_Del);
    }
    return 0;
}

// Shared by the removals that work by a condition. It changes the list and nothing else; applying
// the result and sending the event is left to the caller, which can then do it once for many
// items.
void TovkDatasource::deleteFilterItems(const std::function<bool(const TovkFilterItem &)> &Drop)
{
    // Counting down keeps the index right: a deletion moves up the items behind it, and those have
    // already been looked at.
    for (int i = FilterList.Count() - 1; i >= 0; --i)
        if (Drop(*FilterList.getFilterItem(i)))
            FilterList.Delete(i);
}

// Does nothing without a listener. Changes that concern several items, such as clearing by origin,
// pass an empty text.
void TovkDatasource::filterChanged(const QString &Filter, TovkFilterAction Action)
{
    if (fovkFilterChangeEvent)
        fovkFilterChangeEvent(this, Filter, Action);
}

// SQL filters and data set filters are both included, as the selection looks at the origin and at
// whether the item is in effect, not at IsSQLFilter.
QString TovkDatasource::getFilterOfOrigin(TFilterOriginSet FilterTypes, const QString &Separator) const
{
    QStringList texts;
    for (int i = 0; i < FilterList.Count(); ++i)
        if (const TovkFilterItem *item = FilterList.getFilterItem(i);
            item->inEffect() && FilterTypes.covers(item->FilterOrigin))
            texts << item->Filterstring;
    return joinedWithSeparator(texts, Separator);
}

// The readable counterpart of getFilterOfOrigin with the same selection. An item without a label
// is shown by its filter text, so that no filter in effect goes unmentioned.
QString TovkDatasource::getFilterBezOfOrigin(TFilterOriginSet FilterTypes, const QString &Separator) const
{
    QStringList texts;
    for (int i = 0; i < FilterList.Count(); ++i)
        if (const TovkFilterItem *item = FilterList.getFilterItem(i);
            item->inEffect() && FilterTypes.covers(item->FilterOrigin))
            texts << (item->Bezeichnung.trimmed().isEmpty() ? item->Filterstring : item->Bezeichnung);
    return joinedWithSeparator(texts, Separator);
}

// Adds the matching items to the caller's list without emptying it first. The entries point to the
// same item objects as the filter list, so changing one there changes the filter. With both flags
// false, pushed down and inactive items are included too.
void TovkDatasource::GetFilterItems(
    TovkStringList *slFilterList, TFilterOriginSet FilterTypes, bool bStack_0, bool bActive_True) const
{
    for (int i = 0; i < FilterList.Count(); ++i) {
        TovkFilterItem *item = FilterList.getFilterItem(i);
        if (!FilterTypes.covers(item->FilterOrigin) || (bStack_0 && item->Stack != 0)
            || (bActive_True && !item->Active))
            continue;
        slFilterList->AddObject(FilterList.Strings(i), item);
    }
}

namespace {
// One set for both methods below, so that UserFiltered and getUserFilter agree on what counts as a
// filter of the user.
const TFilterOriginSet userOrigins { fo_FilterDlg, fo_FilterZeile, fo_GridContext };
}

bool TovkDatasource::UserFiltered() const
{
    for (int i = 0; i < FilterList.Count(); ++i)
        if (const TovkFilterItem *item = FilterList.getFilterItem(i);
            item->inEffect() && userOrigins.contains(item->FilterOrigin))
            return true;
    return false;
}

QString TovkDatasource::getUserFilter() const
{
    return getFilterOfOrigin(userOrigins, QStringLiteral(" AND "));
}

// Builds the condition on DELETED from the two display settings; -1 marks inactive rows and -2
// deleted ones. With neither shown, alias K gives K.DELETED > -1; with inactive rows shown,
// K.DELETED > -2; with deleted rows shown, IN (0, -2), which leaves out -1. If both are shown, the
// text is empty and callers add no condition.
QString TovkDatasource::getDeleteFilter(const QString &sAlias) const
{
    const QString prefix = sAlias.trimmed().isEmpty() ? QString() : sAlias + u'.';
    const TovkStandardFieldParams *params = ovkStandardFieldParams();
    if (!params->ShowInactive() && !params->ShowDeleted())
        return QStringLiteral(" (") + prefix + QStringLiteral("DELETED > -1) ");
    if (!params->ShowDeleted())
        return QStringLiteral(" (") + prefix + QStringLiteral("DELETED > -2) ");
    if (!params->ShowInactive())
        return QStringLiteral(" (") + prefix + QStringLiteral("DELETED IN (0, -2)) ");
    return QString();
}

// Builds the expression for the data set from the items that are no SQL filters. The filter row
// items are alternatives joined by OR, the others must all hold: X=1 with the rows A=1 and B=2
// gives, apart from blanks, X=1 AND ((A=1) OR (B=2)).
QString TovkDatasource::dataSetFilterText() const
{
    QString filter;
    QString rows;
    for (int i = 0; i < FilterList.Count(); ++i) {
        const TovkFilterItem *item = FilterList.getFilterItem(i);
        if (item->IsSQLFilter || !item->inEffect() || item->Filterstring.trimmed().isEmpty())
            continue;
        if (item->FilterOrigin == fo_FilterZeile) {
            if (!rows.isEmpty())
                rows += QStringLiteral(" OR ");
            rows += QStringLiteral(" (") + item->Filterstring + QStringLiteral(") ");
        } else {
            if (!filter.isEmpty())
                filter += QStringLiteral(" AND ");
            filter += u' ' + item->Filterstring;
        }
    }
    if (filter.isEmpty())
        filter = rows;
    else if (!rows.isEmpty())
        filter += QStringLiteral(" AND (") + rows + QStringLiteral(") ");
    // Without a full stop there can be no qualifier, which saves taking the statement apart.
    if (!filter.contains(u'.'))
        return filter;
    // The data set's own column names carry no alias.
    QString alias;
    sql_table_alias(LastSQL(), 1, true, alias);
    if (alias.trimmed().isEmpty())
        return filter;
    filter = withoutQualifier(filter, alias);
    // Filters may also use the part of the alias behind its last underscore. With the alias X_KD,
    // both X_KD.NAME and KD.NAME become NAME. An alias ending in an underscore has no such part,
    // and one without an underscore is simply looked for twice.
    const QString lastPart = alias.mid(alias.lastIndexOf(u'_') + 1);
    return lastPart.trimmed().isEmpty() ? filter : withoutQualifier(filter, lastPart);
}

// Computed anew at each sync, as the display settings may have changed. It stays empty if the data
// set has no DELETED field, which would make the expression invalid; no alias is passed because
// the data set knows bare column names.
void TovkDatasource::refreshFilterDeleted()
{
    FilterDeleted.clear();
    if (IsActive() && ovkStandardFieldParams()->Enabled() && DataSet()->FindField(QStringLiteral("DELETED")))
        FilterDeleted = getDeleteFilter(QString());
}

// Brings the data set's filter in line with the list; the methods that change the list end here.
// On an inactive data source nothing is applied and 0 is returned, while the items stay in the
// list for a later sync. A refused expression gives -1, or the exception itself if
// iRaiseFilterException is above 0.
int TovkDatasource::FilterSync()
{
    if (!IsActive())
        return 0;
    QString filter = dataSetFilterText();
    refreshFilterDeleted();
    if (!FilterDeleted.isEmpty())
        filter += (filter.isEmpty() ? QString() : QStringLiteral(" AND ")) + FilterDeleted;
    TDataSet *dataSet = DataSet();
    if (filter.isEmpty()) {
        // Touched only if a filter is on, so that a sync without any filter leaves the data set
        // alone.
        if (dataSet->Filtered()) {
            dataSet->setFilter(QString());
            dataSet->setFiltered(false);
        }
        return 0;
    }
    try {
        dataSet->setFilterOptions(
            FilterCaseInsensitive ? TFilterOptions(TFilterOption::foCaseInsensitive) : TFilterOptions());
        dataSet->setFilter(filter);
        dataSet->setFiltered(true);
    } catch (const Exception &E) {
        if (iRaiseFilterException > 0)
            throw;
        // This message is what a mistyped filter value leads to, so the user gets a plain hint;
        // other errors are shown in full. The comparison hangs on the wording of the exception
        // text.
        if (E.message().trimmed().compare(QLatin1String("Illegal filter expression"), Qt::CaseInsensitive) == 0)
            ShowInfo(
                QStringLiteral("Es wurde ein ungültiger Filterwert eingegeben. Der Filter kann nicht gesetzt werden."));
        else
            ShowException(E, this, QStringLiteral("TovkDatasource.FilterSync"));
        return -1;
    }
    return 0;
}

// Returns the statement to be sent: the main SQL with the system filters, the SQL filters in
// effect and the parameter values. The main SQL itself is not changed, so it can be prepared again
// after each change of the list.
QString TovkDatasource::PrepareInternSQL(const QString &MainSQLString)
{
    QString sql = MainSQLString;
    const QString table = firstTable(sql);
    QString alias;
    sql_alias_of_table(sql, table, false, alias);
    // Conditions are qualified by the alias or, if the table has none, by the table name: "from
    // KUNDE K" leads to K.ID, "from KUNDE" to KUNDE.ID.
    if (alias.trimmed().isEmpty())
        alias = table;
    // The old system filters go first, since the settings or the statement may have changed since
    // then. Left in place, outdated conditions would stay in force beside the new ones.
    deleteFilterItems([](const TovkFilterItem &item) { return item.FilterOrigin == fo_System; });
    if (ovkStandardFieldParams()->Enabled())
        addSystemFilters(MainSQLString, alias);
    for (int i = 0; i < FilterList.Count(); ++i) {
        const TovkFilterItem *item = FilterList.getFilterItem(i);
        if (item->IsSQLFilter && item->inEffect() && !item->Filterstring.trimmed().isEmpty())
            sql_add_where(sql, item->Filterstring, true, sql);
    }
    // Reset after the system filters are added, because adding an SQL filter sets the flag again.
    bSQLFilterDirty = false;
    // Parameters come last, so that those inside the added filters are replaced as well.
    if (!SQLParams.isEmpty())
        replaceSqlParams(sql, &SQLParams, sql);
    return sql;
}

void TovkDatasource::addSystemFilters(const QString &SQL, const QString &Alias)
{
    const TovkStandardFieldParams *params = ovkStandardFieldParams();
    // No sync is wanted here, as these conditions go into the statement. AddFilter ignores blank
    // texts, so a condition that turns out empty, such as getDeleteFilter with everything shown,
    // needs no check of its own.
    const auto add = [this](const QString &Condition, const QString &Label) {
        AddFilter(Condition, false, Label, true, fo_System);
    };
    // Many tables have no DELETED; the condition goes only where the table has the column, in its schema when the
    // statement names one.
    QString table;
    sql_table_name(SQL, 1, true, table);
    if (params->HasFieldDeleted() && TableHasColumn(getConnection(), table, QStringLiteral("DELETED")))
        add(getDeleteFilter(Alias), QStringLiteral("Filter auf gelöschte Datensätze"));
    if (params->HasFieldSID() && !params->ShowSIDInactive())
        add(u'(' + Alias + QStringLiteral(".SID >= 0)"), QStringLiteral("Filter inaktive SID"));
    if (params->HasFieldID() && !params->ShowIDInactive())
        add(u'(' + Alias + QStringLiteral(".ID <> '-1' )"), QStringLiteral("Filter inaktive ID"));
    // The filter by function rights takes precedence; the fixed FB value is used only when that
    // filter is off.
    if (params->FBFilterActive()) {
        // Without function rights at the data level nothing is shown rather than everything.
        const QString functionAreas = getFBDataFilter(Alias);
        add(functionAreas.isEmpty() ? QStringLiteral("(1=2)") : functionAreas, QStringLiteral("Fachbereichs-Filter"));
    } else if (!params->FB().isEmpty())
        add(getFBCondition(params->FB(), Alias, true, QString(), false), QStringLiteral("Fachbereichs-Filter"));
    if (params->ZBFilterActive())
        add(getZBFilter(SQL), QStringLiteral("Zuständigkeitsbereich-Filter"));
    if (params->MDFilterActive()) {
        // The client key enters the SQL only as a number; any other value shows no rows.
        const QString mandant = gloText(QStringLiteral("GloMandantSID")).trimmed();
        // With the key 7 and the alias K this gives (K.MANDANT = 7 or K.MANDANT = -1), so rows
        // marked -1 are visible under every numeric key.
        add(sqlIsNumber(mandant) ? u'(' + Alias + QStringLiteral(".MANDANT = ") + mandant + QStringLiteral(" or ")
                    + Alias + QStringLiteral(".MANDANT = -1") + u')'
                                 : QStringLiteral("(1=2)"),
            QStringLiteral("Mandantenfilter"));
    }
}

int TovkDatasource::writeFilterToIni(TCustomIniFile &Ini)
{
    // The old count must be read before the new one is written. If five items shrink to three,
    // Item_3 and Item_4 would otherwise remain, and search entries of an earlier item could show
    // up in a reused section.
    const int previous = Ini.ReadInteger(globalSection, itemCountKey, 0);
    for (int i = 0; i < previous; ++i)
        Ini.EraseSection(itemSection(i));
    Ini.WriteInteger(globalSection, itemCountKey, FilterList.Count());
    for (int i = 0; i < FilterList.Count(); ++i) {
        const TovkFilterItem *item = FilterList.getFilterItem(i);
        const QString section = itemSection(i);
        Ini.WriteBool(section, QStringLiteral("IsSQLFilter"), item->IsSQLFilter);
        // The origin is stored by its number, so changing the order of the enumeration changes the
        // meaning of stored lists.
        Ini.WriteInteger(section, QStringLiteral("FilterOrigin"), int(item->FilterOrigin));
        Ini.WriteString(section, QStringLiteral("Filterstring"), storedFilterText(item->Filterstring));
        Ini.WriteInteger(section, QStringLiteral("GroupNr"), item->GroupNr);
        Ini.WriteString(section, QStringLiteral("ID"), item->ID);
        Ini.WriteString(section, QStringLiteral("MenuTitle"), item->MenuTitle);
        Ini.WriteString(section, QStringLiteral("MenuHint"), item->MenuHint);
        Ini.WriteString(section, QStringLiteral("Bezeichnung"), item->Bezeichnung);
        Ini.WriteBool(section, QStringLiteral("Active"), item->Active);
        Ini.WriteInteger(section, QStringLiteral("Stack"), item->Stack);
        // The entries belong together by position. With unequal lengths no pair is written, but
        // the item's other values are already stored and the loop goes on with the next item.
        if (item->slSuchFelder.size() != item->slSuchTexte.size()) {
            IntWarning(QStringLiteral("TovkDatasource.writeFilterToIni: Eintraege in SuchFeld- und Suchtext-Liste "
                                      "inkonsistent: ")
                    + QString::number(item->slSuchFelder.size()) + QStringLiteral(" <> ")
                    + QString::number(item->slSuchTexte.size()),
                this);
            continue;
        }
        for (int j = 0; j < item->slSuchFelder.size(); ++j) {
            Ini.WriteString(section, QStringLiteral("SuchFeld_") + QString::number(j), item->slSuchFelder.at(j));
            Ini.WriteString(section, QStringLiteral("SuchText_") + QString::number(j), item->slSuchTexte.at(j));
        }
    }
    return 0;
}

// Replaces the list by the stored one. A missing section ends the reading with -1, and the items
// read before it stay in the list. The filter is not applied here and no event is sent.
int TovkDatasource::readFilterFromIni(const TCustomIniFile &Ini)
{
    FilterList.Clear();
    const int count = Ini.ReadInteger(globalSection, itemCountKey, 0);
    for (int i = 0; i < count; ++i) {
        const QString section = itemSection(i);
        if (!Ini.SectionExists(section)) {
            IntWarning(QStringLiteral("ovkDatasource.readFilterFromIni : Section existiert nicht : ") + section, this);
            return -1;
        }
        auto *item = new TovkFilterItem;
        item->IsSQLFilter = Ini.ReadBool(section, QStringLiteral("IsSQLFilter"), false);
        item->FilterOrigin = TFilterOrigin(Ini.ReadInteger(section, QStringLiteral("FilterOrigin"), fo_programmed));
        item->Filterstring = filterTextFromStore(Ini.ReadString(section, QStringLiteral("Filterstring"), QString()));
        item->GroupNr = Ini.ReadInteger(section, QStringLiteral("GroupNr"), 0);
        item->ID = Ini.ReadString(section, QStringLiteral("ID"), QString());
        item->MenuTitle = Ini.ReadString(section, QStringLiteral("MenuTitle"), QString());
        item->MenuHint = Ini.ReadString(section, QStringLiteral("MenuHint"), QString());
        item->Bezeichnung = Ini.ReadString(section, QStringLiteral("Bezeichnung"), QString());
        item->Active = Ini.ReadBool(section, QStringLiteral("Active"), true);
        item->Stack = Ini.ReadInteger(section, QStringLiteral("Stack"), 0);
        // The number of search pairs is not stored; reading ends at the first number whose field
        // or text is blank.
        for (int j = 0;; ++j) {
            const QString field = Ini.ReadString(section, QStringLiteral("SuchFeld_") + QString::number(j), QString());
            const QString text = Ini.ReadString(section, QStringLiteral("SuchText_") + QString::number(j), QString());
            if (field.trimmed().isEmpty() || text.trimmed().isEmpty())
                break;
            item->slSuchFelder << field;
            item->slSuchTexte << text;
        }
        // The key has to be the restored text with its line breaks, not the stored form, or a
        // search by filter text would miss the item.
        FilterList.AddObject(item->Filterstring, item);
    }
    return 0;
}

bool TovkDatasource::writeFilterToString(QString &sFilter)
{
    TMemIniFile ini;
    writeFilterToIni(ini);
    QStringList lines;
    ini.GetStrings(lines);
    sFilter = lines.join(CRLF) + CRLF;
    return true;
}

// The counterpart of writeFilterToString; false means that a section announced by ItemCount is
// missing.
bool TovkDatasource::readFilterFromString(const QString &sFilter)
{
    TMemIniFile ini;
    // CRLF stands first in the pattern, so that it counts as one line end and not as two with a
    // blank line between them.
    ini.SetStrings(sFilter.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))));
    return readFilterFromIni(ini) == 0;
}
