/*
 * Holds values without acting on them. Most settings are public members that Qt properties read
 * and write directly; the active flag goes through accessors. No property has a change signal, so
 * a new value takes effect only when a reader looks at it again.
 */
#pragma once

// The settings of a tree list's image and sort fields. The tree list it belongs to interprets them.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class TovkTreeFieldParams : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Enabled MEMBER Enabled)
    Q_PROPERTY(bool ImgPropsEnabled MEMBER ImgPropsEnabled)
    Q_PROPERTY(QString ImgFieldName MEMBER ImgFieldName)
    Q_PROPERTY(int ImgIdxFolder MEMBER ImgIdxFolder)
    Q_PROPERTY(int ImgIdxLeaf MEMBER ImgIdxLeaf)
    Q_PROPERTY(QString SortFieldName MEMBER SortFieldName)
    Q_PROPERTY(bool SortFieldEnabled MEMBER SortFieldEnabled)
    Q_PROPERTY(bool SortFieldActive READ SortFieldActive WRITE setSortFieldActive)
public:
    explicit TovkTreeFieldParams(QWidget *TreeList = nullptr);

    QWidget *TreeList() const { return m_treeList; }

    bool SortFieldActive() const { return m_sortFieldActive; }
    void setSortFieldActive(bool Value) { m_sortFieldActive = Value; }

    bool Enabled = false;
    bool ImgPropsEnabled = true;
    QString ImgFieldName = QStringLiteral("TV_IMG");
    int ImgIdxFolder = 0;
    int ImgIdxLeaf = 1;
    QString SortFieldName;
    bool SortFieldEnabled = false;

private:
    // Becomes null when the widget is destroyed, so TreeList() then returns null, not a dangling
    // pointer.
    QPointer<QWidget> m_treeList;
    bool m_sortFieldActive = false;
};
