/*
 * Builds a small in-memory model and an export source that shows only part of it, in another
 * order, so that tests can tell shown cells from hidden ones and escaped text from raw.
 */
#pragma once

#include "lib/grid/GridExportSource.h"

#include <QDate>
#include <QStandardItemModel>

// Three rows of four columns; the source shows columns 2, 0, 1 in that order and rows 2 and 0.
struct SmallGrid {
    QStandardItemModel model { 3, 4 };
    GridExportSource source;

    SmallGrid()
    {
        const QList<QList<QVariant>> rows = {
            { QStringLiteral("<a & \"b\">"), 1234.5, QDate(2024, 3, 5), QStringLiteral("versteckt") },
            { QStringLiteral("nicht gezeigt"), 2.0, QDate(2024, 1, 1), QStringLiteral("versteckt") },
            { QStringLiteral("Müller"), 7, QVariant(), QStringLiteral("versteckt") },
        };
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows[r].size(); ++c)
                model.setData(model.index(r, c), rows[r][c]);
        }
        source.model = &model;
        source.columns
            = { { 2, QStringLiteral("Datum") }, { 0, QStringLiteral("Name <1>") }, { 1, QStringLiteral("Betrag") } };
        // Model row 1 and column 3 stay out, so neither of their marker texts may appear in an
        // export.
        source.rows = { 2, 0 };
        source.title = QStringLiteral("Liste & Co");
    }
};
