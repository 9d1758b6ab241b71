#pragma once

// A menu item that stands for an action: its own name and caption, the action's hint and key shown, and the
// action's enabled and visible state followed.

class QAction;
class QMenu;
class QString;

// The item runs the action; it goes before Before, or at the end without one.
QAction *actionMenuItem(QAction *Action, const QString &Name, QMenu *Menu, QAction *Before = nullptr);
