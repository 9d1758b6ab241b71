/*
 * Exports the same small grid as HTML, XML and an Excel workbook into a temporary folder and
 * checks what arrives on disk. HTML is compared as text, XML is parsed back, and the workbook is
 * unpacked so that its sheet, string and style parts can be searched. Further tests cover
 * characters XML cannot carry and a target that cannot be written. Each test gets its own grid and
 * folder, so a changed model cell does not reach the next test.
 */
#include "lib/grid/GridExportWriter.h"

#include "platform/zip/ZipArchive.h"
#include "tests/lib/grid/GridExportFixture.h"
#include "tests/support/TestFiles.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

class GridExportWriterTest : public ::testing::Test {
protected:
    // Returns the path of the written file. A reported error fails the test without stopping it:
    // an ASSERT would not compile here, because it returns no value.
    QString write(GridExportFormat format, const QString &name)
    {
        const QString fileName = dir.filePath(name);
        const QString error = WriteGridExport(grid.source, format, fileName);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return fileName;
    }

    QTemporaryDir dir;
    SmallGrid grid;
};

TEST_F(GridExportWriterTest, HtmlShowsShownColumnsAndRowsEscapedInGermanForms)
{
    const QString html = QString::fromUtf8(readFile(write(GridExportFormat::Html, QStringLiteral("a.htm"))));
    EXPECT_TRUE(html.contains(QStringLiteral("<title>Liste &amp; Co</title>")));
    // The first data line is model row 2, whose null date still takes up an empty cell. The amount
    // 1234.5 gets a decimal comma but no thousands separator.
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><th>Datum</th><th>Name &lt;1&gt;</th><th>Betrag</th></tr>\n"
                                             "<tr><td></td><td>Müller</td><td>7</td></tr>\n"
                                             "<tr><td>05.03.2024</td><td>&lt;a &amp; &quot;b&quot;&gt;</td>"
                                             "<td>1234,5</td></tr>\n")))
        << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("versteckt")));
    EXPECT_FALSE(html.contains(QStringLiteral("nicht gezeigt")));
}

TEST_F(GridExportWriterTest, XmlReadsBackToTheShownTexts)
{
    const QByteArray raw = readFile(write(GridExportFormat::Xml, QStringLiteral("a.xml")));
    // Looks at the raw bytes, because the parsed texts below no longer show how they were escaped.
    EXPECT_FALSE(raw.contains("<a &")) << raw.constData();
    QXmlStreamReader xml(raw);
    QStringList columns;
    QStringList cells;
    QString title;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("table"))
            title = xml.attributes().value(QLatin1String("title")).toString();
        else if (xml.name() == QLatin1String("column"))
            columns << xml.readElementText();
        else if (xml.name() == QLatin1String("cell"))
            cells << xml.readElementText();
    }
    // The loop also ends at a parse error, so without this check a broken file would show up only
    // as missing cells.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(title, QStringLiteral("Liste & Co"));
    EXPECT_EQ(columns, QStringList({ "Datum", "Name <1>", "Betrag" }));
    EXPECT_EQ(cells, QStringList({ "", "Müller", "7", "05.03.2024", "<a & \"b\">", "1234,5" }));
}

// XML 1.0 has no place for most control characters: each arrives as a blank, and the export counts them. Tab, line
// feed, carriage return and characters beyond the basic plane stay.
TEST_F(GridExportWriterTest, XmlCarriesWhatXmlCannotHoldAsBlanksAndCountsThem)
{
    struct Case {
        QString text;
        QString read;
        int blanked;
    };
    // Half of a surrogate pair is no character by itself, unlike the complete pair in the last
    // case, which must stay.
    const QChar lowHalf = QChar(0xDC00);
    const Case cases[] = {
        { QStringLiteral("Zeile eins\vZeile zwei"), QStringLiteral("Zeile eins Zeile zwei"), 1 },
        { QStringLiteral("a") + QChar(0x01) + u'b' + QChar(0x1F) + QChar(0x08) + u'c' + QChar(0x0C),
            QStringLiteral("a b  c "), 4 },
        { QStringLiteral("a\tb\nc"), QStringLiteral("a\tb\nc"), 0 },
        { QStringLiteral("Hauptstraße 1\r\n53111 Bonn"), QStringLiteral("Hauptstraße 1\r\n53111 Bonn"), 0 },
        { QStringLiteral("a\rb\r"), QStringLiteral("a\rb\r"), 0 },
        { QString(QChar(0xFFFF)) + QChar(0xFFFE) + lowHalf, QStringLiteral("   "), 3 },
        { QStringLiteral("Notenschlüssel 𝄞"), QStringLiteral("Notenschlüssel 𝄞"), 0 },
    };
    for (const Case &c : cases) {
        // Model row 2, column 0 is exported as the second cell of the first row, hence cells[1]
        // below.
        grid.model.setData(grid.model.index(2, 0), c.text);
        // No export can count -1, so a writer that leaves the variable untouched fails the
        // comparison.
        int blanked = -1;
        const QString fileName = dir.filePath(QStringLiteral("s.xml"));
        ASSERT_EQ(WriteGridExport(grid.source, GridExportFormat::Xml, fileName, &blanked), QString());
        EXPECT_EQ(blanked, c.blanked) << c.read.toStdString();
        QXmlStreamReader xml(readFile(fileName));
        QStringList cells;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("cell"))
                cells << xml.readElementText();
        }
        ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        ASSERT_EQ(cells.size(), 6);
        // An XML parser turns a literal carriage return into a line feed, so the cases with \r
        // match only if it was written as a character reference.
        EXPECT_EQ(cells[1], c.read);

        EXPECT_EQ(WriteGridExport(grid.source, GridExportFormat::Html, dir.filePath(QStringLiteral("s.htm")), &blanked),
            QString());
        // After a case with blanks the variable still holds the XML count, so the HTML export has
        // to set it to 0 itself.
        EXPECT_EQ(blanked, 0);
    }
}

TEST_F(GridExportWriterTest, XlsxKeepsNumbersAndDatesTyped)
{
    const QString book = write(GridExportFormat::Excel, QStringLiteral("a.xlsx"));
    const QString unpacked = dir.filePath(QStringLiteral("unpacked"));
    const ZipOutcome outcome = zipExtractAll(book, unpacked);
    ASSERT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
    // The headings take sheet row 1, so the data starts in row 2. The serial number expected below
    // counts days: 1 January 2024 is 45292, and 5 March is 64 days later, 45356.
    const QString sheet = QString::fromUtf8(readFile(unpacked + QStringLiteral("/xl/worksheets/sheet1.xml")));
    const QString strings = QString::fromUtf8(readFile(unpacked + QStringLiteral("/xl/sharedStrings.xml")));
    const QString styles = QString::fromUtf8(readFile(unpacked + QStringLiteral("/xl/styles.xml")));

    // Row 2 (model row 2): empty date cell, then text and the integer as a number.
    EXPECT_FALSE(sheet.contains(QStringLiteral("r=\"A2\""))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"C2\"><v>7</v></c>"))) << sheet.toStdString();
    // Row 3 (model row 0): the date as its serial number in a date format, the amount as a number.
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"A3\" s=\"\\d+\"><v>45356</v></c>"))))
        << sheet.toStdString();
    // Stored with a decimal point, unlike the comma of the HTML and XML texts, because the cell
    // holds a number.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"C3\"><v>1234.5</v></c>"))) << sheet.toStdString();
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"dd.mm.yyyy\""))) << styles.toStdString();

    // Quotes may stand unescaped in XML element text, so they differ here from the HTML form.
    EXPECT_TRUE(strings.contains(QStringLiteral("<t>&lt;a &amp; \"b\"&gt;</t>"))) << strings.toStdString();
    EXPECT_TRUE(strings.contains(QStringLiteral("<t>Name &lt;1&gt;</t>")));
    EXPECT_TRUE(strings.contains(QStringLiteral("<t>Müller</t>")));
    EXPECT_FALSE(strings.contains(QStringLiteral("versteckt")));
    EXPECT_FALSE(strings.contains(QStringLiteral("nicht gezeigt")));
}

TEST_F(GridExportWriterTest, EachFormatReportsAFileItCannotWrite)
{
    // A folder already standing at the target path cannot be opened as a file, whatever rights the
    // test runs with.
    const QString blocked = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    for (GridExportFormat format : { GridExportFormat::Excel, GridExportFormat::Html, GridExportFormat::Xml })
        EXPECT_FALSE(WriteGridExport(grid.source, format, blocked).isEmpty()) << int(format);
}

} // namespace
