#pragma once

// The in-place editors a grid gives its columns by the kind of value (a memo for free values, the framework's date
// edit for dates, a line for texts); each shows its cell's text at the top of the cell, as a memo cell needs.

#include "platform/dataset/DbTypes.h"

#include <optional>

class QObject;
class TDataSet;
class QWidget;
class QStyledItemDelegate;

enum class GridColumnEditorKind { Memo, Date, Text };

// The kind for the field type; none for numbers, booleans and binary values.
std::optional<GridColumnEditorKind> gridColumnEditorKind(TFieldType type);
QStyledItemDelegate *createGridColumnEditor(GridColumnEditorKind kind, QObject *parent);
// The editor of every other cell: a line, writing only what was typed.
QStyledItemDelegate *createGridCellEditor(QObject *parent);
// Whether the user typed into a line or memo editor since it was given its cell's text; true for other editors.
bool gridEditorTyped(const QWidget *editor);
// The editor, a line editor made to take its cell's text whole: a line edit cuts any text at 32767 characters
// unless told otherwise, and what was typed into it then wrote the cut text.
QWidget *wholeTextEditor(QWidget *editor);
// Esc with no cell editor open: takes back the row being edited, a new row going with it; false when no row is being
// edited, so that the key goes on (a dialog's Cancel).
bool cancelRowEdit(TDataSet *DataSet);
