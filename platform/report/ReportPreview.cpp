/*
 * Shows a laid-out report as a scrolling column of pages and keeps scroll position, current page
 * and tool bar in step. The page buttons and the page number go through showPage, which scrolls
 * the column; scrolling by hand comes back through pageScrolled, which works out the page. While
 * the code itself moves the scroll bar, m_placingPages mutes that way back. A new zoom, document
 * or viewport size resizes the column and then shows the current page again. Printing hands the
 * document to a replaceable routine that the previews share.
 */
#include "platform/report/ReportPreview.h"

#include "platform/core/Exception.h"
#include "platform/core/InternalWarning.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

namespace {

// Pixels of grey below each page, the last one included.
constexpr int PageGap = 8;

// Refers to the preview's own document, so assigning a new one there changes what is drawn;
// setPageWidth must run afterwards to fit the view's height to the new pages.
class PagesView : public QWidget {
public:
    explicit PagesView(const ReportDocument &Document)
        : m_document(Document)
    {
    }

    // Page width in pixels; the height follows the page's proportions.
    void setPageWidth(int Width)
    {
        // A very narrow viewport can ask for zero or less, hence the lower limit.
        m_pageWidth = qMax(1, Width);
        const int pages = int(m_document.pages.size());
        // Three pages of 210 by 297 at a width of 420 are 594 high with a step of 602, which makes
        // the view 1806 high and puts the page tops at 0, 602 and 1204.
        setFixedSize(m_pageWidth, pages * pageStep());
        update();
    }

    int pageTop(int Index) const { return Index * pageStep(); }
    // The page that holds the line Y of the view.
    int pageAt(int Y) const { return qBound(0, Y / pageStep(), qMax(0, int(m_document.pages.size()) - 1)); }

protected:
    void paintEvent(QPaintEvent *Event) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::gray);
        // Only the pages in the exposed area are laid out and drawn.
        const int last = pageAt(Event->rect().bottom());
        // Without pages pageAt still answers 0, so the test against the page count keeps the loop
        // from running.
        for (int i = pageAt(Event->rect().top()); i <= last && i < m_document.pages.size(); ++i) {
            const QRect page(0, pageTop(i), m_pageWidth, pageHeight());
            painter.fillRect(page, Qt::white);
            // Saved and restored for each page, or the shifts and clips of the pages would add up.
            painter.save();
            painter.translate(page.topLeft());
            // The view is one page wide, so the page scales to the view's width.
            painter.setClipRect(QRect(QPoint(0, 0), page.size()));
            paintReportPage(painter, m_document, i);
            painter.restore();
        }
    }

private:
    int pageHeight() const { return int(m_pageWidth * m_document.pageSize.height() / m_document.pageSize.width()); }
    int pageStep() const { return pageHeight() + PageGap; }

    const ReportDocument &m_document;
    int m_pageWidth = 1;
};

PagesView &pagesIn(const QScrollArea *Scroll)
{
    // The cast holds because the constructor gives the scroll area a PagesView and the class sets
    // no other widget.
    return *static_cast<PagesView *>(Scroll->widget());
}

// A printer that cannot take the report (none installed, or it refuses) raises, so that the caller tells it.
void printOnDefaultPrinter(const ReportDocument &Document)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    QPainter painter;
    if (!paintReportPages(painter, printer, Document))
        throw Exception(QStringLiteral("Der Bericht konnte nicht gedruckt werden."));
}

ReportPreview::Printer &installedPrinter()
{
    // Created at first use; returned by reference so that setPrinter can exchange it for all
    // previews at once.
    static ReportPreview::Printer printer = printOnDefaultPrinter;
    return printer;
}

// The tool bar's print: a printer routine that fails is told as a warning, for nothing may leave the handler.
void printFromToolBar(ReportPreview *Preview) noexcept
{
    QString failure;
    try {
        Preview->print();
        return;
    } catch (const std::exception &E) {
        failure = QString::fromLocal8Bit(E.what());
    } catch (...) {
        failure = QStringLiteral("unbekannter Fehler");
    }
    try {
        reportInternalWarning(QStringLiteral("Drucken: ") + failure);
    } catch (...) {
        // The warning's own failure has nowhere left to go.
    }
}

} // namespace

ReportPreview::ReportPreview(QWidget *Parent)
    : QWidget(Parent)
    , m_scroll(new QScrollArea(this))
{
    // The tool bar comes first, because updatePageControls and the resize handling use its page
    // field, label and buttons.
    buildToolBar();
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setWidget(new PagesView(m_document));
    // The viewport's size decides the page width, and it can change without the preview's own size
    // changing.
    m_scroll->viewport()->installEventFilter(this);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &ReportPreview::pageScrolled);
    // The keys reach the preview through its pages, which scroll with the arrow and page keys.
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_scroll);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_scroll, 1);
    updatePageControls();
}

void ReportPreview::buildToolBar()
{
    m_toolBar = new QToolBar(this);
    connect(
        m_toolBar->addAction(QStringLiteral("Drucken")), &QAction::triggered, this, [this] { printFromToolBar(this); });
    m_toolBar->addSeparator();
    m_zoomGroup = new QActionGroup(this);
    addZoomAction(QStringLiteral("Ganze Seite"), ReportZoom::WholePage);
    // Matches the initial value of m_zoom. setChecked does not emit triggered, so setZoom does not
    // run while the preview is still being built.
    addZoomAction(QStringLiteral("Seitenbreite"), ReportZoom::PageWidth)->setChecked(true);
    addZoomAction(QStringLiteral("100 %"), ReportZoom::Percent100);
    m_toolBar->addSeparator();
    m_previous = m_toolBar->addAction(style()->standardIcon(QStyle::SP_ArrowLeft), QStringLiteral("Vorherige Seite"));
    connect(m_previous, &QAction::triggered, this, [this] { showPage(m_page - 1); });
    m_toolBar->addWidget(new QLabel(QStringLiteral(" Seite "), m_toolBar));
    m_pageNumber = new QSpinBox(m_toolBar);
    // A typed number counts only once it is complete: typing 12 does not go to page 1 on the way.
    m_pageNumber->setKeyboardTracking(false);
    connect(m_pageNumber, &QSpinBox::valueChanged, this, [this](int Number) { showPage(Number - 1); });
    m_toolBar->addWidget(m_pageNumber);
    m_pageCount = new QLabel(m_toolBar);
    m_toolBar->addWidget(m_pageCount);
    m_next = m_toolBar->addAction(style()->standardIcon(QStyle::SP_ArrowRight), QStringLiteral("Nächste Seite"));
    connect(m_next, &QAction::triggered, this, [this] { showPage(m_page + 1); });
    QAction *beforeClose = m_toolBar->addSeparator();
    m_close = m_toolBar->addAction(QStringLiteral("Schließen"));
    connect(m_close, &QAction::triggered, this, [this] { window()->close(); });
    // A hidden close item leaves no separator at the end of the tool bar.
    connect(m_close, &QAction::visibleChanged, beforeClose,
        [this, beforeClose] { beforeClose->setVisible(m_close->isVisible()); });
}

QAction *ReportPreview::addZoomAction(const QString &Text, ReportZoom Zoom)
{
    QAction *action = m_toolBar->addAction(Text);
    action->setCheckable(true);
    action->setData(int(Zoom));
    m_zoomGroup->addAction(action);
    connect(action, &QAction::triggered, this, [this, Zoom] { setZoom(Zoom); });
    return action;
}

void ReportPreview::setDocument(const ReportDocument &Document)
{
    m_document = Document;
    // Reset before updatePageSize, which scrolls to m_page and would otherwise keep the old
    // document's page.
    m_page = 0;
    updatePageSize();
}

void ReportPreview::setZoom(ReportZoom Zoom)
{
    m_zoom = Zoom;
    // Marks the matching action here as well, so that a zoom set by code shows in the tool bar
    // just like a click.
    for (QAction *action : m_zoomGroup->actions())
        action->setChecked(action->data().toInt() == int(Zoom));
    updatePageSize();
}

void ReportPreview::showPage(int Index)
{
    m_page = qBound(0, Index, qMax(0, int(m_document.pages.size()) - 1));
    // The old value is put back rather than false, because updatePageSize calls this with the flag
    // already set and still needs it afterwards.
    const bool placing = std::exchange(m_placingPages, true);
    // The scroll bar may stop short of the page's top. With tops at 0, 602 and 1204 in a view of
    // 1806 and a viewport 1300 high, the second page stops at the maximum of 506, which
    // pageScrolled would take for the last page.
    m_scroll->verticalScrollBar()->setValue(pagesIn(m_scroll).pageTop(m_page));
    m_placingPages = placing;
    updatePageControls();
}

void ReportPreview::print()
{
    // An empty routine may be installed; printing then does nothing.
    if (installedPrinter())
        installedPrinter()(m_document);
}

ReportPreview::Printer ReportPreview::setPrinter(Printer Routine)
{
    return std::exchange(installedPrinter(), std::move(Routine));
}

bool ReportPreview::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == m_scroll->viewport() && Event->type() == QEvent::Resize)
        updatePageSize();
    return QWidget::eventFilter(Watched, Event);
}

void ReportPreview::updatePageSize()
{
    const QSizeF page = m_document.pageSize;
    const QWidget *viewport = m_scroll->viewport();
    // Room for the vertical scroll bar stays free, so that its appearing does not leave the pages
    // wider than the viewport.
    const int available = viewport->width() - m_scroll->verticalScrollBar()->sizeHint().width();
    int width = available;
    // The width at which one page fills the viewport's height, but no more than fits across: a
    // height of 594 gives 420 for a page of 210 by 297.
    if (m_zoom == ReportZoom::WholePage)
        width = int(qMin<double>(available, viewport->height() * page.width() / page.height()));
    else if (m_zoom == ReportZoom::Percent100)
        width = int(page.width() / 25.4 * logicalDpiX());
    // The page shown stays at the top at the new size.
    const bool placing = std::exchange(m_placingPages, true);
    pagesIn(m_scroll).setPageWidth(width);
    showPage(m_page);
    m_placingPages = placing;
}

void ReportPreview::pageScrolled(int Value)
{
    if (m_placingPages)
        return;
    // When everything fits, the maximum is 0 and so is the value; the test for a value above 0
    // then keeps the first page current instead of the last.
    const QScrollBar *bar = m_scroll->verticalScrollBar();
    // At the end the last page is shown even when its top cannot reach the top of the view.
    m_page = Value > 0 && Value == bar->maximum() ? qMax(0, int(m_document.pages.size()) - 1)
                                                  : pagesIn(m_scroll).pageAt(Value);
    updatePageControls();
}

void ReportPreview::updatePageControls()
{
    const int pages = int(m_document.pages.size());
    // Changing the range or the value would emit valueChanged and so call showPage from within its
    // own update.
    const QSignalBlocker blocker(m_pageNumber);
    // An empty document gives the range 0 to 0 instead of one whose minimum lies above its
    // maximum.
    m_pageNumber->setRange(qMin(1, pages), pages);
    m_pageNumber->setValue(m_page + 1);
    m_pageNumber->setEnabled(pages > 1);
    m_pageCount->setText(QStringLiteral(" von %1 ").arg(pages));
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page < pages - 1);
}
