/*
 * Checks printing a grid from the choice of title and rows up to the finished pages and the
 * preview dialog. The title and row rules are compared with small tables of cases. The rendering
 * tests write a PDF into a temporary directory through renderToPdf and read it back as page text
 * or as word positions, so they judge what reaches the paper. The preview test answers the modal
 * dialog from a callback and compares the captured log.
 */
#include "lib/grid/GridPrinting.h"

#include "lib/foundation/qzvMessages.h"
#include "tests/lib/grid/GridExportFixture.h"
#include "tests/lib/grid/PdfText.h"
#include "tests/support/DebugLogCapture.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/QtPrinters.h"

#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(GridPrintingTest, TitleFallsBackToTabelle)
{
    const QList<QPair<QString, QString>> cases = {
        { QString(), QStringLiteral("Tabelle") },
        { QStringLiteral("   "), QStringLiteral("Tabelle") },
        { QStringLiteral("Betriebe"), QStringLiteral("Betriebe") },
    };
    for (const auto &[title, expected] : cases)
        EXPECT_EQ(GridPrintTitle(title), expected) << title.toStdString();
}

TEST(GridPrintingTest, SelectionOnlyWhenMoreThanOneRowIsSelected)
{
    const QList<int> shown = { 4, 2, 0, 1 };
    // Fewer than two selected rows print the whole list. The result follows the shown order, not
    // that of the selection: 0 and 2 selected out of 4, 2, 0, 1 print as 2, 0.
    const QList<QPair<QList<int>, QList<int>>> cases = {
        { {}, shown },
        { { 2 }, shown },
        { { 0, 2 }, { 2, 0 } },
    };
    for (const auto &[selected, expected] : cases)
        EXPECT_EQ(GridPrintRows(shown, selected), expected) << selected.size();
}

// The source printed on A4 into a PDF file.
void renderToPdf(const GridExportSource &source, const QString &pdf)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // The printer must be fully set up by now, as QPrinter refuses a new output format or file
    // name while it is printing.
    RenderGrid(source, printer);
}

TEST(GridPrintingTest, RendersTitleCaptionsAndShownRowsOnEveryPage)
{
    SmallGrid grid;
    // Enough rows for a second page.
    for (int i = 0; i < 120; ++i)
        grid.source.rows << 0;
    grid.source.rows << 2;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("liste.pdf"));
    renderToPdf(grid.source, pdf);

    const QString first = pdfPageText(pdf, 1);
    EXPECT_TRUE(first.contains(QStringLiteral("Liste & Co"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Betrag")));
    EXPECT_TRUE(first.contains(QStringLiteral("1234,5")));
    EXPECT_TRUE(first.contains(QStringLiteral("05.03.2024")));
    EXPECT_FALSE(first.contains(QStringLiteral("versteckt")));
    const QString second = pdfPageText(pdf, 2);
    // The caption has to come again on the second page, not only above the first rows.
    EXPECT_TRUE(second.contains(QStringLiteral("Betrag"))) << second.toStdString();
    EXPECT_TRUE(pdfPageText(pdf, 0).contains(QStringLiteral("Müller")));
}

// A file the printer cannot write is told, instead of the print ending without a word and without pages.
TEST(GridPrintingTest, APrinterThatCannotTakeThePagesRaises)
{
    SmallGrid grid;
    QTemporaryDir dir;
    // The directory "fehlt" is never created, so the output file cannot be opened.
    const QString pdf = dir.filePath(QStringLiteral("fehlt/liste.pdf"));
    EXPECT_EQ(exceptionMessageOf([&] { renderToPdf(grid.source, pdf); }), "Die Tabelle konnte nicht gedruckt werden.");
    EXPECT_FALSE(QFile::exists(pdf));
}

// The top of each word on the first page of a PDF, through pdftotext's word boxes.
QMap<QString, double> wordTops(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
        { QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
            pdf, QStringLiteral("-") });
    // Needs pdftotext on the path; if it does not start or finish within 30 seconds, this check
    // fails.
    EXPECT_TRUE(process.waitForFinished(30000));
    static const QRegularExpression word(QStringLiteral("<word [^>]*yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    QMap<QString, double> tops;
    for (auto it = word.globalMatch(QString::fromUtf8(process.readAllStandardOutput())); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // A word that occurs again replaces the earlier entry, so the map holds the top of its
        // last occurrence on the page.
        tops.insert(match.captured(2), match.captured(1).toDouble());
    }
    return tops;
}

// A text with line breaks prints on the line of its row, as one line, instead of running over the rows around it.
TEST(GridPrintingTest, TextWithLineBreaksPrintsOnItsRowsLine)
{
    SmallGrid grid;
    // Holds all three kinds of line break: CR LF, LF alone and CR alone.
    grid.model.setData(grid.model.index(2, 0), QStringLiteral("Hauptstraße 1\r\n53111 Bonn\nPostfach\rAmt"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("liste.pdf"));
    renderToPdf(grid.source, pdf);

    const QMap<QString, double> tops = wordTops(pdf);
    // The "7" is the reference for the height of the row. It must be present, as value() would
    // return 0 for a missing word.
    ASSERT_TRUE(tops.contains(QStringLiteral("7")));
    for (const char *word : { "Hauptstraße", "53111", "Bonn", "Postfach", "Amt" }) {
        ASSERT_TRUE(tops.contains(QString::fromUtf8(word))) << word;
        // The tops are in points; a word on a line of its own would be off by far more than 0.5.
        EXPECT_NEAR(tops.value(QString::fromUtf8(word)), tops.value(QStringLiteral("7")), 0.5) << word;
    }
}

TEST(GridPrintingTest, PreviewIsModalOnA4AfterThePrinterRefresh)
{
    PrivateRuntimeDir runtime;
    DebugLogCapture monitor;
    ASSERT_TRUE(FindDebugLogWindow());
    SmallGrid grid;
    bool seen = false;
    // Must be registered before GridPreview, which does not return until the dialog is closed; the
    // reject() below ends it.
    onNextDialog([&seen](QDialog *dialog) {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(dialog);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->printer()->pageLayout().pageSize().id(), QPageSize::A4);
        seen = true;
        dialog->reject();
    });
    GridPreview(grid.source, nullptr);
    // The page size is checked only inside the callback, so without this flag a preview that never
    // opened would pass.
    EXPECT_TRUE(seen);
    EXPECT_EQ(monitor.lines(),
        QStringList({ QStringLiteral("1#PRINT_REFRESH_DX Printer Refresh (DevExpress) gestartet"),
            QStringLiteral("1#PRINT_REFRESH_DX Printer Refresh (DevExpress) beendet") }));
}

} // namespace
