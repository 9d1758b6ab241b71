#pragma once

// The grid's grouping: the rows of the source ordered by one or more group columns (German order, see
// GridSortKeys; within a group the source's order stays), with one group row before each group. A group row
// stands for no source row; it shows the group's column caption, its value and the group's summaries across the
// view's row. Groups start collapsed; expanding or collapsing one inserts or removes its rows only.

#include "lib/grid/GridRowProxy.h"
#include "lib/grid/GridSummaries.h"

#include <QList>
#include <QMap>
#include <QSet>

#include <optional>

class GridColumnKeys;

class GridGroupProxy : public GridRowProxy {
    Q_OBJECT
public:
    explicit GridGroupProxy(QObject *parent = nullptr);

    QList<int> groupColumns() const { return m_columns; }
    void setGroupColumns(const QList<int> &columns);
    // Off: no group rows, the group columns kept for when it is on again.
    bool isGroupingOn() const { return m_on; }
    void setGroupingOn(bool on);

    // True while group rows are shown (grouping on and group columns set).
    bool hasGroupRows() const { return !isPassingThrough(); }
    bool isGroupRow(int row) const;
    // The group column's position (0 = first group column) of a group row; -1 for other rows.
    int groupLevel(int row) const;
    bool isExpanded(int row) const;
    void setExpanded(int row, bool expanded);
    void setAllExpanded(bool expanded);
    // Expands the groups around a source row so that it is shown.
    void expandToSourceRow(int sourceRow);
    // The records in group order: the position of a source row and the source row at a position (the source's
    // order while grouping is off).
    int positionOfSourceRow(int sourceRow) const;
    int sourceRowAtPosition(int position) const;
    // The source rows of the group shown at a row.
    std::vector<int> groupSourceRows(int row) const;

    // The summaries shown in the group rows of a group column.
    QList<GridSummaryItem> groupSummaries(int groupColumn) const { return m_summaries.value(groupColumn); }
    void setGroupSummaries(int groupColumn, const QList<GridSummaryItem> &items);
    QMap<int, QList<GridSummaryItem>> allGroupSummaries() const { return m_summaries; }
    void setAllGroupSummaries(const QMap<int, QList<GridSummaryItem>> &summaries);
    // The value of the group row's summary item (by its index in the list of its group column).
    QVariant groupSummaryValue(int row, int item) const;
    // "<caption> : <value>" and, when summaries exist, their texts in brackets.
    QString groupText(int row) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    void rebuild() override;

private:
    struct Group {
        int level = 0;
        int parent = -1;
        // The group's records: [first, end) of m_order.
        int first = 0;
        int end = 0;
        bool expanded = false;
        std::vector<int> children;
        mutable std::vector<std::optional<QVariant>> summaries;
    };
    static int groupEntry(int group) { return -group - 1; }
    int groupAt(int row) const;
    void summariesChanged();
    void computeLevelSummary(int level, int item) const;
    void buildGroups(int level, int parent, int first, int end, const std::vector<GridColumnKeys> &keys);
    void appendVisible(int group, std::vector<int> &rows) const;
    QString groupPath(int group) const;
    QString valueText(const Group &group) const;

    QList<int> m_columns;
    QMap<int, QList<GridSummaryItem>> m_summaries;
    bool m_on = false;
    // Source rows ordered by the group columns.
    std::vector<int> m_order;
    mutable std::vector<int> m_positions;
    std::vector<Group> m_groups;
    std::vector<int> m_topGroups;
    // Expanded groups by their value path, kept over rebuilds.
    QSet<QString> m_expandedPaths;
};
