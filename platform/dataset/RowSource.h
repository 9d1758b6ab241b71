#pragma once

#include "platform/dataset/DbTypes.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

// Fetched rows as their source holds them (a database result): a value is made when it is read, so that an open
// data set keeps no second copy of what it fetched.
class TRowSource {
public:
    virtual ~TRowSource() = default;
    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    // The value in the stored form of FieldValue.h for the column's type.
    virtual QVariant value(int row, int column) const = 0;
    // Whether value() is NULL; a source that can tell from the cell itself makes no value for it.
    virtual bool isNull(int row, int column) const;
    // valueText() of the value for a field of that type; the empty text for a column the source does not have.
    // A source may form it from its own text where that gives the same; this one converts the value first.
    virtual QString text(int row, int column, TFieldType type) const;
    // text(), and whether it may hold a line break (CR or LF): false only where the source saw none while forming
    // it, so that a reader that rewrites line breaks need not look at every character again.
    virtual QString textWithBreakHint(int row, int column, TFieldType type, bool &mayHoldBreak) const;
    // The cell's text as the source holds it, in UTF-8, where value() is that text made a QString: a reader that
    // wants the bytes makes no value. None for a NULL, a column of another kind or a source that holds values.
    virtual std::optional<QByteArrayView> utf8Text(int row, int column) const;
    // utf8Text() of the column in count rows at once (texts[i] of rows[i]): a column read makes one call per block
    // of rows instead of one per cell, and a source may fetch the rows' memory side by side before reading it.
    virtual void utf8Texts(int column, const int *rows, size_t count, std::optional<QByteArrayView> *texts) const;
    // Whether utf8Text() hands the column's texts, and they are what a field of that type reads: asked once per
    // column read, so that columns of other kinds cost no call per cell.
    virtual bool holdsUtf8Texts(int column, TFieldType type) const;
    // A hint that the cell is read soon; it changes nothing. A source whose rows lie apart in memory starts
    // fetching the cell's, so that a pass hinting many rows first waits for their memory side by side.
    virtual void prefetch(int row, int column) const;
};

// A cell as a column read hands it: a text still as its source holds it (utf8, the value being
// QString::fromUtf8 of it; value is null then), any other cell as its value.
struct TCellRead {
    const QVariant *value = nullptr;
    QByteArrayView utf8;
};

using TRowSourcePtr = std::shared_ptr<const TRowSource>;

// One row handed from a data set to another: row Row of Sources[Source], or the values Values[Row] of its own
// (Source -1). Two numbers only: a handover of fetched rows lists every row.
struct TRowRef {
    int Source = -1;
    int Row = -1;
};

// Rows handed over with the sources they share.
struct TRowSet {
    QList<TRowSourcePtr> Sources;
    std::vector<TRowRef> Rows;
    std::vector<QVariantList> Values; // the rows of their own

    int size() const { return int(Rows.size()); }
    // The values of row Index, one per column.
    QVariantList values(int Index) const;
    // The values of a row of its own (Source -1).
    const QVariantList &ownValues(const TRowRef &Ref) const { return Values.at(size_t(Ref.Row)); }
    void appendValues(const QVariantList &RowValues)
    {
        Values.push_back(RowValues);
        Rows.push_back(TRowRef { -1, int(Values.size()) - 1 });
    }
};
