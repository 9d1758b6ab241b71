// TMatchControl: the fixed pick list, a client data set built from PickFields and PickItems.
#include "lib/selection/MatchControl.h"

#include "lib/data/ovkClientDataSet.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/foundation/qzvTokens.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"
#include "platform/dataset/Field.h"

namespace {

// Builds an in-memory data set from PickFields and the pick items, one row per item with its
// values separated by ";". CheckMatchDataSet rebuilds it only while PickCDSInvalid is set, and the
// methods that change the items set that flag. InitPickList derives the field settings for a
// simple list of keys and display texts.
constexpr int PICK_FIELD_SIZE = 200;

QString firstItem(const QString &list)
{
    return getTokenSemi(list, 1).trimmed();
}

} // namespace

void TMatchControl::CheckMatchDataSet()
{
    if (!PickCDSInvalid)
        return;
    SortModus = mtSort_None;
    if (IsEmptyText(PickFields))
        throw EovkException(QStringLiteral("TMatchControl.CheckMatchDataSet : PickFields darf nicht leer sein"));
    buildPickListDataSet();
    TreeListable = false;
    TreeListActive = false;
    // Cleared last, so an exception during the build leaves the list invalid and the next call
    // tries again.
    PickCDSInvalid = false;
}

void TMatchControl::buildPickListDataSet()
{
    auto dataSet = std::make_unique<TovkClientDataSet>();
    QStringList fields;
    strSplit(&fields, PickFields, QStringLiteral(";"), true, true);
    const QString flagName = multiSelFieldOrDefault();
    // The selection flag gets a column of its own only if PickFields does not already name it;
    // otherwise its value comes from the item.
    const bool withFlag = FMultiSelable && !fields.contains(flagName, Qt::CaseInsensitive);
    if (withFlag)
        dataSet->AddField(TFieldType::ftInteger, flagName, 0);
    for (const QString &name : std::as_const(fields))
        dataSet->AddField(TFieldType::ftWideString, name, PICK_FIELD_SIZE);
    dataSet->CreateDataSet();
    for (const QString &item : std::as_const(FPickItems)) {
        dataSet->Append();
        const QStringList values = item.split(u';');
        // With the fields "A;B" the item "1;x;y" gives A = "1" and B = "x;y", while the item "1"
        // leaves B unassigned.
        for (int i = 0; i < fields.size() && i < values.size(); ++i) {
            // The last field takes the rest of the item: a text may hold ";".
            const bool last = i == fields.size() - 1;
            dataSet->FieldByName(fields.at(i))->setAsString(last ? values.mid(i).join(u';') : values.at(i));
        }
        if (withFlag)
            dataSet->FieldByName(flagName)->setAsInteger(0);
        dataSet->Post();
    }
    dataSet->First();
    if (!FPickListDataSource)
        FPickListDataSource = std::make_unique<TovkDatasource>();
    FPickListDataSource->ovkStandardFieldParams()->setEnabled(false);
    // The source is switched to the new data set before the next line frees the old one, so it is
    // never left on a destroyed object. PickListDataSet does not own its target and changes with
    // each rebuild.
    FPickListDataSource->setDataSet(dataSet.get());
    FPickListDataSet = std::move(dataSet);
    PickListDataSet = FPickListDataSet.get();
}

int TMatchControl::InitPickList(const QString &PickItemsText, const QString &_Title, const QString &KeyField,
    const QString &DisplayField, bool _AcceptNoMatch, bool ShowKeyColumn)
{
    const QString display = IsEmptyText(DisplayField) ? KeyField : DisplayField;
    ResultFields = KeyField;
    RefKeyField = firstItem(KeyField);
    SearchField = firstItem(display);
    // Key "ID" and display "NAME" give the item layout "ID;NAME", while the key column, if shown,
    // stands last: "NAME;ID". If both are equal, one column serves as both and ShowKeyColumn has
    // no effect.
    if (KeyField.compare(display, Qt::CaseInsensitive) != 0) {
        PickFields = KeyField + u';' + display;
        if (ShowKeyColumn) {
            FieldList = display + u';' + KeyField;
            ColumnLabelList = strCapitalize(display) + u';' + strCapitalize(KeyField);
        } else {
            FieldList = display;
            ColumnLabelList = display;
        }
    } else {
        PickFields = KeyField;
        FieldList = KeyField;
        ColumnLabelList = KeyField;
    }
    DisplayFields = display;
    SetPickItemText(PickItemsText);
    Title = _Title;
    AcceptNoMatch = _AcceptNoMatch;
    return 1;
}

void TMatchControl::AddPickItem(const QString &_Item)
{
    // Appends directly without going through setPickItems, so it must raise the flag itself.
    FPickItems << _Item;
    PickCDSInvalid = true;
}

void TMatchControl::SetPickItemText(const QString &_ItemText)
{
    setPickItems(_ItemText.isEmpty() ? QStringList() : strTextToLines(_ItemText));
}

void TMatchControl::ClearItems()
{
    setPickItems({});
}
