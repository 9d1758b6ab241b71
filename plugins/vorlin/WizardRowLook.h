#pragma once

// How the import wizard's grids and tree draw their rows: bold, grey or red by a rule over fields of the same row.
// The rule goes on the whole view; a check-box column keeps it through a column delegate of its own, since a
// column's delegate replaces the view's.

#include "lib/grid/CheckBoxColumn.h"

#include <QColor>
#include <QStyledItemDelegate>

#include <functional>

struct RowLook {
    bool bold = false;
    QColor colour;
};
// The look of a row from the text of its fields.
using RowRule = std::function<RowLook(const std::function<QString(const char *Field)> &Value)>;
// The view's column of a field; -1 when it has none.
using ColumnOfField = std::function<int(const char *Field)>;

class RowStyleDelegate : public QStyledItemDelegate {
public:
    RowStyleDelegate(QObject *Parent, ColumnOfField ColumnOf, RowRule Rule);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    ColumnOfField m_columnOf;
    RowRule m_rule;
};

// A 1/0 column shown as a check box in the row's look. Without OnClick it only shows the value; with it, a click
// or the space key calls OnClick with the cell and whether its box is ticked, and writes nothing itself.
class RowCheckColumn : public TovkCheckBoxColumn {
public:
    using ClickHandler = std::function<void(const QModelIndex &Index, bool Checked)>;
    RowCheckColumn(QObject *Parent, ColumnOfField ColumnOf, RowRule Rule, ClickHandler OnClick = {});

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

private:
    ColumnOfField m_columnOf;
    RowRule m_rule;
    ClickHandler m_onClick;
};
