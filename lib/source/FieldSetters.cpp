/*
 * Writes values into data set fields after comparing them as text, so that equal values leave the
 * data set's state alone. Both setters ask field_value_differs first, then bring the data set into
 * edit mode and assign; neither posts the row, which stays with the caller. Texts for date fields
 * take an extra path through a German date reader that raises on unreadable input.
 */
#include "lib/source/FieldSetters.h"

#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/source/DatasourceRoutines.h"
#include "platform/core/Exception.h"
#include "platform/core/SystemCase.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

#include <QRegularExpression>

namespace {

// A row already being edited or inserted is kept as it is, so several setters in a row work on the
// same pending row.
void toEditMode(TDataSet *DataSet)
{
    if (DataSet->State() != TDataSetState::dsEdit && DataSet->State() != TDataSetState::dsInsert)
        DataSet->Edit();
}

// The date-time of a German text: d.m.y, optionally with h, h:n or h:n:s. A time that cannot be read refuses the
// text, so that the date is never taken alone at midnight.
TDateTime germanDateTime(const QString &Text)
{
    static const QRegularExpression shape(QRegularExpression::anchoredPattern(
        QStringLiteral("([0-9]{1,2}) *\\. *([0-9]{1,2}) *\\. *([0-9]{1,4})"
                       "(?: +([0-9]{1,2})(?: *: *([0-9]{1,2})(?: *: *([0-9]{1,2}))?)?)?")));
    const QRegularExpressionMatch match = shape.match(Text.trimmed());
    if (match.hasMatch()) {
        // An absent group is captured as empty text and padded to "00", so "1.2.2024 7" becomes
        // "01.02.2024 07:00:00" and fits the one fixed format below.
        const auto part = [&match](int group) { return match.captured(group).rightJustified(2, u'0'); };
        const QString fixed = part(1) + u'.' + part(2) + u'.' + match.captured(3).leftJustified(4, u' ') + u' '
            + part(4) + u':' + part(5) + u':' + part(6);
        const TDateTime value = StrToDateTimeEx(QStringLiteral("dd.mm.yyyy hh:nn:ss"), fixed);
        // The value -1 stands for a failed conversion, for instance of a day that does not exist,
        // and leads to the same exception as a text of the wrong shape.
        if (value != -1)
            return value;
    }
    throw EConvertError(QStringLiteral("'%1' ist kein gültiges Datum und Uhrzeit").arg(Text));
}

} // namespace

bool field_value_differs(const TField *Field, const QVariant &Value, bool NotNullOnly)
{
    if (!Field || Field->DataType() == TFieldType::ftAutoInc || Field->FieldKind() == TFieldKind::fkCalculated
        || Field->FieldKind() == TFieldKind::fkLookup || Field->ReadOnly())
        return false;
    if (NotNullOnly && Field->IsNull())
        return false;
    return Field->AsString() != Value.toString();
}

bool set_field_value(TDataSet *DataSet, const QString &FieldName, const QVariant &Value, bool NotNullOnly)
{
    TField *field = DataSet->FindField(FieldName);
    if (field_value_differs(field, Value, NotNullOnly)) {
        toEditMode(DataSet);
        field->setValue(Value);
    }
    return true;
}

bool set_field_text(TField *Field, const QString &Text)
{
    // This also catches a null Field, which the lines below would dereference.
    if (!field_value_differs(Field, Text, false))
        return true;
    toEditMode(Field->DataSet());
    if (IsBlobField(Field)) {
        Field->setAsString(Text);
    } else if (IsDateTimeField(Field)) {
        // A blank text has to be handled before germanDateTime, which would raise on it.
        if (IsEmptyText(Text)) {
            Field->setValue(QVariant());
            return true;
        }
        const TDateTime value = germanDateTime(Text);
        Field->setAsDateTime(value < NullDateLow ? NullDateLow : value);
    } else {
        Field->setText(Text);
    }
    return true;
}

void field_names_list(const TDataSet *DataSet, QString &Text)
{
    for (int i = 0; i < DataSet->FieldCount(); ++i)
        Text += strUpperSys(DataSet->Fields(i)->FieldName()) + u';';
    // Names are added behind whatever Text already holds: fields Id and Name turn "A;" into
    // "A;ID;NAME". Without fields, a ";" already at the end of Text is still removed.
    if (Text.endsWith(u';'))
        Text.chop(1);
}
