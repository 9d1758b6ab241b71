#pragma once

// A data grid over the numbered in-memory data set of the data-set tests, with the internal warnings it gives.

#include "lib/grid/ovkDBGrid.h"
#include "lib/source/ovkDatasource.h"
#include "tests/platform/dataset/DataSetFixture.h"
#include "tests/support/ScopedDebugMode.h"
#include "tests/support/ScriptedIO.h"

#include <gtest/gtest.h>

#include <memory>

class GridFixture : public testing::Test {
protected:
    // Rows 1..rows, bound through the data source. Their integer ID is no standard key, so nothing is stamped.
    void bind(int rows)
    {
        ds = makeNumbered(rows);
        ds->Open();
        source.ovkStandardFieldParams()->setEnabled(false);
        source.setDataSet(ds.get());
        grid.setDataSource(&source);
    }
    // The warnings' texts without the blanks and component path the message routines append.
    QStringList warnings() const
    {
        QStringList texts;
        for (const QString &text : io.texts(QStringLiteral("IntWarn")))
            texts << text.section(QStringLiteral("  "), 0, 0);
        return texts;
    }

    ScopedDebugMode debugMode;
    InstalledScriptedIO io;
    std::unique_ptr<TDataSet> ds;
    TovkDatasource source;
    TovkDBGrid grid;
};
