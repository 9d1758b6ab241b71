#pragma once

// The preview of a laid-out report on a panel: the pages one below the other, zoomed to the page width, the whole
// page or their real size; it prints through the installed printer routine.

#include "platform/report/ReportDocument.h"

#include <QScrollArea>

#include <functional>

enum class ReportZoom { PageWidth, WholePage, Percent100 };

class ReportPreview : public QScrollArea {
    Q_OBJECT
public:
    explicit ReportPreview(QWidget *Parent = nullptr);

    void setDocument(const ReportDocument &Document);
    const ReportDocument &document() const { return m_document; }
    void setZoom(ReportZoom Zoom);
    ReportZoom zoom() const { return m_zoom; }

    // Prints the document on the printer routine.
    void print();

    // The routine that prints a document: the default sends it to the default printer. A test installs its
    // own and gets the previous one back.
    using Printer = std::function<void(const ReportDocument &Document)>;
    static Printer setPrinter(Printer Routine);

protected:
    void resizeEvent(QResizeEvent *Event) override;

private:
    void updatePageSize();

    ReportDocument m_document;
    ReportZoom m_zoom = ReportZoom::PageWidth;
};
