// The preview's tool bar: zoom, the pages one after another with their number, printing and closing.

#include "platform/report/ReportPreview.h"

#include "platform/core/InternalWarning.h"
#include "tests/support/QtPrinters.h"

#include <QAction>
#include <QLabel>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Works the preview as a user would, through the tool bar's items, the page number box and the
// scroll bar, and checks that page, zoom and controls agree afterwards. The documents consist of
// empty pages, since only their number matters here. The fixture shows a window with three pages
// and finds the controls by their text or type. The printer routine and the warning handler are
// set for the whole process, so a test that replaces one puts the earlier one back.
ReportDocument pages(int Count)
{
    ReportDocument document;
    for (int i = 0; i < Count; ++i)
        document.pages.append(QList<ReportElement>());
    return document;
}

class Preview : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(700, 900);
        window.show();
        // No layout manages the preview, so it gets its size by hand; the zoom and scroll checks
        // depend on the size of its viewport.
        preview->setGeometry(window.rect());
        preview->setDocument(pages(3));
    }

    QAction *item(const QString &Text) const
    {
        for (QAction *action : preview->toolBar()->actions())
            if (action->text() == Text)
                return action;
        // ADD_FAILURE because the ASSERT macros cannot be used in a function that returns a value.
        ADD_FAILURE() << "no tool item " << Text.toStdString();
        return nullptr;
    }
    QSpinBox *pageNumber() const { return preview->toolBar()->findChild<QSpinBox *>(); }
    QScrollBar *scrollBar() const { return preview->findChild<QScrollArea *>()->verticalScrollBar(); }
    QWidget *pagesView() const { return preview->findChild<QScrollArea *>()->widget(); }
    // What the tool bar tells of the page: "Seite 2 von 3", and which of previous and next can be used.
    QString pageControls() const
    {
        // The labels come in the order they were added: "Seite" first, then the one with the
        // number of pages, and the box's value goes between them. value() gives an empty text if a
        // label is missing.
        QStringList labels;
        for (const QLabel *label : preview->toolBar()->findChildren<QLabel *>())
            labels << label->text().trimmed();
        return QStringLiteral("%1 %2 %3|%4%5")
            .arg(labels.value(0))
            .arg(pageNumber()->value())
            .arg(labels.value(1))
            .arg(item(QStringLiteral("Vorherige Seite"))->isEnabled() ? QStringLiteral("<") : QString())
            .arg(item(QStringLiteral("Nächste Seite"))->isEnabled() ? QStringLiteral(">") : QString());
    }

    QWidget window;
    // Owned by the window, which deletes it as its child. It has to be declared after the window,
    // which must exist to be its parent.
    ReportPreview *preview = new ReportPreview(&window);
};

TEST_F(Preview, TheZoomItemsSizeThePagesAndShowTheZoomInUse)
{
    const int viewportHeight = preview->findChild<QScrollArea *>()->viewport()->height();
    struct Case {
        QString item;
        ReportZoom zoom;
    };
    // Each zoom differs from the one before it, so every trigger has something to change.
    for (const Case &c : { Case { QStringLiteral("Ganze Seite"), ReportZoom::WholePage },
             Case { QStringLiteral("100 %"), ReportZoom::Percent100 },
             Case { QStringLiteral("Seitenbreite"), ReportZoom::PageWidth } }) {
        SCOPED_TRACE(c.item.toStdString());
        item(c.item)->trigger();
        EXPECT_EQ(preview->zoom(), c.zoom);
        EXPECT_TRUE(item(c.item)->isChecked());
        // The view stacks three pages of equal height, so a third of it is one page with its share
        // of the spacing; the 8 pixels below allow for that.
        const int pageHeight = pagesView()->height() / 3;
        if (c.zoom == ReportZoom::WholePage)
            EXPECT_LE(pageHeight, viewportHeight + 8);
        else
            EXPECT_GT(pageHeight, viewportHeight);
    }
    // A zoom set from code has to move the check mark too, here away from Seitenbreite, the last
    // one triggered.
    preview->setZoom(ReportZoom::WholePage);
    EXPECT_TRUE(item(QStringLiteral("Ganze Seite"))->isChecked());
    EXPECT_FALSE(item(QStringLiteral("Seitenbreite"))->isChecked());
}

TEST_F(Preview, PreviousAndNextGoThroughThePagesWithTheirNumber)
{
    EXPECT_EQ(pageControls(), QStringLiteral("Seite 1 von 3|>"));
    item(QStringLiteral("Nächste Seite"))->trigger();
    // currentPage() counts from 0 while the box counts from 1, so index 1 is "Seite 2".
    EXPECT_EQ(preview->currentPage(), 1);
    EXPECT_EQ(scrollBar()->value(), pagesView()->height() / 3);
    EXPECT_EQ(pageControls(), QStringLiteral("Seite 2 von 3|<>"));
    item(QStringLiteral("Nächste Seite"))->trigger();
    EXPECT_EQ(pageControls(), QStringLiteral("Seite 3 von 3|<"));
    item(QStringLiteral("Vorherige Seite"))->trigger();
    item(QStringLiteral("Vorherige Seite"))->trigger();
    EXPECT_EQ(preview->currentPage(), 0);
    EXPECT_EQ(scrollBar()->value(), 0);
    EXPECT_EQ(pageControls(), QStringLiteral("Seite 1 von 3|>"));
}

TEST_F(Preview, ThePageNumberAndTheScrollBarShowTheirPage)
{
    pageNumber()->setValue(3);
    EXPECT_EQ(preview->currentPage(), 2);
    // Ten pixels below the top of the second page still counts as that page, and the box has to
    // follow the scroll bar.
    scrollBar()->setValue(pagesView()->height() / 3 + 10);
    EXPECT_EQ(preview->currentPage(), 1);
    EXPECT_EQ(pageNumber()->value(), 2);
    // At the whole page the last page's top cannot reach the top of the view; the end of the scroll bar shows it.
    preview->setZoom(ReportZoom::WholePage);
    scrollBar()->setValue(scrollBar()->maximum());
    EXPECT_EQ(pageControls(), QStringLiteral("Seite 3 von 3|<"));
}

TEST_F(Preview, AnotherZoomKeepsThePageAndANewDocumentStartsAtItsFirst)
{
    preview->showPage(2);
    preview->setZoom(ReportZoom::Percent100);
    EXPECT_EQ(preview->currentPage(), 2);
    // The pages change their height with the zoom, so the old scroll value would point elsewhere;
    // the third page now starts at two thirds of the new height.
    EXPECT_EQ(scrollBar()->value(), 2 * pagesView()->height() / 3);
    preview->setDocument(pages(2));
    // Index 2 from before does not exist in a document of two pages.
    EXPECT_EQ(preview->currentPage(), 0);
    EXPECT_EQ(pageControls(), QStringLiteral("Seite 1 von 2|>"));
    preview->setDocument(ReportDocument());
    // Without pages the box goes down to 0, and neither direction can be used.
    EXPECT_EQ(pageControls(), QStringLiteral("Seite 0 von 0|"));
}

// Filled by the handlers of the two printing tests, each of which clears it first.
QStringList warnings;

TEST_F(Preview, ThePrintItemPrintsAndTellsAFailureAsAWarning)
{
    int printed = 0;
    // The routine refers to the local counter, so it must not stay installed after this test.
    const ReportPreview::Printer before = ReportPreview::setPrinter(
        [&printed](const ReportDocument &Document) { printed += int(Document.pages.size()); });
    item(QStringLiteral("Drucken"))->trigger();
    EXPECT_EQ(printed, 3);

    // The exception must not get out of the triggered action: it is expected as a warning made of
    // the item's text and the exception's message.
    ReportPreview::setPrinter([](const ReportDocument &) { throw std::runtime_error("Drucker offline"); });
    warnings.clear();
    const InternalWarningHandler handler = setInternalWarningHandler([](const QString &Text) { warnings << Text; });
    item(QStringLiteral("Drucken"))->trigger();
    // Both are put back before the check, so a failed comparison leaves nothing behind for other
    // tests.
    setInternalWarningHandler(handler);
    ReportPreview::setPrinter(before);
    EXPECT_EQ(warnings, QStringList { QStringLiteral("Drucken: Drucker offline") });
}

// The default printer routine: without a printer nothing is printed, which is told, not passed over.
TEST_F(Preview, PrintingWithoutAPrinterIsToldAsAWarning)
{
    // With a default printer this test would really print.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a default printer is installed";
    warnings.clear();
    const InternalWarningHandler handler = setInternalWarningHandler([](const QString &Text) { warnings << Text; });
    item(QStringLiteral("Drucken"))->trigger();
    setInternalWarningHandler(handler);
    EXPECT_EQ(warnings, QStringList { QStringLiteral("Drucken: Der Bericht konnte nicht gedruckt werden.") });
}

TEST_F(Preview, TheCloseItemClosesThePreviewsWindow)
{
    item(QStringLiteral("Schließen"))->trigger();
    // The item closes the window around the preview, not just the preview inside it.
    EXPECT_FALSE(window.isVisible());
}

} // namespace
