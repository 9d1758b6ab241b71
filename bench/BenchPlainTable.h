#pragma once

// The plain side of the view benchmarks: the rows of a raw libpq fetch and a table model that shows them.

#include "BenchDatabase.h"

#include <QAbstractTableModel>
#include <QByteArrayView>
#include <QStringList>

#include <libpq-fe.h>

#include <memory>
#include <vector>

// The result of a raw fetch: the column names and one entry per value, row after row. Each cell's text is made
// when the view asks for it, as the grid's data set does with fetched rows.
class FetchedRows {
public:
    FetchedRows() = default;
    FetchedRows(PGconn *conn, const QString &sql)
        : m_result(PQexec(conn, sql.toUtf8().constData()), PQclear)
    {
        PGresult *r = m_result.get();
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            benchFail(QString::fromUtf8(PQerrorMessage(conn)));
        const int count = PQntuples(r), columns = PQnfields(r);
        for (int column = 0; column < columns; ++column)
            m_headers << QString::fromUtf8(PQfname(r, column));
        m_cells.reserve(size_t(count) * columns);
        for (int row = 0; row < count; ++row)
            for (int column = 0; column < columns; ++column)
                m_cells.emplace_back(PQgetvalue(r, row, column), PQgetlength(r, row, column));
    }

    const QStringList &headers() const { return m_headers; }
    int rowCount() const { return m_headers.isEmpty() ? 0 : int(m_cells.size() / m_headers.size()); }
    QString cell(int row, int column) const
    {
        return QString::fromUtf8(m_cells[size_t(row) * m_headers.size() + column]);
    }

private:
    std::unique_ptr<PGresult, void (*)(PGresult *)> m_result { nullptr, PQclear };
    QStringList m_headers;
    std::vector<QByteArrayView> m_cells;
};

class PlainTableModel : public QAbstractTableModel {
public:
    void setRows(FetchedRows rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_rows.rowCount();
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_rows.headers().size());
    }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return QVariant();
        return m_rows.cell(index.row(), index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return m_rows.headers().value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    FetchedRows m_rows;
};
