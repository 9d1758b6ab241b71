/*
 * Tests how page setups, and in one case a protection, are written into Office Open XML files. The
 * tests build small packages, let the code change them and read the changed parts back from the
 * zip file. One group checks the values: which sheet is changed, which attribute takes which
 * property, and what stays as it was. The other checks what a trip through a DOM can lose, namely
 * namespace declarations and texts made of blanks, and therefore looks at the raw bytes or uses a
 * stream reader. A property counts as set even when its value is 0 or a null string.
 */
#include "platform/office/officePageSetup.h"

#include "platform/office/officeProtection.h"
#include "platform/office/oleError.h"
#include "platform/office/ooxmlPackage.h"
#include "platform/zip/ZipArchive.h"
#include "tests/platform/office/OfficeTestSupport.h"

#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QByteArray Main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// A workbook of two sheets, the second active; the second has a page setup and a header of its own.
QString writeWorkbook(const QString &path)
{
    const QByteArray rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    const QByteArray type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    QString error;
    // Chosen so that guesses fail: the relationship ids do not match the sheet numbers, one target
    // is relative to xl/ and the other starts at the root of the package, and the active sheet is
    // the hidden one. A sheet is found by following activeTab to its r:id and from there to the
    // target.
    EXPECT_TRUE(zipWriteEntries(path,
        { { QStringLiteral("[Content_Types].xml"), "<Types/>" },
            { QStringLiteral("_rels/.rels"),
                rels + "<Relationship Id=\"rId1\" Type=\"" + type
                    + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>" },
            { QStringLiteral("xl/_rels/workbook.xml.rels"),
                rels + "<Relationship Id=\"rId7\" Type=\"" + type
                    + "worksheet\" Target=\"worksheets/eins.xml\"/><Relationship Id=\"rId8\" Type=\"" + type
                    + "worksheet\" Target=\"/xl/worksheets/zwei.xml\"/></Relationships>" },
            { QStringLiteral("xl/workbook.xml"),
                "<workbook xmlns=\"" + Main
                    + "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                      "<bookViews><workbookView activeTab=\"1\"/></bookViews><sheets>"
                      "<sheet name=\"Eins\" sheetId=\"1\" state=\"visible\" r:id=\"rId7\"/>"
                      "<sheet name=\"Zwei\" sheetId=\"2\" state=\"hidden\" r:id=\"rId8\"/></sheets></workbook>" },
            { QStringLiteral("xl/worksheets/eins.xml"), "<worksheet xmlns=\"" + Main + "\"><sheetData/></worksheet>" },
            { QStringLiteral("xl/worksheets/zwei.xml"),
                "<worksheet xmlns=\"" + Main
                    + "\"><dimension ref=\"A1\"/><sheetData/><pageSetup copies=\"2\" scale=\"80\"/>"
                      "<headerFooter><oddHeader>&amp;LLinks&amp;CMitte &amp;&amp; mehr&amp;RRechts</oddHeader>"
                      "</headerFooter><drawing/></worksheet>" } },
        error))
        << error.toStdString();
    return path;
}

QStringList childNames(const QDomElement &parent)
{
    QStringList names;
    // Keeps the order of the elements, because the worksheet schema prescribes it and the test
    // compares it.
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        names.append(child.localName());
    return names;
}

// Finds the first element of that name at whatever depth. When there is none the result is a null
// element, whose attributes read as empty strings, so a missing element fails a comparison instead
// of crashing.
QDomElement child(QDomDocument &document, const char *name)
{
    return document.elementsByTagNameNS(QString::fromLatin1(Main), QString::fromLatin1(name)).item(0).toElement();
}

// The part as a change writes it back, in a new workbook (.xlsx) or Word file that holds content under its name.
QByteArray partWrittenBack(const QString &file, const char *part, const QByteArray &content,
    const std::function<void(const QString &)> &change)
{
    // The extension picks the package, which must be complete before one part is replaced: the
    // change finds its way to that part through the others.
    if (file.endsWith(QLatin1String(".xlsx")))
        writeWorkbook(file);
    else
        writeMinimalDocx(file);
    QString error;
    if (!zipWriteEntries(file, { { QLatin1String(part), content } }, error)) {
        // ASSERT macros need a function returning void, so the failure is recorded by hand. The
        // empty result then fails the caller's checks as well.
        ADD_FAILURE() << part << ": " << error.toStdString();
        return {};
    }
    change(file);
    QByteArray written;
    EXPECT_TRUE(zipReadEntry(file, QLatin1String(part), written, error)) << part << ": " << error.toStdString();
    return written;
}

TEST(officePageSetup, theActiveSheetTakesEachPropertyInItsAttributeAndTheOthersAreHidden)
{
    QTemporaryDir dir;
    const QString book = writeWorkbook(dir.filePath(QStringLiteral("b.xlsx")));
    TPageSetup setup;
    setup.Orientation = xlLandscape;
    setup.PaperSize = xlPaperA4;
    // Margins are given in points and stored in inches: 0.7 inches are 50.4 points here and must
    // read 0.7 again in the file.
    setup.LeftMargin = InchesToPoints(0.7);
    setup.TopMargin = InchesToPoints(0.787401575);
    setup.PrintGridlines = false;
    setup.PrintComments = xlPrintNoComments;
    // One number for both directions: it ends up in horizontalDpi and in verticalDpi.
    setup.PrintQuality = 600;
    setup.FirstPageNumber = xlAutomatic;
    setup.Order = xlDownThenOver;
    // Zoom 0 hands the scaling over to the page counts below and sets fitToPage; the scale of 80
    // already in the sheet is left alone. The 0 for FitToPagesTall is a value and is written as
    // such.
    setup.Zoom = 0;
    setup.FitToPagesWide = 1;
    setup.FitToPagesTall = 0;
    setup.PrintErrors = 0;
    setup.ScaleWithDocHeaderFooter = true;
    // A null string is a set property that empties this section. The left and right headers are
    // not set and so must survive.
    setup.Odd.CenterHeader = QString();
    applyPageSetup(book, setup);

    OoxmlPackage package(book);
    QDomDocument workbook = package.part(QStringLiteral("xl/workbook.xml"));
    const QDomNodeList sheets = workbook.elementsByTagNameNS(QString::fromLatin1(Main), QStringLiteral("sheet"));
    // activeTab counts from 0, so 1 means the second sheet. It loses its state attribute, since
    // visible is the default, and the first sheet becomes hidden.
    EXPECT_EQ(sheets.at(0).toElement().attribute(QStringLiteral("state")), QStringLiteral("hidden"));
    EXPECT_FALSE(sheets.at(1).toElement().hasAttribute(QStringLiteral("state")));

    QDomDocument sheet = package.part(QStringLiteral("xl/worksheets/zwei.xml"));
    // sheetPr, printOptions and pageMargins are new. They must stand at the places the schema
    // gives them, not at the end.
    EXPECT_EQ(childNames(sheet.documentElement()),
        QStringList({ "sheetPr", "dimension", "sheetData", "printOptions", "pageMargins", "pageSetup", "headerFooter",
            "drawing" }));
    const QDomElement pageSetup = child(sheet, "pageSetup");
    // The last two pairs, copies and scale, come from the original sheet and show that attributes
    // without a set property keep their values.
    const QList<QPair<const char *, const char *>> expected { { "orientation", "landscape" }, { "paperSize", "9" },
        { "horizontalDpi", "600" }, { "verticalDpi", "600" }, { "useFirstPageNumber", "0" },
        { "pageOrder", "downThenOver" }, { "cellComments", "none" }, { "errors", "displayed" }, { "fitToWidth", "1" },
        { "fitToHeight", "0" }, { "copies", "2" }, { "scale", "80" } };
    for (const auto &[attribute, value] : expected)
        EXPECT_EQ(pageSetup.attribute(QLatin1String(attribute)), QLatin1String(value)) << attribute;
    EXPECT_EQ(child(sheet, "pageSetUpPr").attribute(QStringLiteral("fitToPage")), QStringLiteral("1"));
    EXPECT_EQ(child(sheet, "pageMargins").attribute(QStringLiteral("left")).toDouble(), 0.7);
    // The way from inches to points and back may change the last digits, hence the tolerance.
    EXPECT_NEAR(child(sheet, "pageMargins").attribute(QStringLiteral("top")).toDouble(), 0.787401575, 1e-9);
    EXPECT_FALSE(child(sheet, "pageMargins").hasAttribute(QStringLiteral("right")));
    EXPECT_EQ(child(sheet, "printOptions").attribute(QStringLiteral("gridLines")), QStringLiteral("0"));
    EXPECT_EQ(child(sheet, "headerFooter").attribute(QStringLiteral("scaleWithDoc")), QStringLiteral("1"));
    // Only the centre part goes; "&&" is a literal ampersand, no section.
    EXPECT_EQ(child(sheet, "oddHeader").text(), QStringLiteral("&LLinks&RRechts"));

    // The fresh object has nothing set, so this second call touches the header alone. Left and
    // right are emptied and the centre is filled, which leaves one section, "&C" followed by the
    // text with its doubled ampersand unchanged.
    setup = TPageSetup();
    setup.Odd.LeftHeader = setup.Odd.RightHeader = QString();
    setup.Odd.CenterHeader = QStringLiteral("A && B");
    applyPageSetup(book, setup);
    sheet = OoxmlPackage(book).part(QStringLiteral("xl/worksheets/zwei.xml"));
    EXPECT_EQ(child(sheet, "oddHeader").text(), QStringLiteral("&CA && B"));
    // With the centre emptied as well no section remains, and the element goes instead of staying
    // behind empty.
    setup.Odd.CenterHeader = QString();
    applyPageSetup(book, setup);
    sheet = OoxmlPackage(book).part(QStringLiteral("xl/worksheets/zwei.xml"));
    EXPECT_TRUE(child(sheet, "oddHeader").isNull());
}

// The office programs refuse a part whose mc:Ignorable names a prefix that it does not declare.
TEST(officePageSetup, aPartWrittenBackKeepsTheNamespacesThatOnlyItsIgnorableListNames)
{
    // No element or attribute uses x14ac or w15; they occur just inside the value of mc:Ignorable,
    // which is plain text to an XML parser. A writer that declares the prefixes it sees in use
    // would therefore drop both.
    const QByteArray ignorable = "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
                                 "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\" "
                                 "xmlns:w15=\"http://schemas.microsoft.com/office/word/2012/wordml\" "
                                 "mc:Ignorable=\"x14ac w15\"";
    struct Case {
        const char *file;
        const char *part;
        QByteArray content;
        std::function<void(const QString &)> change;
    };
    TPageSetup landscape;
    landscape.Orientation = xlLandscape;
    // Two ways of writing a part are covered: the page setup of a worksheet and the protection of
    // a Word file's settings.
    const Case cases[] = {
        { "b.xlsx", "xl/worksheets/zwei.xml",
            "<worksheet xmlns=\"" + Main + "\" " + ignorable + "><sheetData/></worksheet>",
            [&](const QString &file) { applyPageSetup(file, landscape); } },
        { "d.docx", "word/settings.xml",
            "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" " + ignorable
                + "><w:zoom w:percent=\"100\"/></w:settings>",
            [](const QString &file) { protectWordFile(file, QStringLiteral("geheim"), 2); } },
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        const QByteArray written = partWrittenBack(dir.filePath(QLatin1String(c.file)), c.part, c.content, c.change);
        for (const char *declaration : { "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\"",
                 "xmlns:w15=\"http://schemas.microsoft.com/office/word/2012/wordml\"", "mc:Ignorable=\"x14ac w15\"" })
            EXPECT_TRUE(written.contains(declaration)) << c.part << ": " << written.toStdString();
        // The text search above would also accept a declaration written twice. Parsing with
        // namespaces makes sure that the part is still well-formed.
        QDomDocument reread;
        EXPECT_TRUE(reread.setContent(written, true)) << c.part;
    }
}

// Word writes the blank between two differently formatted words as a run of its own; a part written back keeps it.
TEST(officePageSetup, aPartWrittenBackKeepsTheTextsThatAreOnlyBlanks)
{
    struct Case {
        const char *file;
        const char *part;
        QByteArray content;
        const char *textNamespace;
        QString text;
    };
    // The cases keep plain pointers to the bytes of this array and of Main, so both must live as
    // long as the cases do.
    const QByteArray w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    // A portrait page, so that the landscape setup has something to change and the part is really
    // written back.
    const QByteArray sectPr = "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>";
    // A run of its own between two differently formatted words.
    const auto docx = [&](const QByteArray &blank, const QByteArray &first, const QByteArray &second) -> QByteArray {
        // The blank comes in as a whole w:t element, so that each case decides on its spelling and
        // on xml:space. With "Herr", a blank and "Müller" the three runs read "Herr Müller"; a
        // lost blank would give "HerrMüller".
        return "<w:document xmlns:w=\"" + w + "\"><w:body><w:p><w:r><w:t>" + first + "</w:t></w:r><w:r>" + blank
            + "</w:r><w:r><w:rPr><w:b/></w:rPr><w:t>" + second + "</w:t></w:r></w:p>" + sectPr
            + "</w:body></w:document>";
    };
    const Case cases[] = {
        { "d.docx", "word/document.xml", docx("<w:t xml:space=\"preserve\"> </w:t>", "Herr", "M\xc3\xbcller"),
            w.constData(), QStringLiteral("Herr Müller") },
        // A blank given as a character reference, and a non-breaking space: QDom drops them like any blank.
        { "z.docx", "word/document.xml", docx("<w:t xml:space=\"preserve\">&#x20;</w:t>", "Herr", "M\xc3\xbcller"),
            w.constData(), QStringLiteral("Herr Müller") },
        { "n.docx", "word/document.xml", docx("<w:t>\xc2\xa0</w:t>", "Nr.", "12"), w.constData(),
            QStringLiteral("Nr.\u00a012") },
        { "b.xlsx", "xl/worksheets/zwei.xml",
            "<worksheet xmlns=\"" + Main
                + "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><r><t>Herr</t></r>"
                  "<r><t xml:space=\"preserve\"> </t></r><r><t>M\xc3\xbcller</t></r></is></c>"
                  "<c r=\"B1\" t=\"inlineStr\"><is><r><t>\xe2\x80\x83</t></r></is></c></row></sheetData>"
                  "</worksheet>",
            Main.constData(), QStringLiteral("Herr Müller\u2003") },
    };
    TPageSetup landscape;
    landscape.Orientation = xlLandscape;
    QTemporaryDir dir;
    for (const Case &c : cases) {
        const QByteArray written = partWrittenBack(dir.filePath(QLatin1String(c.file)), c.part, c.content,
            [&](const QString &file) { applyPageSetup(file, landscape); });
        // Read without a DOM, which would drop such texts itself.
        QString text;
        QXmlStreamReader reader(written);
        while (!reader.atEnd()) {
            // Joins the text elements in document order; the namespace check keeps out a "t" from
            // another vocabulary. readElementText() moves the reader to the end tag, so the loop
            // goes on behind it.
            if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("t")
                && reader.namespaceUri() == QLatin1String(c.textNamespace))
                text += reader.readElementText();
        }
        // atEnd() is also true after a parse error, so without this check a broken part would look
        // like one that was read to its end.
        EXPECT_FALSE(reader.hasError()) << c.file;
        EXPECT_EQ(text, c.text) << c.file << ": " << written.toStdString();
    }
}

TEST(officePageSetup, onlyAPropertyThatIsSetCounts)
{
    TPageSetup setup;
    EXPECT_FALSE(setup.isSet());
    // Neither 0 nor the null string below may be taken for "not set": the one leaves the number of
    // pages open, the other removes a footer.
    setup.FitToPagesTall = 0;
    EXPECT_TRUE(setup.isSet());
    setup = TPageSetup();
    setup.FirstPage.RightFooter = QString();
    EXPECT_TRUE(setup.isSet());
}

TEST(officePageSetup, aPackageWithoutItsPartsRaises)
{
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("leer.xlsx"));
    QString error;
    // The package is a valid zip file but has no relationships, so the way to the workbook ends at
    // its first step.
    ASSERT_TRUE(zipWriteEntries(book, { { QStringLiteral("[Content_Types].xml"), "<Types/>" } }, error));
    TPageSetup setup;
    // One property is set so that there is a change to make.
    setup.Orientation = xlPortrait;
    EXPECT_THROW(applyPageSetup(book, setup), EOleException);
}

} // namespace
