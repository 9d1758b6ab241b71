#pragma once

#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetBinding.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class TDataSource;

// A table model over a data source: one row per view row (a pending inserted row included), one column per
// visible field. Cells are read through the field objects without moving the cursor; editing goes through Edit
// and the field's Text. Notifications while controls are disabled are held back, so the model stays frozen.
class DataSetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        ValueRole = Qt::UserRole + 1, // the field's value
        RowStateRole, // vertical header: the state of the current row (TDataSetState as int)
    };

    explicit DataSetTableModel(TDataSource *Source, QObject *parent = nullptr);
    ~DataSetTableModel() override;

    TDataSource *dataSource() const;
    void setDataSource(TDataSource *Source);
    TDataSet *dataSet() const;
    TField *fieldAt(int column) const;
    int columnOf(const TField *field) const;
    // Cells are editable when this is on, the data set can be modified and the field is writable.
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }
    // The message of the last failed setData.
    QString lastError() const { return m_lastError; }

    // The cursor's row, -1 without one.
    int currentRow() const;
    // Moves the cursor to a row (posting a pending edit first, with scroll events); errors propagate.
    void setCurrentRow(int row);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // The value role of one column for many rows in one pass, handed to visit in the order of rows: what data()
    // answers for each, without a model index and a look-up of the field per cell. visit may take each value over.
    void readValues(int column, const std::vector<int> &rows, const std::function<void(QVariant &&)> &visit) const;
    // The same with texts as their UTF-8 bytes where the rows still hold them as fetched, handed a block of cells
    // at a time (TDataSet::readCellBlocks).
    void readCellBlocks(int column, const std::vector<int> &rows,
        const std::function<void(const TCellRead *cells, size_t count)> &visit) const;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A column caption of its own instead of the field's display name, kept by field name so that it outlives a
    // reopening of the data set; a null value returns the column to the field's name.
    bool setHeaderData(
        int section, Qt::Orientation orientation, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

Q_SIGNALS:
    void currentRowChanged(int row);
    // A setData the field or the data set refused, with its message (lastError).
    void editRefused(const QString &message);

private:
    void reset();
    void recordChanged(TField *field);
    void scrolled();
    void editingChanged();
    bool editCell(const QModelIndex &index, const QVariant &value);
    // The column's field when every row is one of the data set's, so that a column read can go to the data set.
    const TField *passField(int column, const std::vector<int> &rows) const;

    DataSetBinding m_binding;
    // Upper-case field name -> caption.
    QHash<QString, QString> m_captions;
    int m_rows = 0;
    int m_shownCurrent = -1;
    bool m_editable = true;
    QString m_lastError;
};
