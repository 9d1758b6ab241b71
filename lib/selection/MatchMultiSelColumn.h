#pragma once

// The check box of the selection dialog's multiple choice. While nothing is chosen yet, the focused row counts as
// chosen: its box is painted greyed on silver grey, so the user sees what OK would take.

#include "lib/grid/CheckBoxColumn.h"

#include <functional>

class TovkMatchMultiSelColumn : public TovkCheckBoxColumn {
    Q_OBJECT
public:
    // Greyed tells whether the row's box stands for the first choice.
    TovkMatchMultiSelColumn(QObject *parent, std::function<bool(const QModelIndex &)> Greyed);

    // The background of the greyed box ($CFCFCF).
    static QColor greyedBackground();

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    std::function<bool(const QModelIndex &)> m_greyed;
};
