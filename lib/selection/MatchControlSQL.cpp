// TMatchControl: the selection SQL of a table or SQL match, and reading its rows.
#include "lib/selection/MatchControl.h"

#include "lib/data/ovkDBConnect.h"

#include "lib/data/GloParams.h"
#include "lib/data/SqlSearchCondition.h"
#include "lib/data/SqlStatementText.h"
#include "lib/foundation/KeyColumns.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/foundation/qzvTokens.h"
#include "lib/runlog/ConnectionRoutines.h"
#include "lib/selection/MatchControl_p.h"
#include "lib/selection/MatchDialogHook.h"
#include "lib/source/AccessConditions.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/LineBreak.h"
#include "platform/core/SqlQuote.h"
#include "platform/core/SystemCase.h"
#include "platform/dataset/DataSet.h"

namespace {

// Column name shared by PrepareSQLString, which selects DELETED under it, and
// isInaktivFilterActive, which looks for it in the open rows.
const QString AKTIV_INAKTIV = QStringLiteral("Match_Aktiv_Inaktiv");
const QStringList TREE_FIELDS = { QStringLiteral("TV_POS"), QStringLiteral("AUSWAHL"), QStringLiteral("TV_IMG") };

bool isWordOf(const QString &word, const QString &text)
{
    return strPosWord(word, text) > 0;
}

QString bracketed(const QString &condition)
{
    // Keeps an OR inside one condition from mixing with its neighbours: A = 1 OR B = 2 enters the
    // WHERE part as (A = 1 OR B = 2).
    return u'(' + condition + u')';
}

} // namespace

QString TMatchControl::multiSelFieldOrDefault() const
{
    // Statement building, preselection and result reading all take the name from here, so they
    // agree on the column.
    return IsEmptyText(MultiSelFieldName) ? QStringLiteral("Multi_Sel_KZ") : MultiSelFieldName.trimmed();
}

bool TMatchControl::tableHasFields(const QString &Fields) const
{
    // Takes the first word of the first entry: "KUNDE K;ORT" is looked up as KUNDE. A result of 0
    // from table_fields_exist counts as found; without a table name the answer is false.
    const QString table = getTokenSemi(RefTableName.trimmed(), 1).section(u' ', 0, 0);
    return !IsEmptyText(table) && table_fields_exist(FConnection, table, Fields) == 0;
}

bool TMatchControl::isTableMatch() const
{
    // The table name alone describes the match only when neither a data source nor an SQL
    // statement is given.
    return !IsEmptyText(RefTableName) && !MatchDataSource() && IsEmptyText(RefSQL.join(QString()));
}

bool TMatchControl::isVIPSearch()
{
    if (!VIPSearch || IsDropDown)
        return false;
    // For an SQL statement the text "kat.VIP", in any case, stands for the column; only a table
    // match is looked up in the database.
    const bool hasVip = (isTableMatch() && tableHasFields(QStringLiteral("VIP")))
        || RefSQL.join(CRLF).contains(QLatin1String("kat.VIP"), Qt::CaseInsensitive);
    const QString search = Suchbegriff.trimmed();
    // Applies only while nothing specific is asked for: "*" with InitValues "-1" qualifies, while
    // "Mei" or InitValues "42" does not.
    return hasVip && (search.isEmpty() || isLoneWildcard(search))
        && (IsEmptyText(InitValues) || InitValues.trimmed() == QLatin1String("-1"));
}

bool TMatchControl::isInaktivFilterActive() const
{
    // The column is looked up in the open rows, so this is false until a selection has been
    // opened.
    return InaktivFilterEnabled && FDialogDataSource && FDialogDataSource->IsActive()
        && FDialogDataSource->FindField(AKTIV_INAKTIV);
}

void TMatchControl::CalcActAlias()
{
    // An alias set by the caller wins and is used as written. Next comes the one read from the SQL
    // statement, in upper case, and last one derived from the table name and RefSKZ.
    QString alias = RefTableAlias.trimmed();
    const QString refSql = RefSQL.join(CRLF);
    if (alias.isEmpty() && !IsEmptyText(refSql)) {
        sql_table_alias(refSql, 1, false, alias);
        alias = strUpperSys(alias);
    } else if (alias.isEmpty()) {
        QString table = RefTableName.trimmed();
        if (table.contains(u' ')) {
            IntWarning(QStringLiteral("Matchen : Angabe des Alias im RefTableName nicht zulaessig !"), this);
            table = table.section(u' ', 0, 0);
        }
        alias = TableAliasName(table, RefSKZ == -1 ? QString() : QString::number(RefSKZ));
    }
    if (alias.isEmpty())
        IntWarning(QStringLiteral("TMatchControl.CalcActAlias : Alias konnte nicht ermittelt werden"), this);
    FActTableAlias = alias;
    // The prefix carries its dot: alias K gives "K.", and "K.DELETED" in a condition. An empty
    // alias gives an empty prefix, so the column stands unqualified.
    FFullAlias = alias.isEmpty() ? QString() : alias + u'.';
    FFilterAlias = alias;
}

// Tree columns of a tree selection: each that FieldList lacks is appended (from an SQL statement only when its
// select list has it); a multi-select field named like one of them gives -14.
int TMatchControl::checkTreeFields(bool InSelectList, const QString &SelectList)
{
    if (!TreeListActive)
        return 0;
    for (const QString &name : TREE_FIELDS) {
        // Left out here, AUSWAHL is absent from the rows unless another list names it, and
        // judgeRecordCount then does not hold back a single row because of it.
        if (name == QLatin1String("AUSWAHL") && AllSelectable)
            continue;
        if (isWordOf(name, FieldList) || (InSelectList && !sql_select_has(SelectList, name)))
            continue;
        // Changes the FieldList member itself. On the next Refresh the names are found there and
        // are not added twice.
        FieldList += (IsEmptyText(FieldList) ? QString() : QStringLiteral(";")) + name;
    }
    if (FMultiSelable && TREE_FIELDS.contains(multiSelFieldOrDefault(), Qt::CaseInsensitive))
        return configError(
            -14, QStringLiteral("Match : ungueltiger MultiSelFieldName, verboten sind TV_POS, AUSWAHL, TV_IMG"));
    return 0;
}

// Builds FSQLBase and FSQLWhere separately; SelectionStatement joins them. Both are cleared first
// because Refresh may run several times on one control and the conditions are appended.
int TMatchControl::PrepareSQLString()
{
    FSQLBase.clear();
    FSQLWhere.clear();
    if (IsEmptyText(RefTableName))
        return configError(-6, QStringLiteral("Match : RefTablename empty"));
    // Must precede the conditions below, which use FFullAlias and FFilterAlias.
    CalcActAlias();
    if (IsEmptyText(FieldList))
        IntWarning(QStringLiteral("Match : FieldList ist leer !"), this);
    const bool hasDeleted = tableHasFields(QStringLiteral("DELETED"));
    const bool deletedCondition
        = FStandardFieldParams.Enabled() && FStandardFieldParams.HasFieldDeleted() && hasDeleted;
    // A row with DELETED = -1 fails "> -1" but passes "> -2", so with InaktivFilterEnabled such
    // rows are selected as well.
    const QString deletedText = InaktivFilterEnabled ? QStringLiteral("DELETED > -2") : QStringLiteral("DELETED > -1");
    const QString refSql = RefSQL.join(CRLF);
    if (!IsEmptyText(refSql)) {
        FSQLBase = refSql;
        if (FMultiSelable && !isWordOf(multiSelFieldOrDefault(), FSQLBase))
            return configError(-12, QStringLiteral("Match : MultiSelFieldName nicht im SQL-Statement"));
        if (const int r = checkTreeFields(true, FSQLBase))
            return r;
        // A given statement decides for itself where the condition goes. The text is put in
        // without an alias prefix and does not pass through FSQLWhere.
        if (deletedCondition)
            FSQLBase.replace(QStringLiteral("::MC_DELETED_FILTER::"), deletedText, Qt::CaseInsensitive);
    } else {
        // Has to run before the select list is built, because it may extend FieldList.
        if (const int r = checkTreeFields(false, QString()))
            return r;
        QString statement = QStringLiteral("SELECT ") + QString(FieldList).replace(u';', u',') + u' ' + CRLF;
        // Adds a column only if its name is not yet in the statement: FieldList "ID;NAME" with
        // ResultFields "ID;ORT" adds just ORT.
        const auto add = [&statement](const QString &name) {
            if (!IsEmptyText(name) && !isWordOf(name.trimmed(), statement))
                statement += CRLF + u',' + name.trimmed();
        };
        for (const QString &field : matchListItems(ResultFields))
            add(field);
        for (const QString &field : matchListItems(DisplayFields))
            add(field);
        if (FMultiSelable)
            add(multiSelFieldOrDefault());
        // The key column, and for a tree the parent column, must be in the rows even when no list
        // names them.
        add(RefKeyField);
        if (TreeListable)
            add(ParentField);
        if (isVIPSearch())
            add(QStringLiteral("VIP"));
        if (SortModus == mtSort_SortField)
            add(SortFieldName);
        if (InaktivFilterEnabled && hasDeleted && !isWordOf(AKTIV_INAKTIV, statement))
            statement += CRLF + u',' + FFullAlias + QStringLiteral("DELETED as ") + AKTIV_INAKTIV;
        const QString table = RefTableName.trimmed().section(u' ', 0, 0);
        FSQLBase = statement + CRLF + QStringLiteral("FROM ") + table + u' ' + FActTableAlias + CRLF;
        if (deletedCondition)
            FSQLWhere = AddWhereCond(FSQLWhere, bracketed(FFullAlias + deletedText), false);
        // -1 stands for no restriction; with RefSKZ 12 and alias K the condition is (K.SKZ = 12).
        if (RefSKZ != -1)
            FSQLWhere = AddWhereCond(
                FSQLWhere, bracketed(FFullAlias + QStringLiteral("SKZ = ") + QString::number(RefSKZ)), false);
    }
    // Comes last because getZBFilter and the search condition read the finished FSQLBase.
    collectConditions();
    return 0;
}

// The conditions both kinds of statement share, the search condition last.
void TMatchControl::collectConditions()
{
    const auto add = [this](const QString &condition) {
        if (!IsEmptyText(condition))
            FSQLWhere = AddWhereCond(FSQLWhere, condition, false);
    };
    // VIPFilterActive stays true during the second try in prepareSqlMatch; it is isVIPSearch,
    // false by then, that drops the condition.
    if (VIPFilterActive && isVIPSearch())
        add(bracketed(FFullAlias + QStringLiteral("VIP = 1")));
    if (!IsEmptyText(Filter))
        add(bracketed(Filter));
    if (!IsEmptyText(sMatchDefFilter))
        add(bracketed(sMatchDefFilter));
    FHasBeschreibung = tableHasFields(QStringLiteral("BESCHREIBUNG"));
    FHasAnwBeschreibung = tableHasFields(QStringLiteral("BESCHREIBUNG_ANW"));
    if (SetFilterFB)
        add(getFBDataFilter(FFilterAlias));
    if (SetFilterZB)
        add(getZBFilter(FSQLBase, FFilterAlias));
    if (SetFilterMD) {
        // The client key enters the text only as a checked number; anything else finds no row.
        const QString mandant = gloText(QStringLiteral("GloMandantSID")).trimmed();
        add(sqlIsNumber(mandant) ? bracketed(FFullAlias + QStringLiteral("MANDANT = ") + mandant)
                                 : QStringLiteral("(1=2)"));
    }
    if (!IsEmptyText(sSQL_DlgFilter))
        add(bracketed(sSQL_DlgFilter));
    // A drop-down lists the rows without regard to the search text; the other filters still apply.
    if (!IsDropDown)
        add(searchCondition());
}

QString TMatchControl::searchCondition() const
{
    QString condition;
    if (IsNumericSearch()) {
        sql_search_condition(FSQLBase, NumSearchFieldName, Suchbegriff, FFilterAlias, true, true, true, condition);
        return condition;
    }
    // Also protects the test below: for an empty text, size - 1 and a failed indexOf would both be
    // -1 and seem to match.
    if (IsEmptyText(Suchbegriff))
        return QString();
    const qsizetype lt = Suchbegriff.indexOf(u'<');
    const bool hasSuchb = tableHasFields(QStringLiteral("SUCHB"));
    // A < at either end limits the search to SUCHB: "<Mei" (position 0) and "Mei<" (position 3 of
    // size 4) both search SUCHB for "Mei". In "A<B" the sign stays part of the text and the normal
    // fields are searched.
    if ((lt == 0 || lt == Suchbegriff.size() - 1) && hasSuchb) {
        sql_search_condition(FSQLBase, QStringLiteral("SUCHB"), QString(Suchbegriff).remove(lt, 1), FFilterAlias, true,
            true, true, condition);
        return condition;
    }
    QString fields = SearchField;
    // SearchField "NAME" becomes "NAME;SUCHB" for a table that has the column.
    if (hasSuchb && !isWordOf(QStringLiteral("SUCHB"), fields))
        fields += QStringLiteral(";SUCHB");
    sql_search_condition(FSQLBase, fields, Suchbegriff, FFilterAlias, true, true, true, condition);
    return condition;
}

QString TMatchControl::SelectionStatement() const
{
    if (IsEmptyText(FSQLWhere))
        return FSQLBase;
    QString statement;
    sql_add_where(FSQLBase, FSQLWhere, false, statement);
    return statement;
}

// Builds the statement anew from the current settings and reads the rows, so changed filters take
// effect here. Returns 0, a configuration code from PrepareSQLString, or -15 after showing the
// database error.
int TMatchControl::Refresh()
{
    if (const int r = PrepareSQLString())
        return r;
    const QString statement = SelectionStatement();
    if (!FDialogDataSource) {
        // A refresh before any match run: the shared dialog's data source takes the rows.
        FDialogDataSource = InitMatchDataSource(*this);
        connectDialogDataSource();
    }
    if (UseClientDataset) {
        const int code
            = data_request(FConnection, FDialogDataSource, statement, QStringLiteral("Match"), RefSQLParams, true);
        if (code == 0)
            return 0;
        ShowError(
            QStringLiteral("Fehler beim Ausführen der Match-SQL-Anweisung ! data_request : ") + QString::number(code));
        return -15;
    }
    try {
        FDialogDataSource->setSQL(statement);
        if (!IsEmptyText(RefSQLParams)) {
            // Values that contain semicolons can be passed by separating them with character 2;
            // once it occurs, semicolons no longer split. "5;Bonn" sets parameter 0 to "5" and
            // parameter 1 to "Bonn".
            const QString separator = RefSQLParams.contains(QChar(2)) ? QString(QChar(2)) : QStringLiteral(";");
            const QStringList values = RefSQLParams.split(separator);
            for (int i = 0; i < values.size(); ++i)
                FDialogDataSource->setParam(i, values.at(i));
        }
        // The parameters belong to the statement just set, so they are filled between setSQL and
        // open. An exception from any of the three steps ends in the same -15.
        FDialogDataSource->open();
    } catch (const Exception &E) {
        ShowError(QStringLiteral("Fehler beim Ausführen der Match-SQL-Anweisung \r\n") + E.message());
        return -15;
    }
    return 0;
}
