#pragma once

// The tree view of the data tree list: it hands drags, drops and mouse presses to its owner, which decides on
// them, and searches by typing only while its owner allows it. No exception of the owner leaves a handler.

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

    bool incrementalSearch() const { return m_incrementalSearch; }
    void setIncrementalSearch(bool on) { m_incrementalSearch = on; }
    void keyboardSearch(const QString &search) override;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void dragAt(QDragMoveEvent *event);
    bool ownerTakes(QMouseEvent *event);

    DBTreeViewOwner &m_owner;
    bool m_incrementalSearch = true;
};
