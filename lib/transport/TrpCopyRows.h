#pragma once

// The records of a loader block read straight into COPY's text form. The block's field list is resolved once against
// the target's fields and the loader's columns. A text value passes through as its bytes; every other value takes
// the target field type's conversion (byte data and blobs the field itself), so each value arrives as the
// record-by-record reading would store it. A row's values are gathered in buffers that keep their memory from row to
// row.

#include <QByteArray>
#include <QList>
#include <QString>

class TDataSet;
class TField;
class TTRP_Reader;
struct TDPColumn;

class TrpCopyRows {
public:
    // Record: the target's structure, in edit mode while rows are read; every column is one of its fields.
    TrpCopyRows(TDataSet &Record, const QString &FieldNames, const QList<TDPColumn> &Columns);

    // Reads the next record into Line (its values in column order, tab-separated). ErrorText is empty on success,
    // else the reader's error or the refused value, with the field's position. A text a field cannot take raises.
    void readRow(TTRP_Reader &Reader, QByteArray &Line, QString &ErrorText);

    // How a value of the file reaches its column.
    enum class Route { Skipped, Text, Converted, ThroughField };

private:
    struct Slot {
        QString name;
        TField *field = nullptr;
        int column = -1; // none: read into the field only
        Route route = Route::Skipped;
    };
    // Where a column's COPY text lies in m_texts; a column without one is NULL.
    struct Span {
        qsizetype start = -1;
        qsizetype size = 0;
    };

    QString readValue(const Slot &Slot, TTRP_Reader &Reader);
    QString readThroughField(const Slot &Slot, TTRP_Reader &Reader);
    void setColumn(int Column, QByteArrayView CopyText);
    void setTextColumn(int Column, QByteArrayView Utf8);
    bool takeTextAsItStands(int Column, QByteArrayView Encoded, bool Utf8);
    void joinColumns(QByteArray &Line) const;

    TDataSet &m_record;
    QList<Slot> m_slots;
    QList<Span> m_spans;
    QByteArray m_texts;
    QByteArray m_decoded;
};
