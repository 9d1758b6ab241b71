/*
 * Shows the captions as one line in a label, joined by " > ": Country and City read "Country >
 * City". An empty list leaves the label blank.
 */
#include "lib/grid/GridGroupPanel.h"

#include <QHBoxLayout>
#include <QLabel>

GridGroupPanel::GridGroupPanel(QWidget *parent)
    : QFrame(parent)
    , m_label(new QLabel(this))
{
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_label);
    layout->addStretch();
}

void GridGroupPanel::setCaptions(const QStringList &captions)
{
    m_captions = captions;
    m_label->setText(captions.join(QStringLiteral(" > ")));
}
