/*
 * Extends QTabWidget with self-painted tabs, page tags and images, and details that are refreshed
 * when the user opens a page. The private tab row forwards painting, accelerators, arrow keys and
 * designer presses to the control. A UserSelection scope is open while user input is handled;
 * currentPageChanged calls Change only within one, so a page selected by code alone refreshes
 * nothing. Two ways of counting meet here: a page index counts hidden tabs too, a tab index the
 * visible ones, and pageTabIndex and tabPageIndex convert between them. The flags in sPageSave
 * tell which pages already have their details.
 */
#include "lib/controls/ovkPageControl.h"

#include "lib/controls/ControlColors.h"
#include "lib/controls/ControlState.h"
#include "lib/controls/EventGuard.h"
#include "lib/controls/FormRoles.h"
#include "lib/controls/ovkImageList.h"
#include "lib/foundation/FlagStrings.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QShortcutEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>

#include <exception>

namespace {

// Both values are kept as properties of the page widgets, so they stay with a page when its index
// changes.
const char *const TagProperty = "Tag";
const char *const ImageIndexProperty = "ImageIndex";
// Image and caption keep this distance from the tab's edges.
constexpr int ImageLeft = 4;
constexpr int ImageTop = 2;
constexpr int CaptionInset = 2;

bool hasAccelerator(const QString &Caption, QChar CharCode)
{
    // For "&Daten" the mnemonic is Alt+D; without its modifier it equals the key of "d" or "D". A
    // caption without a mnemonic gives an empty sequence and never matches.
    const QKeySequence mnemonic = QKeySequence::mnemonic(Caption);
    return !mnemonic.isEmpty() && mnemonic[0].key() == Qt::Key(CharCode.toUpper().unicode());
}

} // namespace

// The tab row of the page control: the tabs are painted by the control, the presses, keys and accelerators that
// select a page are the user's.
class TovkPageTabBar : public QTabBar {
public:
    explicit TovkPageTabBar(TovkPageControl *Pages)
        : QTabBar(Pages)
        , m_pages(Pages)
    {
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Shortcut)
            return takeAccelerator(static_cast<QShortcutEvent *>(event));
        if (!selectsByUser(event->type()))
            return QTabBar::event(event);
        // The selection signal arrives while the base class handles the event, so the scope has to
        // span that call. The key handler below runs inside it too.
        TovkPageControl::UserSelection user(m_pages);
        return QTabBar::event(event);
    }

    // Qt's own arrows also select a page whose tab is hidden.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right) {
            QTabBar::keyPressEvent(event);
            return;
        }
        // In a mirrored layout the tabs run from right to left, so the right arrow leads back.
        const int back = isRightToLeft() ? Qt::Key_Right : Qt::Key_Left;
        if (const int page = m_pages->nextShownPage(event->key() == back ? -1 : 1, false); page >= 0)
            m_pages->setCurrentIndex(page);
    }

    // A double click comes here too, through the inherited double-click handling.
    void mousePressEvent(QMouseEvent *event) override
    {
        // The base class goes first: it selects the pressed tab, and the report then names that
        // tab's page.
        QTabBar::mousePressEvent(event);
        m_pages->reportDesignerPress(event, tabAt(event->position().toPoint()) >= 0);
    }

    QSize tabSizeHint(int index) const override
    {
        QSize size = QTabBar::tabSizeHint(index);
        const TovkImageList *images = m_pages->Images();
        // Images come from the control's own list and not from Qt's tab icons, so their room is
        // added here. A 16 by 16 image widens the tab by 20 pixels and asks for a height of at
        // least 20.
        if (images && m_pages->pageImageIndex(index) >= 0) {
            size.rwidth() += images->Width() + ImageLeft;
            size.setHeight(qMax(size.height(), images->Height() + 2 * ImageTop));
        }
        return size;
    }

    void paintEvent(QPaintEvent *) override
    {
        // A failure is told once: a message over the tabs would bring the next paint and the next failure.
        try {
            paintTabs();
        } catch (...) {
            if (!m_paintFailed)
                reportEventException(std::current_exception(), m_pages, QStringLiteral("TovkPageControl.DrawTab"));
            // The flag is not reset: after the first report, later failures of this tab row stay
            // silent.
            m_paintFailed = true;
        }
    }

private:
    static bool selectsByUser(QEvent::Type Type)
    {
        return Type == QEvent::MouseButtonPress || Type == QEvent::KeyPress || Type == QEvent::Wheel;
    }

    // The tab row's own mnemonics would also select pages with hidden or disabled tabs; the control decides.
    bool takeAccelerator(const QShortcutEvent *event)
    {
        const QKeySequence key = event->key();
        if (!key.isEmpty())
            runGuarded(m_pages, QStringLiteral("TovkPageControl.DialogChar"),
                [this, &key] { m_pages->DialogChar(QChar(char32_t(key[0].key()))); });
        // Taken even when no page matches, so that the base class does not act on the key.
        return true;
    }

    // The active tab last, as it overlaps its neighbours.
    void paintTabs()
    {
        QStylePainter painter(this);
        int activeTabIndex = -1;
        int tabIndex = 0;
        for (int i = 0; i < count(); ++i) {
            if (!isTabVisible(i))
                continue;
            // With four pages, the second hidden and the third active, pages 0 and 3 are painted
            // as tabs 0 and 2, then page 2 as tab 1.
            if (i == currentIndex())
                activeTabIndex = tabIndex;
            else
                paintTab(painter, i, tabIndex);
            ++tabIndex;
        }
        if (activeTabIndex >= 0)
            paintTab(painter, currentIndex(), activeTabIndex);
    }

    void paintTab(QStylePainter &Painter, int Index, int TabIndex)
    {
        QStyleOptionTab option;
        initStyleOption(&option, Index);
        // Without text and icon the style draws the bare tab shape; DrawTab fills in the content,
        // inset so that the border stays visible.
        option.text.clear();
        option.icon = QIcon();
        Painter.drawControl(QStyle::CE_TabBarTabShape, option);
        m_pages->DrawTab(Painter, TabIndex, option.rect.adjusted(2, 2, -2, -1), Index == currentIndex());
    }

    TovkPageControl *m_pages;
    bool m_paintFailed = false;
};

// --- The page control ------------------------------------------------------------------------------------------------

TovkPageControl::UserSelection::UserSelection(TovkPageControl *Control)
    : m_control(Control)
{
    // A counter instead of a flag, because scopes can nest: the end of an inner one must not end
    // the outer one.
    ++m_control->m_userSelections;
}

TovkPageControl::UserSelection::~UserSelection()
{
    --m_control->m_userSelections;
}

TovkPageControl::TovkPageControl(QWidget *Owner)
    : QTabWidget(Owner)
    , m_tabBar(new TovkPageTabBar(this))
{
    // Qt wants its tab bar replaced before the first page is added, hence in the constructor.
    setTabBar(m_tabBar);
    connect(this, &QTabWidget::currentChanged, this, &TovkPageControl::currentPageChanged);
}

void TovkPageControl::currentPageChanged()
{
    if (m_userSelections > 0)
        runGuarded(this, QStringLiteral("TovkPageControl.Change"), [this] { Change(); });
}

void TovkPageControl::Change()
{
    IovkStandardForm *form = standardFormOf(this);
    if (form)
        form->lockwindow();
    // The guard unlocks the form on every way out, also when the refresh throws. A control without
    // a form is refreshed without locking.
    const auto unlock = qScopeGuard([form] {
        if (form)
            form->unlockwindow();
    });
    if (bUsePageSave)
        refreshActivePage(false);
}

bool TovkPageControl::DialogChar(QChar CharCode)
{
    for (int i = 0; i < count(); ++i) {
        // The first match in page order wins; hidden and disabled tabs are passed over, so their
        // letter can serve a later page.
        if (!isTabVisible(i) || !isTabEnabled(i) || !hasAccelerator(tabText(i), CharCode))
            continue;
        UserSelection user(this);
        setCurrentIndex(i);
        return true;
    }
    return false;
}

void TovkPageControl::keyPressEvent(QKeyEvent *event)
{
    // Covers both ways below, Qt's own key handling and the Ctrl+Tab step.
    UserSelection user(this);
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (!tab || !(event->modifiers() & Qt::ControlModifier)) {
        QTabWidget::keyPressEvent(event);
        return;
    }
    // Qt's own Ctrl+Tab also selects a page whose tab is hidden, as a wizard hides the pages it has not reached: the
    // shown, enabled tabs take turns.
    const int step = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier) ? -1 : 1;
    if (const int page = nextShownPage(step, true); page >= 0)
        setCurrentIndex(page);
    event->accept();
}

int TovkPageControl::nextShownPage(int Step, bool Wrap) const
{
    // Starts one step away and stops before coming round, so the current page is never the result;
    // with a single page it is -1.
    for (int i = 1; i < count(); ++i) {
        int page = currentIndex() + Step * i;
        // The count is added because % keeps the sign: from page 0 of 4 a step back gives -1, then
        // -1 + 4 = 3. From page 3 a step forward gives 4 % 4 = 0.
        if (Wrap)
            page = (page % count() + count()) % count();
        else if (page < 0 || page >= count())
            return -1;
        if (isTabVisible(page) && isTabEnabled(page))
            return page;
    }
    return -1;
}

// --- Tabs and pages --------------------------------------------------------------------------------------------------

int TovkPageControl::pageTabIndex(int iPage) const
{
    // A hidden page has no tab index, just like one out of range.
    if (iPage < 0 || iPage >= count() || !isTabVisible(iPage))
        return -1;
    int tabIndex = 0;
    for (int i = 0; i < iPage; ++i) {
        if (isTabVisible(i))
            ++tabIndex;
    }
    return tabIndex;
}

int TovkPageControl::tabPageIndex(int TabIndex) const
{
    for (int i = 0; i < count(); ++i) {
        if (pageTabIndex(i) == TabIndex)
            return i;
    }
    // An index beyond the visible tabs but below the page count is taken as a page index: with one
    // of four pages hidden, 3 gives page 3.
    return TabIndex >= 0 && TabIndex < count() ? TabIndex : -1;
}

int TovkPageControl::pageGetTag(int iPage) const
{
    const QWidget *page = widget(iPage);
    // A page that does not exist and a page without a tag both give 0.
    return page ? page->property(TagProperty).toInt() : 0;
}

void TovkPageControl::pageSetTag(int iValue)
{
    for (int i = 0; i < count(); ++i)
        pageSetTag(i, iValue);
}

void TovkPageControl::pageSetTag(int iPage, int iValue)
{
    if (QWidget *page = widget(iPage))
        page->setProperty(TagProperty, iValue);
}

TovkImageList *TovkPageControl::Images() const
{
    return m_images;
}

void TovkPageControl::setImages(TovkImageList *AImages)
{
    m_images = AImages;
    // The width of the images is part of each tab's size, so another list needs a new layout.
    relayoutTabs();
}

int TovkPageControl::pageImageIndex(int iPage) const
{
    const QWidget *page = widget(iPage);
    const QVariant index = page ? page->property(ImageIndexProperty) : QVariant();
    // An unset property must not read as 0, which is the first image; -1 stands for no image.
    return index.isValid() ? index.toInt() : -1;
}

void TovkPageControl::setPageImageIndex(int iPage, int iImageIndex)
{
    if (QWidget *page = widget(iPage)) {
        page->setProperty(ImageIndexProperty, iImageIndex);
        relayoutTabs();
    }
}

// The tab row measures its tabs again only when its icon size is set.
void TovkPageControl::relayoutTabs()
{
    m_tabBar->setIconSize(m_tabBar->iconSize());
}

// --- Drawing ---------------------------------------------------------------------------------------------------------

void TovkPageControl::DrawTab(QPainter &Canvas, int TabIndex, const QRect &Rect, bool Active)
{
    const int page = tabPageIndex(TabIndex);
    if (page < 0)
        return warnTabIndex(TabIndex);
    Canvas.save();
    // Gives the painter back unchanged, whatever an OnDrawTab handler sets and also when it
    // throws, since the next tab uses the same one.
    const auto restore = qScopeGuard([&Canvas] { Canvas.restore(); });
    QColor background = colorToQColor(clBtnFace);
    QColor text = colorToQColor(isTabEnabled(page) ? clBtnText : clGrayText);
    // The active tab wears the colours of a window's title bar, active or inactive by the focus;
    // in designer mode it looks like the others.
    if (Active && !DesignerMode()) {
        const bool focused = hasFocusedTabs();
        background = colorToQColor(focused ? clActiveCaption : clInactiveCaption);
        text = colorToQColor(focused ? clCaptionText : clInactiveCaptionText);
    }
    Canvas.setPen(text);
    // A handler paints background and image itself. The caption is drawn over its work afterwards,
    // centred in the full rectangle.
    if (OnDrawTab) {
        OnDrawTab(this, Canvas, TabIndex, Rect, Active);
        Canvas.drawText(Rect, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, tabText(page));
        return;
    }
    Canvas.fillRect(Rect, background);
    drawTabContent(Canvas, page, Rect);
}

void TovkPageControl::drawTabContent(QPainter &Canvas, int iPage, const QRect &Rect)
{
    QRect textArea = Rect;
    if (m_images && pageImageIndex(iPage) >= 0) {
        drawTabImage(Canvas, iPage, Rect);
        // The caption is centred in the room right of the image: a 16 pixel image moves its left
        // edge by 20. The room is kept even when the index has no picture in the list.
        textArea.setLeft(Rect.left() + m_images->Width() + ImageLeft);
    }
    const QRect captionArea = textArea.adjusted(CaptionInset, CaptionInset, -CaptionInset, -CaptionInset);
    Canvas.drawText(captionArea, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, tabText(iPage));
}

void TovkPageControl::drawTabImage(QPainter &Canvas, int iPage, const QRect &Rect) const
{
    const QPixmap image = m_images->image(pageImageIndex(iPage));
    // The list returns a null pixmap for an index it does not hold.
    if (image.isNull())
        return;
    const QPoint origin(Rect.left() + ImageLeft, Rect.top() + ImageTop);
    if (isTabEnabled(iPage))
        Canvas.drawPixmap(origin, image);
    else
        Canvas.drawPixmap(origin, QIcon(image).pixmap(image.size(), QIcon::Disabled));
}

// The control is the application's active control when its tab row has the focus.
bool TovkPageControl::hasFocusedTabs() const
{
    const QWidget *focused = QApplication::focusWidget();
    return focused && (focused == this || focused == m_tabBar);
}

// Once per index: a message shown from painting would bring the next paint and the same message again.
void TovkPageControl::warnTabIndex(int TabIndex)
{
    if (m_warnedTabIndices.contains(TabIndex))
        return;
    m_warnedTabIndices.insert(TabIndex);
    IntWarning(QStringLiteral("TovkPageControl.DrawTab : count"), this);
}

// --- Enabling, page save ---------------------------------------------------------------------------------------------

void TovkPageControl::ControlsEnable(bool bEnable)
{
    // Compares with the last state set through this method; a control enabled or disabled
    // elsewhere is not noticed.
    if (bEnable == bCtrlsEnable)
        return;
    ctrlEnableAll(this, bEnable);
    bCtrlsEnable = bEnable;
}

int TovkPageControl::refreshActivePage(bool bForce)
{
    const int page = currentIndex();
    // A page already flagged is skipped unless forced; -1 says that nothing was refreshed.
    if (!bForce && pageSave(page))
        return -1;
    // Flag positions count from 1, so page 2 has flag 3. It is set before the form is called, so
    // an unforced call coming back here during the refresh does nothing.
    SetFlagAt(sPageSave, page + 1, true);
    IovkStandardForm *form = standardFormOf(this);
    return form ? form->refreshDetailsPages(page) : -1;
}

int TovkPageControl::refreshDetails()
{
    // One cleared flag per page, "000" for three pages. The active page is refreshed at once, the
    // others when the user opens them, provided bUsePageSave is set.
    sPageSave = strRepeat(QStringLiteral("0"), count());
    return refreshActivePage(false);
}

bool TovkPageControl::pageSave(int iPage) const
{
    return GetFlagAt(sPageSave, iPage + 1);
}

bool TovkPageControl::setPageSave(int iPage, bool bPageSave)
{
    return SetFlagAt(sPageSave, iPage + 1, bPageSave);
}

// --- Designer mode ---------------------------------------------------------------------------------------------------

// A double click comes here too, through the inherited double-click handling.
void TovkPageControl::mousePressEvent(QMouseEvent *event)
{
    QTabWidget::mousePressEvent(event);
    reportDesignerPress(event, false);
}

void TovkPageControl::reportDesignerPress(const QMouseEvent *event, bool OnTab)
{
    if (!DesignerMode() || event->button() != Qt::LeftButton)
        return;
    // A press on a tab stands for its page, which can then be chosen in the designer; a press
    // beside the tabs, or without a page, stands for the control.
    QWidget *control = OnTab && currentWidget() ? currentWidget() : this;
    if (event->type() == QEvent::MouseButtonDblClick)
        m_designer.reportDblClick(parentWidget(), control);
    else
        m_designer.reportClick(parentWidget(), control);
}
