#include "platform/report/ReportPreview.h"

#include <QPainter>
#include <QPrinter>
#include <QScrollBar>

#include <utility>

namespace {

constexpr int PageGap = 8;

class PagesView : public QWidget {
public:
    explicit PagesView(const ReportDocument &Document)
        : m_document(Document)
    {
    }

    // Page width in pixels; the height follows the page's proportions.
    void setPageWidth(int Width)
    {
        m_pageWidth = qMax(1, Width);
        const int pages = int(m_document.pages.size());
        setFixedSize(m_pageWidth, pages * (pageHeight() + PageGap));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::gray);
        for (int i = 0; i < m_document.pages.size(); ++i) {
            const QRect page(0, i * (pageHeight() + PageGap), m_pageWidth, pageHeight());
            painter.fillRect(page, Qt::white);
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

    const ReportDocument &m_document;
    int m_pageWidth = 1;
};

void printOnDefaultPrinter(const ReportDocument &Document)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    QPainter painter;
    paintReportPages(painter, printer, Document);
}

ReportPreview::Printer &installedPrinter()
{
    static ReportPreview::Printer printer = printOnDefaultPrinter;
    return printer;
}

} // namespace

ReportPreview::ReportPreview(QWidget *Parent)
    : QScrollArea(Parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAlignment(Qt::AlignHCenter);
    setWidget(new PagesView(m_document));
}

void ReportPreview::setDocument(const ReportDocument &Document)
{
    m_document = Document;
    updatePageSize();
}

void ReportPreview::setZoom(ReportZoom Zoom)
{
    m_zoom = Zoom;
    updatePageSize();
}

void ReportPreview::print()
{
    if (installedPrinter())
        installedPrinter()(m_document);
}

ReportPreview::Printer ReportPreview::setPrinter(Printer Routine)
{
    return std::exchange(installedPrinter(), std::move(Routine));
}

void ReportPreview::resizeEvent(QResizeEvent *Event)
{
    QScrollArea::resizeEvent(Event);
    updatePageSize();
}

void ReportPreview::updatePageSize()
{
    const QSizeF page = m_document.pageSize;
    const int available = viewport()->width() - verticalScrollBar()->sizeHint().width();
    int width = available;
    if (m_zoom == ReportZoom::WholePage)
        width = int(qMin<double>(available, viewport()->height() * page.width() / page.height()));
    else if (m_zoom == ReportZoom::Percent100)
        width = int(page.width() / 25.4 * logicalDpiX());
    static_cast<PagesView *>(widget())->setPageWidth(width);
}
