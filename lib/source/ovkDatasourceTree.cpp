// Tree rows of a data source: new rows as child, sibling or root, their position and code, the ancestor search
// and the kinds of rows by TV_IMG.
#include "lib/source/ovkDatasource.h"

#include "lib/data/DataSetGuards.h"
#include "lib/foundation/qzvMessages.h"
#include "platform/core/Exception.h"
#include "platform/dataset/DbTypes.h"
#include "platform/dataset/Field.h"

#include <QSet>

namespace {

// Creates tree rows and climbs through them by TV_OWN, which holds the parent's key, or -1 for a
// root. For a new row, newTreePlace reads level, owner, position and codes from the current row
// before appendOvk makes the new row current; then the values are written and posted. The ancestor
// functions share one climb, InternGetTreeAncestorSID, which reports -2 when nothing matches. The
// row kinds rest on TV_IMG, read through tvImgField and written through setTvImg.
const QString newEntryLabel = QStringLiteral("Neuer Eintrag ...");

// Where a new tree row goes, and the codes its own code is made from.
struct TreePlace {
    // The defaults place the first root of an empty tree: level 1, owner -1, position 1. Its
    // hierarchic code becomes 01-1.
    int level = 1;
    QVariant owner = -1;
    int position = 1;
    // The code of the current row (a root: empty); "01" without rows.
    QString code = QStringLiteral("01");
    // The code a hierarchic code starts with: the parent's.
    QString parentCode = QStringLiteral("01");
};

// The code without its last "-" part.
QString withoutLastPart(const QString &Code)
{
    // 01-2-3 becomes 01-2; a code without a dash gives an empty text.
    const qsizetype dash = Code.lastIndexOf(u'-');
    return dash < 0 ? QString() : Code.left(dash);
}

// A hierarchic code numbers the row under its parent: parent 01-2 and position 3 give 01-2-3.
// Otherwise the new row's key is appended to the current row's code, or stands alone if that code
// is empty.
QString newRowCode(const TreePlace &Place, TovkCodeType CodeType, const QString &NewKey)
{
    if (CodeType == tcd_Hierarchisch)
        return Place.parentCode + u'-' + QString::number(Place.position);
    return Place.code.isEmpty() ? NewKey : Place.code + u'-' + NewKey;
}

// Compares as text, so the number 5 and the string 5 match whatever the column's type.
bool sameValue(const TField *Field, const QVariant &Value)
{
    return Field->AsString() == Value.toString();
}

// Level, owner and position of a new row from the data source's current row; the codes from the current row of
// CodeSource when it has the column CODE.
TreePlace newTreePlace(TovkDatasource &Ds, TovkTreeAppendMode AppendMode, TDataSet *CodeSource)
{
    TreePlace place;
    TDataSet *dataSet = Ds.DataSet();
    if (!dataSet->Active() || dataSet->IsEmpty())
        return place;
    // CodeSource may be another dataset than the one supplying level and owner. Without a CODE
    // column both codes keep their default of 01.
    const TField *code = CodeSource->FindField(QStringLiteral("CODE"));
    switch (AppendMode) {
    case tam_AsChild:
        place.level = dataSet->FieldByName(QStringLiteral("TV_LVL"))->AsInteger() + 1;
        place.owner = dataSet->FieldByName(Ds.sTreeKeyField)->AsVariant();
        if (code)
            place.code = place.parentCode = code->AsString();
        // FindMaxTVPos already returns the next free position, so nothing is added to it.
        place.position = Ds.FindMaxTVPos(place.level, place.owner);
        break;
    case tam_AsSibling:
        place.level = dataSet->FieldByName(QStringLiteral("TV_LVL"))->AsInteger();
        place.owner = dataSet->FieldByName(QStringLiteral("TV_OWN"))->AsVariant();
        if (code) {
            place.code = code->AsString();
            // The parent's code is derived from the sibling's: beside 01-2, a new row at position
            // 4 gets the hierarchic code 01-4.
            place.parentCode = withoutLastPart(place.code);
        }
        place.position = Ds.FindMaxTVPos(place.level, place.owner);
        break;
    case tam_AsRoot:
        place.owner = -1;
        if (code)
            place.code = place.parentCode = QString();
        place.position = Ds.FindMaxTVPos(1, place.owner);
        place.level = 1;
        break;
    default:
        throw Exception(QStringLiteral("TovkDatasource.appendovkTree : AppendMode not found"));
    }
    return place;
}

} // namespace

// Adds the new row to this source and, if EditDS is another source, a second row there with the
// same level, owner and position.
void TovkDatasource::appendovkTree(TovkTreeAppendMode AppendMode, TovkCodeType CodeType)
{
    if (!EditDS)
        EditDS = this;
    OwnDS = this;
    // Must come before appendOvk, after which the current row is the new one and no longer the
    // reference for the place.
    const TreePlace place = newTreePlace(*this, AppendMode, DataSet());
    TDataSet *own = OwnDS->DataSet();
    OwnDS->appendOvk(false);
    own->FieldByName(QStringLiteral("tv_own"))->setAsVariant(place.owner);
    own->FieldByName(QStringLiteral("tv_lvl"))->setAsInteger(place.level);
    own->FieldByName(QStringLiteral("tv_pos"))->setAsInteger(place.position);
    own->FieldByName(QStringLiteral("tv_hc"))->setAsInteger(0);
    own->FieldByName(QStringLiteral("TV_IMG"))->setAsInteger(1);
    own->FieldByName(QStringLiteral("bez"))->setAsString(newEntryLabel);
    // The code can contain the new row's key, which is there only after appendOvk has stamped it.
    if (TField *code = own->FindField(QStringLiteral("CODE")))
        code->setAsString(newRowCode(place, CodeType, own->FieldByName(sTreeKeyField)->AsString()));
    own->Post();
    // With one source in both roles the row is complete; going on would append it twice.
    if (EditDS == this)
        return;
    TDataSet *edit = EditDS->DataSet();
    // The place is reused and not worked out again: the row posted above already takes that
    // position, so a second calculation would give a different one.
    EditDS->appendOvk(false);
    edit->FieldByName(QStringLiteral("TV_OWN"))->setAsVariant(place.owner);
    edit->FieldByName(QStringLiteral("TV_LVL"))->setAsInteger(place.level);
    edit->FieldByName(QStringLiteral("TV_POS"))->setAsInteger(place.position);
    edit->FieldByName(QStringLiteral("TV_HC"))->setAsInteger(0);
    edit->FieldByName(QStringLiteral("TV_IMG"))->setAsInteger(1);
    edit->FieldByName(QStringLiteral("BEZ"))->setAsString(newEntryLabel);
    edit->Post();
}

// Puts the new row into EditDS alone, while level, owner and position still come from this
// source's current row.
void TovkDatasource::appendovkTreeEdit(TovkTreeAppendMode AppendMode, TovkCodeType CodeType)
{
    if (!EditDS)
        EditDS = this;
    OwnDS = this;
    TDataSet *edit = EditDS->DataSet();
    const bool editHasCode = edit->FindField(QStringLiteral("CODE"));
    // The codes come from the edit dataset's current row if it has a CODE column, so that dataset
    // has to stand on the matching row too.
    const TreePlace place = newTreePlace(*this, AppendMode, editHasCode ? edit : DataSet());
    ControlsDisabled controls(edit);
    EditDS->appendOvk(false);
    edit->FieldByName(QStringLiteral("TV_OWN"))->setAsVariant(place.owner);
    edit->FieldByName(QStringLiteral("TV_LVL"))->setAsInteger(place.level);
    edit->FieldByName(QStringLiteral("TV_POS"))->setAsInteger(place.position);
    edit->FieldByName(QStringLiteral("TV_HC"))->setAsInteger(0);
    edit->FieldByName(QStringLiteral("BEZ"))->setAsString(newEntryLabel);
    if (editHasCode)
        edit->FieldByName(QStringLiteral("CODE"))
            ->setAsString(newRowCode(place, CodeType, edit->FieldByName(sTreeKeyField)->AsString()));
    edit->Post();
}

// Returns the position after the last sibling, not the greatest one in use: siblings at 1, 2 and 5
// give 6, and no sibling gives 1.
int TovkDatasource::FindMaxTVPos(int Level, const QVariant &TVOwn)
{
    TDataSet *dataSet = DataSet();
    // The search below moves the cursor. The row number is taken before the filter is set and
    // restored on leaving, after the filter has been lifted.
    RecNoKept recNo(dataSet);
    ControlsDisabled controls(dataSet);
    const QString owner = TVOwn.isNull() ? QString() : TVOwn.toString();
    // An empty owner is searched as null. Quotes inside an owner are doubled, since a single one
    // would end the filter's text literal early.
    const QString condition = owner.isEmpty()
        ? QStringLiteral("TV_OWN IS NULL")
        : QStringLiteral("TV_OWN = '") + QString(owner).replace(u'\'', QStringLiteral("''")) + u'\'';
    setFilter(condition + QStringLiteral(" and TV_LVL = ") + QString::number(Level), true);
    int position = 0;
    {
        // Ordered by TV_POS, the last row carries the greatest position. The block ends this order
        // before the filter is lifted.
        OrderKept order(dataSet, QStringLiteral("TV_POS"));
        dataSet->Last();
        if (!dataSet->IsEmpty())
            position = dataSet->FieldByName(QStringLiteral("TV_POS"))->AsInteger();
    }
    resetFilter();
    return position + 1;
}

// Climbs from the current row and returns the key of the nearest row whose FieldName matches, or
// -2. AcceptSelf also tests the starting row, OwnerOnly stops after the direct parent, and Goto
// leaves the cursor on the row found; otherwise it goes back to the start.
int TovkDatasource::InternGetTreeAncestorSID(
    const QString &FieldName, const QVariant &FieldValue, bool AcceptSelf, bool Goto, bool OwnerOnly)
{
    TDataSet *dataSet = DataSet();
    if (AcceptSelf && sameValue(dataSet->FieldByName(FieldName), FieldValue))
        return dataSet->FieldByName(sTreeKeyField)->AsInteger();
    if (!isIntegerType(dataSet->FieldByName(QStringLiteral("TV_OWN"))->DataType()))
        throw Exception(QStringLiteral(
            "Die Funktion 'InternGetTreeAncestorSID' ist nur für Tabellen mit numerischem TV_OWN verfügbar"));
    ControlsDisabled controls(dataSet);
    // Paired with attachscroll both on the normal way out and in the catch block. A new exit in
    // between needs that call as well.
    detachscroll();
    const int recNo = dataSet->RecNo();
    const QString self = dataSet->FieldByName(sTreeKeyField)->AsString();
    int result = -2;
    try {
        int owner = dataSet->FieldByName(QStringLiteral("tv_own"))->AsInteger();
        {
            // FindKey searches by the fields of the order in force, so the rows must be ordered by
            // the key. The order ends with this block, before setRecNo, because a record number
            // counts within the current order.
            OrderKept order(dataSet, sTreeKeyField);
            // Owners in a ring (left by an older tool or two moves at once) would be walked without end: an owner
            // met a second time ends the search.
            QSet<int> walked;
            // A root's owner of -1 ends the climb, as does a null owner, which reads as 0.
            while (owner >= 1) {
                if (walked.contains(owner) || !dataSet->FindKey({ owner }))
                    break;
                walked.insert(owner);
                if (sameValue(dataSet->FieldByName(FieldName), FieldValue)) {
                    result = dataSet->FieldByName(sTreeKeyField)->AsInteger();
                    break;
                }
                owner = dataSet->FieldByName(QStringLiteral("tv_own"))->AsInteger();
                // The direct parent has been tested by now without a match, so the result stays
                // -2.
                if (OwnerOnly)
                    break;
            }
        }
        if (Goto && result != -2) {
            dataSet->Locate(sTreeKeyField, result, {});
        } else {
            dataSet->setRecNo(recNo);
            // The record number may lead to a different row, so the key is compared and the
            // starting row searched by key if necessary.
            if (dataSet->FieldByName(sTreeKeyField)->AsString() != self)
                dataSet->Locate(sTreeKeyField, self, {});
        }
    } catch (...) {
        attachscroll();
        throw;
    }
    attachscroll();
    return result;
}

int TovkDatasource::GetTreeAncestorSID(const QString &FieldName, const QVariant &FieldValue, bool AcceptSelf)
{
    return InternGetTreeAncestorSID(FieldName, FieldValue, AcceptSelf, false, false);
}

// On success the row found is the current one; without a match the cursor is back on the starting
// row.
bool TovkDatasource::GotoTreeAncestor(const QString &FieldName, const QVariant &FieldValue, bool AcceptSelf)
{
    return InternGetTreeAncestorSID(FieldName, FieldValue, AcceptSelf, true, false) != -2;
}

bool TovkDatasource::IsTreeOwner(const QString &FieldName, const QVariant &FieldValue)
{
    return InternGetTreeAncestorSID(FieldName, FieldValue, false, false, true) != -2;
}

QVariant TovkDatasource::GetTreeAncestorField(const QString &FieldName, const QVariant &FieldValue,
    const QString &GetFieldName, const QVariant &DefaultFieldValue, bool AcceptSelf)
{
    // The default is returned when no ancestor matches and also when the ancestor's field is null.
    QVariant result = DefaultFieldValue;
    RecNoKept recNo(DataSet());
    if (GotoTreeAncestor(FieldName, FieldValue, AcceptSelf))
        if (const TField *field = DataSet()->FieldByName(GetFieldName); !field->IsNull())
            result = field->AsVariant();
    return result;
}

// Returns sField from the level 1 row at the top of the branch; from level 3, two steps lead
// there. A row with a negative owner is itself a root and gives an empty text, as does a chain
// whose owner row is missing.
QString TovkDatasource::GetMainOwnerField(const QString &sField)
{
    TDataSet *dataSet = DataSet();
    RecNoKept recNo(dataSet);
    ControlsDisabled controls(dataSet);
    const TField *owner = dataSet->FieldByName(QStringLiteral("TV_OWN"));
    const TField *level = dataSet->FieldByName(QStringLiteral("TV_LVL"));
    if (owner->AsInteger() < 0)
        return QString();
    // Up the owners until the first level; a root's owner (-1) is read only after its level. Each step goes one
    // level up, so a broken chain of owners ends after as many steps as there are rows.
    for (int steps = dataSet->RecordCount(); steps >= 0; --steps) {
        if (level->AsInteger() <= 1)
            return dataSet->FieldByName(sField)->AsString();
        // Owners are searched in the id column here, not in sTreeKeyField as in the ancestor
        // search. After the move, owner and level read the parent's values.
        if (!dataSet->Locate(QStringLiteral("id"), owner->AsString(), {}))
            break;
    }
    return QString();
}

// Gives a null pointer for a missing column and for a null value, so the kind tests below are
// false in both cases. Without the null check an empty TV_IMG would read as 0 and pass for a
// folder.
TField *TovkDatasource::tvImgField() const
{
    TField *field = DataSet() ? DataSet()->FindField(QStringLiteral("tv_img")) : nullptr;
    return field && !field->IsNull() ? field : nullptr;
}

bool TovkDatasource::isSelectable() const
{
    const TField *field = tvImgField();
    // Entries (1) and group entries (6) both count as selectable, folders (0) do not.
    return field && field->AsInteger() > 0;
}

bool TovkDatasource::isFolder() const
{
    const TField *field = tvImgField();
    return field && field->AsInteger() == 0;
}

bool TovkDatasource::isEntry() const
{
    const TField *field = tvImgField();
    return field && field->AsInteger() == 1;
}

bool TovkDatasource::isGroupEntry() const
{
    const TField *field = tvImgField();
    return field && field->AsInteger() == 6;
}

// Returns whether the row holds the value afterwards. A change leaves the row in edit state, and
// posting is up to the caller.
bool TovkDatasource::setTvImg(int Value)
{
    TField *field = DataSet() ? DataSet()->FindField(QStringLiteral("tv_img")) : nullptr;
    if (!field)
        return false;
    // A null reads as 0, so without the IsNull test setFolder would leave it null. An equal value
    // does not start an edit.
    if (field->IsNull() || field->AsInteger() != Value) {
        DataSet()->Edit();
        field->setAsInteger(Value);
    }
    return !field->IsNull() && field->AsInteger() == Value;
}

bool TovkDatasource::setFolder()
{
    return setTvImg(0);
}

bool TovkDatasource::setEntry()
{
    return setTvImg(1);
}

bool TovkDatasource::setGroupEntry()
{
    return setTvImg(6);
}
