#pragma once

// The bands over the feature tree's column captions: each band spans its columns and shows its caption; it follows
// the column widths and the horizontal scrolling of the tree.

#include <QList>
#include <QStringList>
#include <QWidget>

class QTreeView;

class MerkmalBandHeader : public QWidget {
    Q_OBJECT
public:
    explicit MerkmalBandHeader(QTreeView *Tree, QWidget *parent = nullptr);

    // The band captions and, per tree column, the index of its band. Hidden while no band has a caption.
    void setBands(const QStringList &Captions, const QList<int> &BandOfColumn);
    const QStringList &bands() const { return m_captions; }
    // The band's place in the header's coordinates; empty for a band without columns.
    QRect bandRect(int Band) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTreeView *m_tree;
    QStringList m_captions;
    QList<int> m_bandOfColumn;
};
