#pragma once

// The text of a shown cell: the model's display text as it is, or for a value the model hands over untyped as text
// the German form (decimal comma, "dd.MM.yyyy"); the process locale is never consulted.

#include "lib/grid/GridExportSource.h"

#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QVariant;

QString GermanValueText(const QVariant &value);
QString GridCellText(const QAbstractItemModel &model, int row, int column);
// The shown texts of one model row in view order, and the captions of the shown columns.
QStringList GridRowTexts(const GridExportSource &source, int row);
QStringList GridCaptions(const GridExportSource &source);
