/*
 * Finds a page's tab widget from the page's parents and answers questions about the page through
 * it. The other functions all start with pageControlOf, so a null or foreign widget gives false.
 */
#include "lib/controls/TabSheets.h"

#include <QStackedWidget>
#include <QTabWidget>

QTabWidget *pageControlOf(const QWidget *sheet)
{
    // A page sits in the tab widget's stack.
    const QWidget *stack = sheet ? sheet->parentWidget() : nullptr;
    auto *pages = qobject_cast<const QStackedWidget *>(stack);
    auto *pageControl = pages ? qobject_cast<QTabWidget *>(pages->parentWidget()) : nullptr;
    // The indexOf test confirms that the tab widget really lists this widget as a page.
    return pageControl && pageControl->indexOf(const_cast<QWidget *>(sheet)) >= 0 ? pageControl : nullptr;
}

bool isTabSheet(const QObject *obj)
{
    return obj && obj->isWidgetType() && pageControlOf(static_cast<const QWidget *>(obj));
}

bool isHiddenTabSheet(const QWidget *sheet)
{
    const QTabWidget *pageControl = pageControlOf(sheet);
    return pageControl && !pageControl->isTabVisible(pageControl->indexOf(const_cast<QWidget *>(sheet)));
}

bool isActiveTabSheet(const QWidget *sheet)
{
    const QTabWidget *pageControl = pageControlOf(sheet);
    return pageControl && pageControl->currentWidget() == sheet;
}

bool activateTabSheet(QWidget *sheet)
{
    QTabWidget *pageControl = pageControlOf(sheet);
    if (!pageControl)
        return false;
    pageControl->setCurrentWidget(sheet);
    // Checked afterwards, because setCurrentWidget reports nothing about whether the page became
    // current.
    return pageControl->currentWidget() == sheet;
}
