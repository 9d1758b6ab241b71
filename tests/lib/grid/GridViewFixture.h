#pragma once

// A data grid over an in-memory data set (ID, NAME, DELETED, BETRAG, DATUM), for the tests of the grid's
// sorting, grouping and auto filter.
#include "lib/grid/ovkDBGrid.h"

#include "platform/dataset/DataSource.h"
#include "tests/platform/dataset/DataSetFixture.h"
#include "tests/support/ScriptedIO.h"

#include <QTableView>

#include <gtest/gtest.h>

class GridOverDataSet : public testing::Test {
protected:
    static constexpr int ID = 0;
    static constexpr int NAME = 1;
    static constexpr int DELETED = 2;
    static constexpr int BETRAG = 3;
    static constexpr int DATUM = 4;

    void bind(const QList<FixtureRow> &rows, TOvkGridOptions options)
    {
        ds = makeDataSet(rows);
        ds->Open();
        source.setDataSet(ds.get());
        grid.setDataSource(&source);
        grid.SetovkGridOptions(options);
    }
    // The column's display texts in view order; a group row gives its text.
    QStringList shown(int column) const
    {
        QStringList texts;
        const QAbstractItemModel *m = grid.view()->model();
        for (int row = 0; row < m->rowCount(); ++row)
            texts << (grid.isGroupRow(row) ? grid.groupRowText(row) : m->index(row, column).data().toString());
        return texts;
    }

    InstalledScriptedIO io;
    std::unique_ptr<TDataSet> ds;
    TDataSource source;
    TovkDBGrid grid;
};
