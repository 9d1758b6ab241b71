#pragma once

// The framework's radio button; enabling sets the platform's Enabled.

#include "lib/controls/DesignableControl.h"

#include <QRadioButton>

class TovkRadioButton : public QRadioButton, public DesignableControl {
    Q_OBJECT
public:
    explicit TovkRadioButton(QWidget *parent = nullptr);
    TovkRadioButton(const QString &text, QWidget *parent = nullptr);

    void enable(bool bEnable) { setEnabled(bEnable); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
