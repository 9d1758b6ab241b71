#pragma once

// The class library's alignment of controls in their parent: top- and bottom-aligned children are stacked along
// the full width, left- and right-aligned ones along the height that remains, and a client-aligned child fills
// the rest. Each child keeps its own height (top, bottom) or width (left, right). Children are placed in the
// order they were aligned, so a splitter aligned after a panel sits beside it.

#include <QLayout>
#include <QList>

class QWidget;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

class AlignLayout : public QLayout {
    Q_OBJECT
public:
    explicit AlignLayout(QWidget *parent);
    ~AlignLayout() override;

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

    TAlign alignOf(const QWidget *widget) const;
    void setAlignOf(QWidget *widget, TAlign align);

private:
    struct Entry {
        QLayoutItem *item;
        TAlign align;
    };
    QList<Entry> m_entries;
};

// The alignment of a control in its parent's align layout; alNone when the parent has none.
TAlign controlAlign(const QWidget *widget);
// Aligns the control in its parent, which gets an align layout when it has no layout yet; alNone releases it
// where it stands.
void setControlAlign(QWidget *widget, TAlign align);
// Places the aligned children of the container again, after one of them changed its size.
void realignControls(QWidget *container);
