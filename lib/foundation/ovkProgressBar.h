#pragma once

// The framework's progress bar on a form: a QProgressBar whose hint is its tool tip.

#include <QProgressBar>
#include <QString>

class TovkProgressBar : public QProgressBar {
public:
    using QProgressBar::QProgressBar;

    QString Hint() const { return toolTip(); }
    void setHint(const QString &Text) { setToolTip(Text); }
};
