#pragma once

// What the item models over a data source share: the data link that hands them the data set's notifications, and
// the columns, one per visible field.

#include <QList>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>

class TDataSet;
class TDataSource;
class TField;

class DataSetBinding {
public:
    // The model's answers to the link's notifications; any may be left empty.
    struct Handlers {
        std::function<void()> reset; // active, data set or layout changed
        std::function<void()> scrolled;
        std::function<void()> editingChanged;
        std::function<void(TField *field)> recordChanged;
    };

    explicit DataSetBinding(Handlers handlers);
    ~DataSetBinding();
    DataSetBinding(const DataSetBinding &) = delete;
    DataSetBinding &operator=(const DataSetBinding &) = delete;

    TDataSource *dataSource() const;
    // The link gets its notifications from the new source at once.
    void setDataSource(TDataSource *Source);
    // The data set while the link is active, else nullptr.
    TDataSet *dataSet() const;
    // Puts the data set into Edit through the link and writes an edited cell's value into the field (a text through
    // the field's text); false when the data set does not edit.
    bool writeField(TField *field, const QVariant &value);

    // Reads the columns again from the data set's visible fields.
    void readColumns();
    // Reads them again only when the data set was opened, closed or switched or a column's field is gone: a change
    // of the data keeps them, so that a field hidden meanwhile (an export hands the view's hidden columns to the
    // fields) does not take its column from under the settings the view holds by column.
    void updateColumns();
    int columnCount() const { return int(m_columns.size()); }
    TField *fieldAt(int column) const;
    int columnOf(const TField *field) const;
    // The cell text's alignment in a column: numbers to the right, so that their places line up.
    static Qt::Alignment textAlignment(const TField *field);

private:
    class Link;
    // Before m_link, which refers to it.
    bool m_columnsStale = true;
    std::unique_ptr<Link> m_link;
    QList<QPointer<TField>> m_columns;
};
