#pragma once

// The text of a shown cell: the model's display text as it is, or for a value the model hands over untyped as text
// the German form (decimal comma, "dd.MM.yyyy"); the process locale is never consulted.

#include <QString>

class QAbstractItemModel;
class QVariant;

QString GermanValueText(const QVariant &value);
QString GridCellText(const QAbstractItemModel &model, int row, int column);
