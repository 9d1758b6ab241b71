#pragma once

// The grid's column auto filter: per column a set of allowed display texts (the empty text stands for a blank
// cell). A row is shown when every filtered column allows its text. While the filter is inactive, or no column is
// filtered, the rows pass through.

#include "lib/grid/GridRowProxy.h"

#include <QMap>
#include <QSet>
#include <QStringList>

class GridAutoFilterProxy : public GridRowProxy {
    Q_OBJECT
public:
    explicit GridAutoFilterProxy(QObject *parent = nullptr);

    // The filter is applied only while active; the column values stay when it is switched off.
    bool isActive() const { return m_active; }
    void setActive(bool active);
    void setColumnFilter(int column, const QStringList &allowedTexts);
    void clearColumnFilter(int column);
    void clearAll();
    QStringList columnFilter(int column) const;
    QMap<int, QStringList> columnFilters() const;
    // While shown, the column headers carry the filter buttons (as their decoration).
    void setButtonsShown(bool shown);
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The distinct display texts of a column over all source rows, in the German order (blank first).
    QStringList distinctTexts(int column) const;

protected:
    void rebuild() override;

private:
    bool accepts(int sourceRow) const;

    QMap<int, QSet<QString>> m_filters;
    bool m_active = false;
    bool m_buttonsShown = false;
};
