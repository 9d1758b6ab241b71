#pragma once

// The state of a view's columns (hidden, width, order) by their fields' names, kept over a reset of the model that
// takes the columns away: closing the data set (requesting the data again) leaves the header without sections, and
// it forgets their state.

#include <QHash>
#include <QString>
#include <QStringList>

class QHeaderView;

class ViewColumnMemory {
public:
    // The fields' names of the model's columns (upper case; empty for a column without a field), as the model has
    // them after a reset. A closed data set has already freed its fields when the next reset begins.
    void setFields(const QStringList &fields) { m_fields = fields; }
    void clear();
    // Before the model resets: the header's state under the names of the columns. Without sections (the data set
    // being opened again) the state of before stays.
    void keep(const QHeaderView &header);
    // After it, with the names of the new columns: the columns of the fields kept take their state again, in their
    // order before the columns of new fields.
    void restore(QHeaderView &header, const QStringList &fields);

private:
    struct Column {
        bool hidden = false;
        int width = -1;
        int visual = 0;
    };
    QHash<QString, Column> m_kept;
    QStringList m_fields;
};
