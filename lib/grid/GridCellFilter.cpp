/*
 * Turns the focused cell into a filter condition and puts it on the grid's data source, or takes
 * the user's filters away again. Both commands clear the selection first, then change the source's
 * filters, and call ClearFilterGrid only if clearing those filters did not fail.
 */
#include "lib/grid/GridCellFilter.h"

#include "lib/foundation/qzvMessages.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/Field.h"

#include <QLocale>

namespace {

// Doubling keeps a quote inside the text from ending the literal: O'Neil becomes 'O''Neil'.
QString quoted(QString text)
{
    return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\'';
}

// The display text may carry thousands separators; the filter language reads digits and a point, no exponent
// (1e-05, 1e+20): the shortest digits that give the same number again, written out.
QString numberLiteral(const TField &field)
{
    const QVariant value = field.Value();
    // Integers do not go through double, which is exact only up to 53 bits: 9007199254740993 would
    // come out as 9007199254740992.
    if (isIntegerType(field.DataType()))
        return QString::number(value.toLongLong());
    return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
}

} // namespace

QString cellFilterCondition(const TField &field)
{
    const QString name = field.FieldName();
    // Null is handled before the types, whose branches would write it as an ordinary value.
    if (field.IsNull())
        return name + QStringLiteral(" = null");
    const TFieldType type = field.DataType();
    if (isStringType(type) || isBlobType(type) || isDateTimeType(type))
        return name + QStringLiteral(" = ") + quoted(field.Text());
    if (isNumericType(type))
        return name + QStringLiteral(" = ") + numberLiteral(field);
    return name + QStringLiteral(" = ") + field.Text();
}

// --- The grid's part -----------------------------------------------------------------------------------------------

QString TovkDBGrid::getFilterString() const
{
    const TField *field = focusedField();
    return field && hasRecord() ? cellFilterCondition(*field) : QString();
}

// Filters by the focused cell, on top of the present filters with _bAdd and otherwise after
// clearing them. Without a source, field or record only the selection is cleared.
void TovkDBGrid::filterByFocusedCell(bool _bAdd)
{
    ClearSelection();
    TovkDatasource *source = ovkSource();
    const TField *field = focusedField();
    if (!source || !field || !hasRecord())
        return;
    // Condition, text and name are taken before any filter is cleared, because afterwards the
    // field may stand on another record.
    const QString condition = cellFilterCondition(*field);
    const QString text = field->Text();
    const QString name = field->FieldName();
    // A result other than 0 ends the command before the new filter is added.
    if (!_bAdd && source->ClearFilterOfType(false, false) != 0) {
        IntWarning(QStringLiteral("Fehler bei ClearFilterOfType"), this);
        return;
    }
    source->AddFilter(condition, true,
        _bAdd ? QStringLiteral("Filter auf aktuelles Feld (dazu)") : QStringLiteral("Filter auf aktuelles Feld"), false,
        fo_GridContext, text, name);
    ClearFilterGrid();
}

void TovkDBGrid::removeUserFilters()
{
    ClearSelection();
    // The column filters are emptied and switched off before the source is asked, so they stay
    // removed even when the source reports an error.
    clearAutoFilter();
    setAutoFilterActive(false);
    if (TovkDatasource *source = ovkSource(); source && source->ClearFilterOfType(false, true) != 0) {
        IntWarning(QStringLiteral("Fehler bei ClearFilterOfType"), this);
        return;
    }
    ClearFilterGrid();
}
