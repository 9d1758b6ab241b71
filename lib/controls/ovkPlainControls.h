#pragma once

// The framework's names for controls that add nothing to their Qt class, so that forms use one set of names.

#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

class TovkPopupMenu : public QMenu {
    Q_OBJECT
public:
    using QMenu::QMenu;
};

class TovkMainMenu : public QMenuBar {
    Q_OBJECT
public:
    using QMenuBar::QMenuBar;
};

class TovkToolBar : public QToolBar {
    Q_OBJECT
public:
    using QToolBar::QToolBar;
};

class TovkStatusBar : public QStatusBar {
    Q_OBJECT
public:
    using QStatusBar::QStatusBar;
};

class TovkTimer : public QTimer {
    Q_OBJECT
public:
    using QTimer::QTimer;
};
