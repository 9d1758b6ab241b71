#pragma once

// The framework's tab control: a row of tabs without pages of its own.

#include <QTabBar>

class TovkTabControl : public QTabBar {
    Q_OBJECT
public:
    explicit TovkTabControl(QWidget *parent = nullptr);
};
