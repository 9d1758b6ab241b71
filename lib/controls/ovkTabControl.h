#pragma once

// The framework's tab control: a row of tabs without pages of its own.

#include "lib/controls/DesignableControl.h"

#include <QTabBar>

class TovkTabControl : public QTabBar, public DesignableControl {
    Q_OBJECT
public:
    explicit TovkTabControl(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
