#pragma once

// Scoped changes of a data set that the row operations undo on every way out: controls disabled, the order
// changed, the cursor moved.

#include "platform/dataset/DataSet.h"

#include <QList>

#include <exception>

// Controls stay disabled while the guard lives.
class ControlsDisabled {
public:
    explicit ControlsDisabled(TDataSet *DataSet)
        : m_dataSet(DataSet)
    {
        m_dataSet->DisableControls();
    }
    ~ControlsDisabled() { m_dataSet->EnableControls(); }
    ControlsDisabled(const ControlsDisabled &) = delete;
    ControlsDisabled &operator=(const ControlsDisabled &) = delete;

private:
    TDataSet *m_dataSet;
};

// Orders the data set by Fields and puts the former order back, unless it is in force already: changing the
// order posts a pending new row, which the row operations leave unposted.
class OrderKept {
public:
    OrderKept(TDataSet *DataSet, const QString &Fields)
        : m_dataSet(DataSet)
        , m_name(DataSet->IndexName())
        , m_fields(DataSet->IndexFieldNames())
    {
        if (m_name.isEmpty() && m_fields.compare(Fields, Qt::CaseInsensitive) == 0)
            return;
        m_dataSet->setIndexFieldNames(Fields);
        m_changed = true;
    }
    ~OrderKept()
    {
        if (!m_changed)
            return;
        // Putting the order back posts a pending edit; its failure must not end the program on the way out.
        try {
            if (!m_name.isEmpty())
                m_dataSet->setIndexName(m_name);
            else
                m_dataSet->setIndexFieldNames(m_fields);
        } catch (...) {
        }
    }
    // The new order stays.
    void keep() { m_changed = false; }
    OrderKept(const OrderKept &) = delete;
    OrderKept &operator=(const OrderKept &) = delete;

private:
    TDataSet *m_dataSet;
    QString m_name;
    QString m_fields;
    bool m_changed = false;
};

// Whether a guard made while Uncaught exceptions were in flight must leave the cursor where it is on its way out:
// an exception is passing and its row is still in edit, as a write the server refused leaves it. Going back would
// send that row again, and a second refusal on the way out would end the program.
inline bool rowLeftInEdit(const TDataSet *DataSet, int Uncaught)
{
    return std::uncaught_exceptions() > Uncaught
        && (DataSet->State() == TDataSetState::dsEdit || DataSet->State() == TDataSetState::dsInsert);
}

// The record number goes back when the guard ends.
class RecNoKept {
public:
    explicit RecNoKept(TDataSet *DataSet)
        : m_dataSet(DataSet)
        , m_recNo(DataSet->RecNo())
    {
    }
    ~RecNoKept()
    {
        if (m_dataSet->Active() && m_recNo > 0 && !rowLeftInEdit(m_dataSet, m_uncaught))
            m_dataSet->setRecNo(m_recNo);
    }
    RecNoKept(const RecNoKept &) = delete;
    RecNoKept &operator=(const RecNoKept &) = delete;

private:
    TDataSet *m_dataSet;
    int m_recNo;
    int m_uncaught = std::uncaught_exceptions();
};

// Visits every row once from the current one to the end, in the order in force when the visit begins, going to
// each by bookmark: a write that moves a row in that order neither makes the visit pass over another row nor come to
// one twice. A row that has left the view meanwhile is passed over. The last row's edit is posted, as stepping past
// it would. Nothing is visited at the end of the data.
template <class Visit> void visitRowsOnceFromCurrent(TDataSet *DataSet, Visit visit)
{
    DataSet->CheckBrowseMode();
    if (DataSet->Eof() || DataSet->IsEmpty())
        return;
    QList<TBookmark> rows;
    for (int row = DataSet->RecNo() - 1; row < DataSet->viewCount(); ++row)
        rows << DataSet->bookmarkAt(row);
    for (const TBookmark &row : std::as_const(rows))
        if (DataSet->BookmarkValid(row)) {
            DataSet->GotoBookmark(row);
            visit();
        }
    DataSet->CheckBrowseMode();
}

// The same from the first row.
template <class Visit> void visitEveryRowOnce(TDataSet *DataSet, Visit visit)
{
    DataSet->First();
    visitRowsOnceFromCurrent(DataSet, visit);
}
