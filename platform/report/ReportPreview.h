#pragma once

// The preview of a laid-out report on a panel: a tool bar (print, zoom, previous and next page with the page
// number, close) above the pages, which lie one below the other, zoomed to the page width, the whole page or
// their real size; it prints through the installed printer routine.

#include "platform/report/ReportDocument.h"

#include <QWidget>

#include <functional>

class QAction;
class QActionGroup;
class QLabel;
class QScrollArea;
class QSpinBox;
class QToolBar;

enum class ReportZoom { PageWidth, WholePage, Percent100 };

class ReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreview(QWidget *Parent = nullptr);

    // Shows Document from its first page.
    void setDocument(const ReportDocument &Document);
    const ReportDocument &document() const { return m_document; }
    void setZoom(ReportZoom Zoom);
    ReportZoom zoom() const { return m_zoom; }

    // The page shown at the top, from 0; showPage scrolls to the top of a page of the document.
    int currentPage() const { return m_page; }
    void showPage(int Index);

    QToolBar *toolBar() const { return m_toolBar; }
    // The tool bar's last item, which closes the preview's window; a program that embeds the preview hides it.
    QAction *closeAction() const { return m_close; }

    // Prints the document on the printer routine.
    void print();

    // The routine that prints a document: the default sends it to the default printer. A test installs its
    // own and gets the previous one back.
    using Printer = std::function<void(const ReportDocument &Document)>;
    static Printer setPrinter(Printer Routine);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void buildToolBar();
    QAction *addZoomAction(const QString &Text, ReportZoom Zoom);
    void updatePageSize();
    void pageScrolled(int Value);
    void updatePageControls();

    ReportDocument m_document;
    ReportZoom m_zoom = ReportZoom::PageWidth;
    int m_page = 0;
    // Set while the pages are sized and scrolled to the page shown, so that the scroll bar does not reckon the
    // page anew from a position on the way.
    bool m_placingPages = false;
    QToolBar *m_toolBar = nullptr;
    QScrollArea *m_scroll = nullptr;
    QActionGroup *m_zoomGroup = nullptr;
    QAction *m_previous = nullptr;
    QAction *m_next = nullptr;
    QSpinBox *m_pageNumber = nullptr;
    QLabel *m_pageCount = nullptr;
    QAction *m_close = nullptr;
};
