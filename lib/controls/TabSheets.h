#pragma once

// The class library's page control and tab sheets in Qt: a QTabWidget and its pages.

class QObject;
class QTabWidget;
class QWidget;

// The page control whose page the widget is; nil when it is no page.
QTabWidget *pageControlOf(const QWidget *sheet);
bool isTabSheet(const QObject *obj);
// A page whose tab is hidden.
bool isHiddenTabSheet(const QWidget *sheet);
bool isActiveTabSheet(const QWidget *sheet);
// Makes the page the active one of its page control; true when it is active afterwards.
bool activateTabSheet(QWidget *sheet);
