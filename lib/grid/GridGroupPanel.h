#pragma once

// The group-by box above the grid's view: the captions of the grouped columns in group order.

#include <QFrame>
#include <QStringList>

class QLabel;

class GridGroupPanel : public QFrame {
    Q_OBJECT
public:
    explicit GridGroupPanel(QWidget *parent = nullptr);

    void setCaptions(const QStringList &captions);
    QStringList captions() const { return m_captions; }

private:
    QStringList m_captions;
    QLabel *m_label;
};
