// The band format: what a template may hold, and how bands are laid out into pages.

#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPdf.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Takes templates written as XML through the whole chain: parseReportTemplate gives a template or
// an error text, layoutReport turns its bands and the pipelines' values into pages of elements,
// and writeReportPdf or paintReportPages put those pages into a file or onto a printer. What a
// page holds is compared as one line, its text elements joined by "|" in the order the layout put
// them there. Templates and layout measure in millimetres. The output tests read the written file
// back, also after a write that had to fail.
QString texts(const QList<ReportElement> &Page)
{
    QStringList result;
    for (const ReportElement &element : Page)
        if (element.kind == ReportElement::Kind::Text)
            result << element.text;
    return result.join(u'|');
}

TEST(ReportTemplate, RefusesWhatIsNoTemplateOfTheFormat)
{
    // Each template is paired with the start of its expected message. Ort and ORT clash because
    // field names are matched without regard to case. The name ending in a line feed is a case of
    // its own, since "$" in a regular expression also matches just before a final line feed. For
    // the XML that breaks off no text is given, so there only the refusal counts.
    const QList<std::pair<QByteArray, QString>> cases {
        { "<report/>", QStringLiteral("Der Berichtsentwurf enthält keine Bänder.") },
        { "<bericht/>", QStringLiteral("Kein Berichtsentwurf: <bericht>") },
        { "<report><band type=\"middle\"/></report>", QStringLiteral("Unbekannte Bandart: middle") },
        { "<report><band type=\"detail\"><band type=\"title\"/></band></report>",
            QStringLiteral("Unbekannte Bandart: title") },
        { "<report><band type=\"title\" height=\"-3\"/></report>", QStringLiteral("Ungültiger Wert für height: -3") },
        { "<report><band type=\"title\"><image/></band></report>", QStringLiteral("Unbekanntes Element: image") },
        { "<report><band", QString() },
        { "<report><parameter name=\"Datum bis\"/><band type=\"title\"/></report>",
            QStringLiteral("Ungültiger Parametername: Datum bis") },
        { "<report><parameter name=\"Ort\"/><parameter name=\"ORT\"/><band type=\"title\"/></report>",
            QStringLiteral("Doppelter Parameter: ORT") },
        { "<report><parameter name=\"Ort&#10;\"/><band type=\"title\"/></report>",
            QStringLiteral("Ungültiger Parametername: Ort\n") },
        { "<report page-width=\"0\"><band type=\"title\"/></report>",
            QStringLiteral("Ungültiger Wert für page-width: 0") },
        { "<report page-height=\"inf\"><band type=\"title\"/></report>",
            QStringLiteral("Ungültiger Wert für page-height: inf") },
        { "<report><band type=\"title\" height=\"nan\"/></report>", QStringLiteral("Ungültiger Wert für height: nan") },
        // A place marker in the file's text stays as it is, the line stays the line.
        { "<report><band type=\"a%1\"/></report>", QStringLiteral("Unbekannte Bandart: a%1 (Zeile 1)") },
        { "<report><band type=\"title\" height=\"%1\"/></report>",
            QStringLiteral("Ungültiger Wert für height: %1 (Zeile 1)") },
    };
    for (const auto &[xml, message] : cases) {
        QString error;
        EXPECT_FALSE(parseReportTemplate(xml, error)) << xml.constData();
        // Compares the beginning only, so a message may go on with its line number; the two cases
        // with %1 spell that line out.
        EXPECT_TRUE(error.startsWith(message)) << error.toStdString();
    }
}

// Detail bands nested Depth deep below a detail band of its own, the innermost with a text.
QByteArray nestedTemplate(int Depth)
{
    // Only the outermost band has a height and a text before its child; the bands between are
    // empty, so the page shows just the outer and the innermost text.
    QByteArray xml = "<report><band type=\"detail\" height=\"5\"><text>außen</text>";
    for (int i = 0; i < Depth; ++i)
        xml += "<band type=\"detail\">";
    xml += "<text>innen</text>";
    for (int i = 0; i < Depth; ++i)
        xml += "</band>";
    return xml + "</band></report>";
}

TEST(ReportTemplate, ReadsLaysOutAndFreesBandsNestedToAnyDepth)
{
    // Code that calls itself once per level would need 100000 stack frames at the last depth and
    // could run out of stack, in reading, in layout or in freeing.
    for (const int depth : { 5000, 12000, 100000 }) {
        SCOPED_TRACE(depth);
        QString error;
        auto parsed = parseReportTemplate(nestedTemplate(depth), error);
        ASSERT_TRUE(parsed) << error.toStdString();
        int levels = 0;
        // Walks down by pointer, without recursion, until a band has no children. The outer band
        // is not counted: one outer band with 5000 inside gives 5000 steps.
        for (const ReportBand *band = &parsed->bands.at(0); !band->children.isEmpty(); band = &band->children.at(0))
            ++levels;
        EXPECT_EQ(levels, depth);
        // No pipelines are given, and still each detail band is laid out once.
        const ReportDocument document = layoutReport(*parsed, ReportPipelines(), QString());
        ASSERT_EQ(document.pages.size(), 1);
        EXPECT_EQ(texts(document.pages.at(0)), QStringLiteral("außen|innen"));
        // Frees the tree inside the loop: taking the bands apart has to cope with the same depth
        // as reading them.
        parsed.reset();
    }
}

TEST(ReportLayout, ShowsTheParametersAsTheFieldsOfAPipelineOfValues)
{
    // The fields spell the names in other cases than the parameters do, and FEHLT is declared
    // nowhere.
    const QByteArray xml = "<report>"
                           "<parameter name=\"Bearbeiter\" prompt=\"Sachbearbeiter\" default=\"Frau Jürgens\"/>"
                           "<parameter name=\"Ort\" default=\"Kiel\" search=\"true\"/>"
                           "<band type=\"title\" height=\"10\"><text>[Bericht.BEARBEITER] in [bericht.ort]"
                           "[Bericht.FEHLT]</text></band>"
                           "</report>";
    QString error;
    const auto parsed = parseReportTemplate(xml, error);
    ASSERT_TRUE(parsed) << error.toStdString();
    ASSERT_EQ(parsed->parameters.size(), 2);
    const ReportParameter &person = parsed->parameters.at(0);
    EXPECT_EQ(QStringList({ person.name, person.prompt, person.defaultValue }),
        QStringList({ "Bearbeiter", "Sachbearbeiter", "Frau Jürgens" }));
    // The first parameter has no search attribute, which counts as false.
    EXPECT_FALSE(person.search);
    // Without a prompt the search dialog shows the name.
    EXPECT_EQ(parsed->parameters.at(1).prompt, QStringLiteral("Ort"));
    EXPECT_TRUE(parsed->parameters.at(1).search);

    ReportPipelines pipelines;
    // The name given here is the part before the dot in [Bericht.BEARBEITER]. The values have to
    // be in the pipelines before the layout, which puts them into the text.
    pipelines.addValues(QStringLiteral("Bericht"), reportParameterDefaults(parsed->parameters));
    const ReportDocument document = layoutReport(*parsed, pipelines, QString());
    ASSERT_EQ(document.pages.size(), 1);
    // "Frau Jürgens", " in " and "Kiel" are joined; the unknown field adds nothing, not even its
    // own brackets.
    EXPECT_EQ(texts(document.pages.at(0)), QStringLiteral("Frau Jürgens in Kiel"));
}

TEST(ReportLayout, KeepsBandsWholeWithHeaderAndFooterOnEveryPage)
{
    // 297 mm less 15 + 15 margins, 10 header and 10 footer leave 247 mm: 24 bands of 10 mm per page.
    QByteArray xml = "<report margin-top=\"15\" margin-bottom=\"15\">"
                     "<band type=\"header\" height=\"10\"><text>Kopf</text></band>"
                     "<band type=\"footer\" height=\"10\"><text>Seite [Page]</text></band>";
    // 30 bands at 24 to a page leave 6 for the second page.
    for (int i = 1; i <= 30; ++i)
        xml += "<band type=\"title\" height=\"10\"><text>Zeile " + QByteArray::number(i) + "</text></band>";
    xml += "</report>";
    QString error;
    const auto parsed = parseReportTemplate(xml, error);
    ASSERT_TRUE(parsed) << error.toStdString();
    const ReportDocument document = layoutReport(*parsed, ReportPipelines(), QString());
    ASSERT_EQ(document.pages.size(), 2);
    // The header's element comes first on a page and the footer's last, which is also why last()
    // below finds the footer.
    EXPECT_TRUE(texts(document.pages.at(0)).startsWith(QStringLiteral("Kopf|Zeile 1|")));
    EXPECT_TRUE(texts(document.pages.at(0)).endsWith(QStringLiteral("|Zeile 24|Seite 1")));
    EXPECT_EQ(texts(document.pages.at(1)),
        QStringLiteral("Kopf|Zeile 25|Zeile 26|Zeile 27|Zeile 28|Zeile 29|Zeile 30|Seite 2"));
    const ReportElement &footer = document.pages.at(1).last();
    // 272 mm from the top: the footer sits on the bottom margin, although the six bands of this
    // page end far above it.
    EXPECT_DOUBLE_EQ(footer.rect.top(), 297 - 15 - 10);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("seiten.pdf"));
    ASSERT_TRUE(writeReportPdf(document, file));
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
}

// The preview prints on the default printer, whose paper is its own until the report sets it. A printer that writes
// a PDF file stands in for it; its media box tells the paper in points.
TEST(ReportPrint, EveryPageGoesOnPaperOfTheTemplatesSizeAndOrientation)
{
    // Points are millimetres / 25.4 * 72, rounded: 297 gives 841.89 and so 842, 210 gives 595.28
    // and so 595, 150 gives 425 and 100 gives 283. The first case is landscape by its measures
    // alone.
    const QList<std::pair<QByteArray, QString>> cases {
        { "page-width=\"297\" page-height=\"210\"", QStringLiteral("842 595") },
        { "page-width=\"210\" page-height=\"297\"", QStringLiteral("595 842") },
        { "page-width=\"150\" page-height=\"100\"", QStringLiteral("425 283") },
    };
    for (const auto &[page, points] : cases) {
        SCOPED_TRACE(page.constData());
        QString error;
        const auto parsed = parseReportTemplate(
            "<report " + page + "><band type=\"title\" height=\"10\"><text>Quer</text></band></report>", error);
        ASSERT_TRUE(parsed) << error.toStdString();
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("drucker.pdf")));
        // Starts on a paper that none of the cases uses, so a size left unset would show up as a
        // wrong box.
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setFullPage(true);
        // Handed over without a device, since the paper has to be set before painting begins on
        // the printer. The file is read while the painter still exists, so its destructor plays no
        // part in finishing the PDF.
        QPainter painter;
        ASSERT_TRUE(paintReportPages(painter, printer, layoutReport(*parsed, ReportPipelines(), QString())));
        QFile pdf(printer.outputFileName());
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        // Captures the digits before a decimal point, so a box written as 841.89 would give 841
        // and fail. Only the first box in the file is looked at.
        const QRegularExpressionMatch box = QRegularExpression(QStringLiteral(R"(/MediaBox \[0 0 (\d+)\S* (\d+))"))
                                                .match(QString::fromLatin1(pdf.readAll()));
        ASSERT_TRUE(box.hasMatch());
        EXPECT_EQ(QString(box.captured(1) + u' ' + box.captured(2)), points);
    }
}

TEST(ReportPdf, AFileThatCannotBeWrittenIsNotThere)
{
    QTemporaryDir dir;
    // The directory "fehlt" is not created, so the file cannot be opened for writing.
    const QString file = dir.filePath(QStringLiteral("fehlt/bericht.pdf"));
    EXPECT_FALSE(writeReportPdf(ReportDocument::blank({ 210, 297 }), file));
    EXPECT_FALSE(QFile::exists(file));
}

TEST(ReportPdf, APdfCutShortByAFullDiskLeavesTheOlderPdfAsItWas)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bericht.pdf"));
    ASSERT_TRUE(writeReportPdf(ReportDocument::blank({ 210, 297 }), file));
    QFile older(file);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    // The older PDF is kept as bytes to compare with; the file is closed so that the later open
    // reads it afresh under its name.
    const QByteArray before = older.readAll();
    older.close();

    QByteArray xml = "<report>";
    // At 10 mm each, at most 29 bands fit on 297 mm, so this makes at least 14 pages and a PDF
    // well beyond the limit set below.
    for (int i = 1; i <= 400; ++i)
        xml += "<band type=\"title\" height=\"10\"><text>Zeile " + QByteArray::number(i) + "</text></band>";
    xml += "</report>";
    QString error;
    const auto parsed = parseReportTemplate(xml, error);
    ASSERT_TRUE(parsed) << error.toStdString();
    const ReportDocument document = layoutReport(*parsed, ReportPipelines(), QString());

    // Starts as true, so that only a result of false from the writer can pass the check.
    bool written = true;
    {
        // Leaves room for 2000 bytes more than the older PDF, so writing starts well and breaks
        // off midway. The braces end the limit before the checks run.
        const FileSizeLimit fullDisk(rlim_t(before.size()) + 2000);
        written = writeReportPdf(document, file);
    }

    EXPECT_FALSE(written);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), before);
    // No partly written file may be left beside the older one under a name of its own.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("bericht.pdf") });
}

} // namespace
