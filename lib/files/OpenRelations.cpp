/*
 * Repairs a row whose save was refused because a parent record is missing, by pointing the
 * reference to the placeholder and saving again. The error travels through global parameters: a
 * refused save leaves its code and text there, OpenRelationColumn turns them into a column name,
 * and RepairOpenRelations repeats this after each save of its own. It therefore has to be called
 * directly after the refused save, while these parameters still describe it and the data source
 * still stands on the refused row.
 */
#include "lib/files/OpenRelations.h"

#include "lib/data/GloParams.h"
#include "lib/data/SqlStatementText.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTokens.h"
#include "lib/source/ApplyUpdates.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/LineBreak.h"
#include "platform/dataset/DataSet.h"

#include <QStringList>

#include <memory>

// Each line needs exactly five items, or the lookup passes over it; the extra blanks only align
// the columns. The dot belongs to the constraint's name: A010801_A03050301.A010801_01 is one name,
// and its column is A010801_01_SID, which cannot be read from the name because the ending is cut
// off.
const QString OpenRelationConstraints = QStringList {
    QStringLiteral("A010501_A010502.A010501_02_S_1   VIS_A010501   SID VIS_A010502     A010501_02_SID1"),
    QStringLiteral("A010501_A01050201.A010501_02_S   VIS_A010501   SID VIS_A01050201   A010501_02_SID"),
    QStringLiteral("A010801_A03050301.A010801_01     VIS_A010801   SID VIS_A03050301   A010801_01_SID"),
    QStringLiteral("A010801_D01080107.A010801_11     VIS_A010801   SID VIS_D01080107   A010801_11_SID"),
    QStringLiteral("A010801_D01080113.A010801_03     VIS_A010801   SID VIS_D01080113   A010801_03_SID"),
    QStringLiteral("A010801_D010807.A010801_06_SI    VIS_A010801   SID VIS_D010807     A010801_06_SID"),
    QStringLiteral("A010802_D0108060110.A010802_SI   VIS_A010802   SID VIS_D0108060110 A010802_SID"),
    QStringLiteral("A01080201_A0108020101.A010802X   VIS_A01080201 SID VIS_A0108020101 A01080201_SID"),
    QStringLiteral("A01080201_D010110.A01080201_SI   VIS_A01080201 SID VIS_D010110     A01080201_SID"),
    QStringLiteral("A01080201_D010310.A01080201      VIS_A01080201 SID VIS_D010310     A01080201_SID"),
    QStringLiteral("A01080201_D01080109.A01080201    VIS_A01080201 SID VIS_D01080109   A01080201_SID"),
    QStringLiteral("A01080201_D01080110.A010802_01   VIS_A01080201 SID VIS_D01080110   A010802_01_SID"),
    QStringLiteral("A01080201_D0108060110.A0108020   VIS_A01080201 SID VIS_D0108060110 A01080201_SID"),
    QStringLiteral("D01080201_D011509.A01080201_SI   VIS_A01080201 SID VIS_D011509     A01080201_SID"),
    QStringLiteral("A010804_A01080201.A010804_01     VIS_A010804   SID VIS_A01080201   A010804_01_SID"),
    QStringLiteral("A011303_D01080106.A011303_01     VIS_A011303   SID VIS_D01080106   A011303_01_SID"),
    QStringLiteral("A011303_D01080106.A011303_30     VIS_A011303   SID VIS_D01080106   A011303_30_SID"),
    QStringLiteral("A011303_D01080114.A011303_01     VIS_A011303   SID VIS_D01080114   A011303_01_SID"),
    QStringLiteral("A011303_D01080301.A011303_00     VIS_A011303   SID VIS_D01080301   A011303_01_SID0"),
    QStringLiteral("A011303_D01080301.A011303_01     VIS_A011303   SID VIS_D01080301   A011303_01_SID"),
    QStringLiteral("A011303_D01080801.A011303_12_S   VIS_A011303   SID VIS_D01080801   A011303_12_SID"),
    QStringLiteral("A011303_D011801.A011303_01       VIS_A011303   SID VIS_D011801     A011303_01_SID0"),
    QStringLiteral("A011303_D03050401.A011303_12_S   VIS_A011303   SID VIS_D03050401   A011303_12_SID"),
    QStringLiteral("A030501_A03050601.A030501_15     VIS_A030501   SID VIS_A03050601   A030501_15_SID"),
    QStringLiteral("A030501_A03050688.A030501_22     VIS_A030501   SID VIS_A03050688   A030501_22_SID"),
    QStringLiteral("A030501_A03050688.A030501_231    VIS_A030501   SID VIS_A03050688   A030501_23_SID1"),
    QStringLiteral("A030501_A03050688.A030501_232    VIS_A030501   SID VIS_A03050688   A030501_23_SID2"),
    QStringLiteral("A030501_D01080102.A030501_04     VIS_A030501   SID VIS_D01080102   A030501_04_SID"),
    QStringLiteral("A030501_D01080801.A030501_06_S   VIS_A030501   SID VIS_D01080801   A030501_06_SID"),
    QStringLiteral("A030501_D01080801.A030501_07_S   VIS_A030501   SID VIS_D01080801   A030501_07_SID"),
    QStringLiteral("A030501_D03050101.A030501_15     VIS_A030501   SID VIS_D03050101   A030501_15_SID"),
    QStringLiteral("A030501_D03050201.A030501_05_S   VIS_A030501   SID VIS_D03050201   A030501_05_SID"),
    QStringLiteral("A030501_D03050201.A030501_14     VIS_A030501   SID VIS_D03050201   A030501_14_SID"),
    QStringLiteral("A030501_D03050201.A030501_15     VIS_A030501   SID VIS_D03050201   A030501_15_SID"),
    QStringLiteral("A030503_A03050301.A030503_01     VIS_A030503   SID VIS_A03050301   A030503_01_SID"),
    QStringLiteral("A030503_A03050301.A030503_02     VIS_A030503   SID VIS_A03050301   A030503_02_SID"),
    QStringLiteral("A030506_D03050201.A030506_02     VIS_A030506   SID VIS_D03050201   A030506_02_SID"),
    QStringLiteral("D010801_D0108060110.D010801      VIS_D010801   ID  VIS_D0108060110 D010801_ID0"),
    QStringLiteral("D01080601_D0108060110.D0108060   VIS_D01080601 ID  VIS_D0108060110 D01080601_ID"),
}.join(CRLF);

namespace {

// Oracle's "integrity constraint (...) violated - parent key not found".
constexpr int MissingParentKey = 2291;
// Kept as text because it is compared with a field's AsString and written back with setAsString.
const QString Placeholder = QStringLiteral("-2");

// The fifth blank-separated item of the line whose first item is Constraint; empty when there is none.
QString constraintColumn(const QString &constraint)
{
    for (const QString &line : OpenRelationConstraints.split(CRLF)) {
        // SkipEmptyParts makes a run of padding blanks count as one separator; otherwise the
        // padding would add empty items and no padded line would have five. The name must match in
        // full and in case.
        const QStringList items = line.split(u' ', Qt::SkipEmptyParts);
        if (items.size() == 5 && items.first() == constraint)
            return items.at(4);
    }
    return QString();
}

QString textBetween(const QString &text, QChar open, QChar close)
{
    const int start = text.indexOf(open);
    if (start < 0)
        return QString();
    // The search starts behind the opening character, so a closing one further left is not taken.
    // For "a (X.Y) b" start is 2 and end is 6, which gives the three characters X.Y; when either
    // character is missing the result is empty.
    const int end = text.indexOf(close, start + 1);
    return end < 0 ? QString() : text.mid(start + 1, end - start - 1);
}

// The first of the key columns that the row has, else its first field.
QString rowKeyText(TDataSet *dataSet)
{
    // The key serves only to name the row in the message, so a row without fields may give an
    // empty text.
    for (const char *name : { "id", "sid" }) {
        if (TField *key = dataSet->FindField(QLatin1String(name)))
            return key->AsString();
    }
    return dataSet->FieldCount() > 0 ? dataSet->Fields(0)->AsString() : QString();
}

// The row saved through a throw-away data source on the same connection: the row as the last request reads it,
// or a new one; true when nothing was refused.
bool saveThroughSecondSource(TovkDatasource *dataSource)
{
    std::unique_ptr<TovkDatasource> second
        = newThrowAwayDataSource(dataSource->getConnection(), QStringLiteral("p0"), true);
    // Repeats the original's last request with its last parameters. If that finds no row, an
    // appended one takes its place, so that a changed row and a new row go through the same copy
    // and save below.
    if (!data_request_found_params(second.get(), dataSource->LastSQL(), QStringLiteral("Offene Relation bereinigen"),
            dataSource->InternLastParam(), true))
        second->DataSet()->Append();
    // The values come from the original's current row, which already carries the placeholder in
    // the repaired column.
    dataSource->CopyRecord(second->DataSet(), false);
    apply_updates_ds(second->getConnection(), second.get(), true);
    // The result is read from the global count of refusals. If the save was refused again, the
    // code and text left beside it are what the next call of OpenRelationColumn works on.
    return gloInt(QStringLiteral("GloReconcileNum")) == 0;
}

} // namespace

QString ExtractConstraintName(const QString &Text, bool bParens)
{
    // Oracle writes the constraint in parentheses: "integrity constraint (OWNER.A_B.C_SID)
    // violated" gives OWNER.A_B.C_SID, with the owner still in front.
    if (bParens)
        return textBetween(Text, u'(', u')');
    return getToken(Text, QStringLiteral("'"), 2);
}

QString RelationColumn(const QString &ConstraintName)
{
    QString name = ConstraintName;
    // The first dotted part is taken for the owner without a check, so a dotted constraint name
    // has to come with its owner. OWNER.A_B.C_SID becomes A_B.C_SID here; as the table does not
    // list it, the part after the last dot, C_SID, is the column.
    if (name.contains(u'.'))
        name = getTokenRest(name, QStringLiteral("."), 2);
    const QString column = constraintColumn(name);
    return column.isEmpty() ? getLastToken(name, QStringLiteral(".")) : column;
}

QString OpenRelationColumn()
{
    // The empty result for other errors is also what ends the loop in RepairOpenRelations.
    if (gloInt(QStringLiteral("GloReconcileCode")) != MissingParentKey)
        return QString();
    return RelationColumn(ExtractConstraintName(gloText(QStringLiteral("GloReconcileText")), true));
}

int RepairOpenRelations(TovkDatasource *DataSource, QString &Message)
{
    QString table;
    // The table name is used for the messages only.
    sql_table_name(DataSource->LastSQL(), 1, false, table);
    TDataSet *dataSet = DataSource->DataSet();
    // One pass repairs one column, because an error names a single constraint. If a row lacks two
    // parents, say for A030501_04_SID and A030501_06_SID, the first pass sets one, its save is
    // refused with the other's name, and the second pass sets that one and returns 1.
    for (QString column = OpenRelationColumn(); !column.isEmpty(); column = OpenRelationColumn()) {
        TField *field = dataSet->FindField(column);
        // The named column may be absent from the row, and then there is nothing to set; Message
        // gets no line for it.
        if (!field)
            return 0;
        // Key and value are read before the edit, so that the message shows the reference as it
        // was.
        const QString key = rowKeyText(dataSet);
        const QString value = field->AsString();
        // A refusal of the placeholder itself means that its parent record is missing, so another
        // pass could not help. This test also keeps the loop from going round on a column that was
        // already set.
        if (value == Placeholder) {
            const QString text
                = QStringLiteral("Fehler beim Speichern eines Datensatzes: Satz für Offene Relationen (-2) "
                                 "wurde nicht gefunden:")
                + CRLF + QStringLiteral("Offene Relation ") + table + u'.' + column + u'=' + value + CRLF + CRLF
                + gloText(QStringLiteral("GloReconcileText"));
            Message += text;
            ShowError(text);
            return 0;
        }
        // The line is appended before the save, so Message keeps what was there and also lists
        // replacements whose save is then refused.
        Message += QStringLiteral("Offene Relation ") + table + u'.' + column + u'=' + value
            + QStringLiteral(" wird durch ") + Placeholder + QStringLiteral(" ersetzt (") + key + u')' + CRLF;
        // A dataset takes field values only while it is being edited. No Post follows here, since
        // the second source does the saving.
        dataSet->Edit();
        field->setAsString(Placeholder);
        if (saveThroughSecondSource(DataSource))
            return 1;
    }
    // Reached when the last refusal had another cause than a missing parent, or named no column.
    return 0;
}
