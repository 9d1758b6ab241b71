#pragma once

// What a grid shows, as the output routines take it: the model, the shown columns in view order with their
// captions, and the shown rows. Kept apart from the grid widget so printing and export work on any model.

#include <QList>
#include <QString>

class QAbstractItemModel;

struct GridShownColumn {
    // The model's column.
    int logicalIndex = 0;
    QString caption;
};

struct GridExportSource {
    const QAbstractItemModel *model = nullptr;
    // In view order.
    QList<GridShownColumn> columns;
    // The model's rows in view order.
    QList<int> rows;
    QString title;
    // The spreadsheet's cells typed (numbers, dates in their formats); without, every cell is the text shown.
    bool cellFormats = true;
};
