#pragma once

#include "platform/dataset/RowSource.h"
#include "platform/odac/OraResult.h"

#include <QList>

#include <vector>

// The value of one result cell in the field's type.
QVariant oraCellValue(const OraResult &result, int row, int column, TFieldType type);

// The rows of one result (text format) as a data set's source: a cell becomes a value when it is read, and its
// German text comes straight from the server's text where that gives the same as the converted value.
class OraRowSource : public TRowSource {
public:
    // One field type per result column. A number that is none (NaN, an infinity) in a whole-number column raises
    // EConvertError here, as it would have when every cell was converted at the fetch.
    OraRowSource(const OraResult &result, const QList<TFieldType> &types);

    ~OraRowSource() override;

    int rowCount() const override { return m_rows; }
    int columnCount() const override;
    QVariant value(int row, int column) const override;
    bool isNull(int row, int column) const override;
    QString text(int row, int column, TFieldType type) const override;
    QString textWithBreakHint(int row, int column, TFieldType type, bool &mayHoldBreak) const override;
    std::optional<QByteArrayView> utf8Text(int row, int column) const override;
    void utf8Texts(int column, const int *rows, size_t count, std::optional<QByteArrayView> *texts) const override;
    bool holdsUtf8Texts(int column, TFieldType type) const override;
    void prefetch(int row, int column) const override;

private:
    // How one column's cells become texts, worked out once per result.
    struct ColumnText {
        TFieldType type;
        quint8 kind;
        // An integer column of the server's own: it writes nothing but an optional minus and digits, the text
        // the value reads back as.
        bool serverInteger;
        // A date or timestamp column of the server's own: its ISO texts are valid dates and times.
        bool serverDate;
        // The digits after the point of a numeric column of the server's with a scale; 0 for any other.
        quint8 serverScale;
    };

    void refuseNumbersThatAreNone() const;
    QString formText(int row, int column, TFieldType type, bool &mayHoldBreak) const;
    // The converted text, or the value's text where the conversion answered none.
    QString orConverted(QString &&text, int row, int column, TFieldType type) const;

    OraResult m_result;
    std::vector<ColumnText> m_columns;
    int m_columnCount = 0;
    int m_rows = 0;
};
