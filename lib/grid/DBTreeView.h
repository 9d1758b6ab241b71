#pragma once

// The tree view of the data tree list: it hands drags, drops and mouse presses to its owner, which decides on
// them, and searches by typing only while its owner allows it. No exception of the owner leaves a handler.
//
// Qt's tree view lays out open nodes by recursion, one call per level, so a long enough chain of open nodes
// overflows the stack. This view opens nodes from the top down and at most MaxOpenLevels levels deep: a node on the
// last of them stays closed, and the user is told so when asking to open it.

#include <QElapsedTimer>
#include <QTreeView>

class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QMouseEvent;

class DBTreeViewOwner {
public:
    virtual ~DBTreeViewOwner() = default;
    // Whether the drag may drop at the event's position; the owner remembers the node under the mouse.
    virtual bool treeDragMove(QDragMoveEvent *event) = 0;
    virtual void treeDrop(QDropEvent *event) = 0;
    // The drag ended, dropped or not.
    virtual void treeDragEnded() = 0;
    // True when the owner took the press or double click (designer mode).
    virtual bool treeMousePress(QMouseEvent *event) = 0;
    // True when the owner handled the key before the view.
    virtual bool treeKeyPress(QKeyEvent *event) = 0;
    virtual void treeContextMenu(const QPoint &globalPos) = 0;
};

class DBTreeView : public QTreeView {
    Q_OBJECT
public:
    DBTreeView(DBTreeViewOwner &owner, QWidget *parent);

    static constexpr int MaxOpenLevels = 1000;

    // Opens every node below Root (the whole tree for an invalid Root) level by level; false when levels beyond
    // MaxOpenLevels stayed closed (the user was told).
    bool expandLevels(const QModelIndex &root = QModelIndex());
    // Opens the node's ancestors from the top down; false when the node lies too deep to be shown.
    bool expandAncestors(const QModelIndex &index);
    // Shows a node without opening more levels than the view can lay out; a node too deep stays hidden.
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

    bool incrementalSearch() const { return m_incrementalSearch; }
    void setIncrementalSearch(bool on) { m_incrementalSearch = on; }
    // Goes over every node in tree order, those below collapsed nodes too, and opens the way to the node found.
    void keyboardSearch(const QString &search) override;
    // Lines between the rows and between the columns, in the style's grid line colour.
    bool gridLines() const { return m_gridLines; }
    void setGridLines(bool on);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int levelOf(const QModelIndex &index) const;
    bool mayOpen(const QModelIndex &index) const { return levelOf(index) < MaxOpenLevels - 1; }
    void closeTooDeep(const QModelIndex &index);
    void dragAt(QDragMoveEvent *event);
    bool ownerTakes(QMouseEvent *event);
    // The node after index in tree order (children first), in index's column; the first node after the last.
    QModelIndex nextInTreeOrder(const QModelIndex &index) const;

    DBTreeViewOwner &m_owner;
    bool m_incrementalSearch = true;
    bool m_gridLines = false;
    bool m_opening = false; // opening nodes itself, within the levels it can lay out
    QString m_searchText; // the characters typed so far
    QElapsedTimer m_searchTyped; // since the last character
};
