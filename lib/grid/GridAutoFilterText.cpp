/*
 * Writes a grid's column filters as text and reads them back. Reading goes through
 * criteriaColumns, which checks prefix, digits, JSON and version, and then through textsOf for
 * each column's texts. A malformed record is rejected as a whole, whereas a field the grid does
 * not have costs only its own column. The grid's filters are not changed here; the caller receives
 * them as a map.
 */
#include "lib/grid/GridAutoFilterText.h"

#include "lib/foundation/HexText.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/ovkDBGrid.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/Field.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

const QString HEX_PREFIX = QStringLiteral("Hex:");
// Reading accepts exactly this number, so changing it makes texts saved before unreadable.
constexpr int CRITERIA_VERSION = 1;
const QString VERSION_KEY = QStringLiteral("version");
const QString COLUMNS_KEY = QStringLiteral("columns");
const QString FIELD_KEY = QStringLiteral("field");
const QString TEXTS_KEY = QStringLiteral("texts");

void warnUndecodable(const TovkDBGrid &grid)
{
    IntWarning(QStringLiteral("TovkDBGrid.readAutoFilter: Filterkriterien nicht lesbar, verworfen"), &grid);
}

// QByteArray::fromHex skips characters that are not digits instead of failing, so damaged text has
// to be caught here. An odd count is refused because a byte takes two digits. No digits at all
// pass here and fail later as JSON.
bool isHexDigits(const QString &digits)
{
    if (digits.size() % 2 != 0)
        return false;
    return std::all_of(digits.cbegin(), digits.cend(), isHexDigit);
}

// The record behind "Hex:", when the text is one of ours.
std::optional<QJsonArray> criteriaColumns(const QString &text)
{
    if (!text.startsWith(HEX_PREFIX) || !isHexDigits(text.mid(HEX_PREFIX.size())))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc
        = QJsonDocument::fromJson(QByteArray::fromHex(text.mid(HEX_PREFIX.size()).toLatin1()), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject record = doc.object();
    // A missing version reads as an undefined value, which differs from the number, so such a
    // record is refused too.
    if (record.value(VERSION_KEY) != QJsonValue(CRITERIA_VERSION) || !record.value(COLUMNS_KEY).isArray())
        return std::nullopt;
    return record.value(COLUMNS_KEY).toArray();
}

// One entry that is not a string rejects the list, since a shortened list would silently hide
// rows. An empty array is valid and gives an empty list, not nullopt.
std::optional<QStringList> textsOf(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList texts;
    for (const QJsonValue &text : value.toArray()) {
        if (!text.isString())
            return std::nullopt;
        texts << text.toString();
    }
    return texts;
}

} // namespace

QString autoFilterCriteriaText(const TovkDBGrid &Grid)
{
    QJsonArray columns;
    const QMap<int, QStringList> filters = Grid.columnFilters();
    for (auto it = filters.cbegin(); it != filters.cend(); ++it) {
        // A column without a field is left out, because reading can find a column only by its
        // field name.
        const TField *field = Grid.dataModel() ? Grid.dataModel()->fieldAt(it.key()) : nullptr;
        if (field)
            columns.append(QJsonObject {
                { FIELD_KEY, field->FieldName() }, { TEXTS_KEY, QJsonArray::fromStringList(it.value()) } });
    }
    const QJsonObject record { { VERSION_KEY, CRITERIA_VERSION }, { COLUMNS_KEY, columns } };
    // The compact record begins with a brace and a quote, so the text begins "Hex:7B22".
    return HEX_PREFIX + QString::fromLatin1(QJsonDocument(record).toJson(QJsonDocument::Compact).toHex().toUpper());
}

std::optional<QMap<int, QStringList>> autoFilterCriteriaOf(const TovkDBGrid &Grid, const QString &Text)
{
    const std::optional<QJsonArray> columns = criteriaColumns(Text.trimmed());
    if (!columns) {
        warnUndecodable(Grid);
        return std::nullopt;
    }
    // A record with no columns returns this map empty, which means "no filters" and is distinct
    // from the nullopt of an unreadable text.
    QMap<int, QStringList> filters;
    for (const QJsonValue &entry : *columns) {
        const QJsonValue field = entry.toObject().value(FIELD_KEY);
        const std::optional<QStringList> texts = textsOf(entry.toObject().value(TEXTS_KEY));
        // An entry that is not an object becomes an empty one above, so it has neither field nor
        // texts and is refused here.
        if (!field.isString() || !texts) {
            warnUndecodable(Grid);
            return std::nullopt;
        }
        const int column = Grid.FindColumnByFieldName(field.toString(), false);
        if (column < 0)
            IntWarning(QStringLiteral("TovkDBGrid.readAutoFilter: Die Spalte '") + field.toString()
                    + QStringLiteral("' wurde nicht in der aktuellen Spaltenliste gefunden"),
                &Grid);
        else
            filters.insert(column, *texts);
    }
    return filters;
}
