#pragma once

#include "platform/dataset/RowSource.h"
#include "platform/odac/OraResult.h"

#include <QList>

// The value of one result cell in the field's type.
QVariant oraCellValue(const OraResult &result, int row, int column, TFieldType type);

// The rows of one result (text format) as a data set's source: a cell becomes a value when it is read, and its
// German text comes straight from the server's text where that gives the same as the converted value.
class OraRowSource : public TRowSource {
public:
    // One field type per result column. A number that is none (NaN, an infinity) in a whole-number column raises
    // EConvertError here, as it would have when every cell was converted at the fetch.
    OraRowSource(const OraResult &result, const QList<TFieldType> &types);

    int rowCount() const override { return m_rows; }
    int columnCount() const override { return int(m_types.size()); }
    QVariant value(int row, int column) const override;
    QString text(int row, int column, TFieldType type) const override;
    std::optional<QByteArrayView> utf8Text(int row, int column) const override;

private:
    void refuseNumbersThatAreNone() const;

    OraResult m_result;
    QList<TFieldType> m_types;
    QList<int> m_kinds; // how each column converts, worked out once
    int m_rows = 0;
};
