#pragma once

// The framework's page control. It paints its tabs itself: the active tab in the caption colours of the active or
// inactive window, the tab of a disabled page grey, an image of the control's image list before the caption. Alt +
// a caption's accelerator selects that page. With page save, a page the user selects has its data loaded by the
// standard form it sits on only the first time it is shown since the last reset. It enables or disables all its
// controls at once, and in designer mode it reports presses to the designer.
//
// Tabs are counted as the user sees them: a page whose tab is hidden has no tab index, and the pages after it have
// tab indices one lower than their page indices.

#include "lib/controls/DesignableControl.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QTabWidget>

#include <functional>

class QPainter;
class TovkImageList;
class TovkPageTabBar;

class TovkPageControl;
// Paints the tab TabIndex into Rect of the canvas; the control then writes the page's caption centred over it.
using TDrawTabEvent
    = std::function<void(TovkPageControl *Control, QPainter &Canvas, int TabIndex, const QRect &Rect, bool Active)>;

class TovkPageControl : public QTabWidget, public DesignableControl {
    Q_OBJECT
    Q_PROPERTY(bool UsePageSave MEMBER bUsePageSave)
public:
    explicit TovkPageControl(QWidget *Owner = nullptr);

    // Paints the tab TabIndex; an index beyond the pages draws nothing and warns once.
    virtual void DrawTab(QPainter &Canvas, int TabIndex, const QRect &Rect, bool Active);
    // The user selected a page: with page save its data are loaded, with the standard form's window updates held.
    virtual void Change();
    // Alt + CharCode: selects the first page with a visible, enabled tab whose caption has that accelerator, as a
    // click would; false when there is none.
    bool DialogChar(QChar CharCode);

    // The page of a tab: the page that has this tab index, else the page of that number; -1 beyond the pages.
    int tabPageIndex(int TabIndex) const;
    // -1 for a page whose tab is hidden and for a number that is no page.
    int pageTabIndex(int iPage) const;

    // The Tag of a page (0 for a number that is no page); the second form sets it on every page.
    int pageGetTag(int iPage) const;
    void pageSetTag(int iValue);
    void pageSetTag(int iPage, int iValue);

    // Enables or disables every control of the pages in tab order, when the state changes.
    void ControlsEnable(bool bEnable);

    // Page save. The flag of the active page becomes "1" and the standard form loads the page's data; its result,
    // or -1 on any other form. Without bForce a page whose flag is "1" is left alone (-1).
    int refreshActivePage(bool bForce);
    // Every page is to be loaded again; the active page is loaded now.
    int refreshDetails();
    bool pageSave(int iPage) const;
    // False for a page outside the flag text, which stays as it is.
    bool setPageSave(int iPage, bool bPageSave);

    TovkImageList *Images() const;
    void setImages(TovkImageList *AImages);
    // -1: the page's tab has no image.
    int pageImageIndex(int iPage) const;
    void setPageImageIndex(int iPage, int iImageIndex);

    TDrawTabEvent OnDrawTab;

    // The state of the last ControlsEnable.
    bool bCtrlsEnable = true;
    // One character per page, "1" when its data were loaded since the last reset; position 1 is page 0.
    QString sPageSave;
    bool bUsePageSave = false;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class TovkPageTabBar;

    // Marks the page changes of its lifetime as the user's.
    class UserSelection {
    public:
        explicit UserSelection(TovkPageControl *Control);
        ~UserSelection();
        UserSelection(const UserSelection &) = delete;
        UserSelection &operator=(const UserSelection &) = delete;

    private:
        TovkPageControl *m_control;
    };

    void currentPageChanged();
    // The next page from the current one in the direction of Step (1 or -1) whose tab is shown and enabled, beyond
    // the last tab going on at the first with Wrap; -1 when there is none.
    int nextShownPage(int Step, bool Wrap) const;
    void drawTabContent(QPainter &Canvas, int iPage, const QRect &Rect);
    void drawTabImage(QPainter &Canvas, int iPage, const QRect &Rect) const;
    bool hasFocusedTabs() const;
    // After a press of the left button in designer mode: a press on a tab reports the active page, any other press
    // the control itself.
    void reportDesignerPress(const QMouseEvent *event, bool OnTab);
    void warnTabIndex(int TabIndex);
    void relayoutTabs();

    TovkPageTabBar *m_tabBar;
    QPointer<TovkImageList> m_images;
    int m_userSelections = 0;
    QSet<int> m_warnedTabIndices;
};
