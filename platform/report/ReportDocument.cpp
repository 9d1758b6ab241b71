/*
 * Lays a report template out into pages of positioned, filled elements and paints those pages. The
 * layout takes the top-level bands in template order, moves the data sets' cursors while detail
 * bands print and starts a new page when a band no longer fits. Placeholders are filled at the
 * moment a band is placed, so the text comes from the record its data set stands on then. Painting
 * works from the finished document alone and reads no data set.
 */
#include "platform/report/ReportDocument.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPainter>
#include <QRegularExpression>

namespace {

// Places each record's pages: bands are kept whole, a page header and a page footer on every page.
class Layout {
public:
    // Keeps references to both arguments and pointers into the template's bands, so the template
    // must outlive the layout and stay unchanged meanwhile.
    Layout(const ReportTemplate &Template, const ReportPipelines &Pipelines)
        : m_template(Template)
        , m_pipelines(Pipelines)
        , m_header(Template.band(ReportBand::Kind::PageHeader))
        , m_footer(Template.band(ReportBand::Kind::PageFooter))
    {
        m_document.pageSize = Template.pageSize;
    }

    // Good for one call, since the document is moved out at the end. The loop passes over header
    // and footer bands because startPage and finishPage place them.
    ReportDocument run(const QString &MainPipeline)
    {
        startPage();
        for (const ReportBand &band : m_template.bands) {
            if (band.kind == ReportBand::Kind::Detail)
                printDetail(band, band.pipeline.isEmpty() ? MainPipeline : band.pipeline);
            else if (band.kind == ReportBand::Kind::Title || band.kind == ReportBand::Kind::Summary)
                printBand(band);
        }
        finishPage();
        return std::move(m_document);
    }

private:
    double bottom() const
    {
        // The lowest edge a band may reach: a page of 297 with a bottom margin of 10 and a footer
        // of 15 gives 272.
        return m_template.pageSize.height() - m_template.marginBottom - (m_footer ? m_footer->height : 0);
    }

    void startPage()
    {
        // The page is appended before the header is placed: place writes into the last page, and
        // [Page] shows the number of pages so far.
        m_document.pages.append(QList<ReportElement>());
        m_y = m_template.marginTop;
        if (m_header)
            place(*m_header);
    }

    void finishPage()
    {
        if (!m_footer)
            return;
        // The footer goes to its fixed place however far the bands reached. This leaves m_y below
        // the band area, so startPage must follow before another band is placed.
        m_y = bottom();
        place(*m_footer);
    }

    void printBand(const ReportBand &Band)
    {
        // With the bottom at 272, a band of 15 at 260 would reach 275 and moves to the next page.
        // The second test lets a band too tall for any page print on a fresh one; without it an
        // empty page would come first.
        if (m_y + Band.height > bottom() && m_y > firstBandTop()) {
            finishPage();
            startPage();
        }
        place(Band);
    }

    double firstBandTop() const { return m_template.marginTop + (m_header ? m_header->height : 0); }

    // The band once per record of its pipeline (once without a data set), each record followed by the band's inner
    // bands. The bands being printed are kept in a list, not on the call stack, so that any depth prints.
    void printDetail(const ReportBand &Band, const QString &Pipeline)
    {
        struct Open {
            const ReportBand *band;
            TDataSet *data;
            qsizetype nextChild;
        };
        QList<Open> open;
        // A closed or empty data set skips the band together with its inner bands. First rewinds
        // the data set, so an inner pipeline runs from its start again for each outer record.
        const auto enter = [&](const ReportBand &band, const QString &pipeline) {
            TDataSet *data = m_pipelines.data(pipeline);
            if (data) {
                if (!data->Active())
                    return;
                data->First();
                if (data->Eof())
                    return;
            }
            printBand(band);
            open.append({ &band, data, 0 });
        };
        enter(Band, Pipeline);
        while (!open.isEmpty()) {
            Open &top = open.last();
            if (top.nextChild < top.band->children.size()) {
                // nextChild is advanced before enter, which may append to the list and so
                // invalidate top; the child itself lives in the template and stays valid.
                const ReportBand &child = top.band->children.at(top.nextChild++);
                enter(child, child.pipeline);
                continue;
            }
            if (top.data) {
                // The record moves on only after the inner bands are done, so they still see the
                // outer record. Two outer records with three inner ones each print outer, three
                // inner, outer, three inner.
                top.data->Next();
                if (!top.data->Eof()) {
                    printBand(*top.band);
                    top.nextChild = 0;
                    continue;
                }
            }
            open.removeLast();
        }
    }

    void place(const ReportBand &Band)
    {
        // Each element is copied, because the template's own must keep its placeholders and its
        // position relative to the band for the next record. At left margin 10 and m_y 30, an
        // element at (5, 2) lands at (15, 32).
        for (ReportElement element : Band.elements) {
            element.rect.translate(m_template.marginLeft, m_y);
            element.text = fill(element.text);
            m_document.pages.last() << element;
        }
        m_y += Band.height;
    }

    QString fill(const QString &Text) const
    {
        // Matches [Page] or [pipeline.field]. On the third page "Seite [Page]" becomes "Seite 3";
        // any other single word in brackets stays as written. Inserted text is not searched for
        // placeholders again.
        static const QRegularExpression placeholder(QStringLiteral(R"(\[(\w+)(?:\.(\w+))?\])"));
        QString result;
        qsizetype from = 0;
        for (auto it = placeholder.globalMatch(Text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            result += Text.mid(from, match.capturedStart() - from);
            if (match.captured(2).isEmpty())
                result += match.captured(1).compare(u"Page", Qt::CaseInsensitive) == 0
                    ? QString::number(m_document.pages.size())
                    : match.captured(0);
            else
                result += m_pipelines.fieldText(match.captured(1), match.captured(2));
            from = match.capturedEnd();
        }
        return result + Text.mid(from);
    }

    const ReportTemplate &m_template;
    const ReportPipelines &m_pipelines;
    const ReportBand *m_header;
    const ReportBand *m_footer;
    ReportDocument m_document;
    // Top of the next band, in millimetres from the page's upper edge.
    double m_y = 0;
};

} // namespace

void ReportPipelines::add(const QString &Name, TDataSet *Data)
{
    m_data.insert(Name.toLower(), Data);
}

void ReportPipelines::addValues(const QString &Name, const ReportValues &Values)
{
    // The null entry makes contains find the name and sends fieldText to the values; it also
    // replaces a data set added earlier under that name.
    m_data.insert(Name.toLower(), nullptr);
    m_values.insert(Name.toLower(), Values);
}

bool ReportPipelines::contains(const QString &Name) const
{
    return m_data.contains(Name.toLower());
}

TDataSet *ReportPipelines::data(const QString &Name) const
{
    // Null stands for an unknown name as well as for a pipeline of values; a detail band on either
    // prints once.
    return m_data.value(Name.toLower());
}

QString ReportPipelines::fieldText(const QString &Name, const QString &FieldName) const
{
    const TDataSet *data = this->data(Name);
    if (!data)
        return m_values.value(Name.toLower()).value(FieldName);
    if (!data->Active() || data->IsEmpty())
        return QString();
    const TField *field = data->FindField(FieldName);
    return field ? field->DisplayText() : QString();
}

ReportDocument ReportDocument::blank(const QSizeF &PageSize)
{
    ReportDocument document;
    document.pageSize = PageSize;
    document.pages.append(QList<ReportElement>());
    return document;
}

ReportDocument layoutReport(
    const ReportTemplate &Template, const ReportPipelines &Pipelines, const QString &MainPipeline)
{
    // Tested before the layout, which would otherwise still place the title, summary, header and
    // footer. A main pipeline without a data set passes and is laid out.
    const TDataSet *main = Pipelines.data(MainPipeline);
    if (main && (!main->Active() || main->IsEmpty()))
        return ReportDocument::blank(Template.pageSize);
    return Layout(Template, Pipelines).run(MainPipeline);
}

void paintReportPage(QPainter &Painter, const ReportDocument &Document, int Index)
{
    if (Index < 0 || Index >= Document.pages.size())
        return;
    const QPaintDevice *device = Painter.device();
    // Millimetres to device pixels; a font's points become millimetres on the page at any zoom.
    const double scale = device->width() / Document.pageSize.width();
    const double dpi = device->logicalDpiY();
    const auto onDevice = [scale](const QRectF &Rect) {
        return QRectF(Rect.left() * scale, Rect.top() * scale, Rect.width() * scale, Rect.height() * scale);
    };
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing);
    for (const ReportElement &element : Document.pages.at(Index)) {
        const QRectF rect = onDevice(element.rect);
        if (element.kind == ReportElement::Kind::Line) {
            Painter.setPen(QPen(Qt::black, 0.2 * scale));
            Painter.drawLine(rect.topLeft(), rect.bottomRight());
            continue;
        }
        QFont font(QStringLiteral("Liberation Sans"));
        // Points to millimetres, to pixels, and back to points at the device's resolution. For
        // size 10 at 10 pixels per millimetre and 96 dpi: 3.53 mm, 35.3 pixels, 26.5 points.
        font.setPointSizeF(element.fontSize * 25.4 / 72.0 * scale * 72.0 / dpi);
        font.setBold(element.bold);
        Painter.setFont(font);
        Painter.setPen(Qt::black);
        Painter.drawText(rect, int(element.alignment), element.text);
    }
    Painter.restore();
}

bool paintReportPages(QPainter &Painter, QPagedPaintDevice &Device, const ReportDocument &Document)
{
    // A printer keeps its own paper unless told; it knows paper upright, turned for a page wider than tall.
    const QSizeF page = Document.pageSize;
    const bool landscape = page.width() > page.height();
    QPageLayout layout(QPageSize(landscape ? page.transposed() : page, QPageSize::Millimeter),
        landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
    // The document's positions already include its margins, and paintReportPage scales by the
    // device's width, which must therefore be that of the whole sheet.
    layout.setMode(QPageLayout::FullPageMode);
    Device.setPageLayout(layout);
    if (!Painter.begin(&Device))
        return false;
    for (int i = 0; i < Document.pages.size(); ++i) {
        // Beginning the painter has already opened the first page, so only the later ones need
        // newPage.
        if (i > 0 && !Device.newPage())
            return false;
        paintReportPage(Painter, Document, i);
    }
    return Painter.end();
}
