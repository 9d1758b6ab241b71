/*
 * Writes a page setup into an Office Open XML file by changing the XML of its parts in memory and
 * saving the package last. For a workbook, a table maps the properties to the elements and
 * attributes of the active sheet that hold them; a conversion returns no value for a property that
 * was not set, so the file's own attribute stays. Header and footer texts take a separate path,
 * because one string there holds three parts that can be set singly. A Word document gets its
 * orientation only. The same table also serves the test whether anything has been set.
 */
#include "platform/office/officePageSetup.h"

#include "platform/office/oleError.h"
#include "platform/office/ooxmlPackage.h"

#include <functional>
#include <vector>

namespace {

const QString WordNamespace = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");

// The children of a worksheet, of its sheetPr and of headerFooter in the schema's order.
const QStringList WorksheetOrder { QStringLiteral("sheetPr"), QStringLiteral("dimension"), QStringLiteral("sheetViews"),
    QStringLiteral("sheetFormatPr"), QStringLiteral("cols"), QStringLiteral("sheetData"), QStringLiteral("sheetCalcPr"),
    QStringLiteral("sheetProtection"), QStringLiteral("protectedRanges"), QStringLiteral("scenarios"),
    QStringLiteral("autoFilter"), QStringLiteral("sortState"), QStringLiteral("dataConsolidate"),
    QStringLiteral("customSheetViews"), QStringLiteral("mergeCells"), QStringLiteral("phoneticPr"),
    QStringLiteral("conditionalFormatting"), QStringLiteral("dataValidations"), QStringLiteral("hyperlinks"),
    QStringLiteral("printOptions"), QStringLiteral("pageMargins"), QStringLiteral("pageSetup"),
    QStringLiteral("headerFooter"), QStringLiteral("rowBreaks"), QStringLiteral("colBreaks"),
    QStringLiteral("customProperties"), QStringLiteral("cellWatches"), QStringLiteral("ignoredErrors"),
    QStringLiteral("smartTags"), QStringLiteral("drawing"), QStringLiteral("legacyDrawing"),
    QStringLiteral("legacyDrawingHF"), QStringLiteral("drawingHF"), QStringLiteral("picture"),
    QStringLiteral("oleObjects"), QStringLiteral("controls"), QStringLiteral("webPublishItems"),
    QStringLiteral("tableParts"), QStringLiteral("extLst") };
const QStringList SheetPrOrder { QStringLiteral("tabColor"), QStringLiteral("outlinePr"),
    QStringLiteral("pageSetUpPr") };
const QStringList HeaderFooterOrder { QStringLiteral("oddHeader"), QStringLiteral("oddFooter"),
    QStringLiteral("evenHeader"), QStringLiteral("evenFooter"), QStringLiteral("firstHeader"),
    QStringLiteral("firstFooter") };

using Value = std::optional<QString>;

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Carries "not set" through a conversion: an empty optional stays empty and convert is not called.
// An empty Value is what makes applyToWorksheet leave an attribute alone, so it must not turn into
// a default here.
template <typename T, typename F> Value mapped(const std::optional<T> &value, F convert)
{
    return value ? Value(convert(*value)) : std::nullopt;
}

Value boolean(const std::optional<bool> &value)
{
    return mapped(value, flag);
}

Value number(const std::optional<int> &value)
{
    return mapped(value, [](int n) { return QString::number(n); });
}

// Margins are kept in inches.
Value inches(const std::optional<double> &points)
{
    // QString::number ignores the locale, so the decimal separator is a point as XML needs it: 36
    // points give "0.5", 50 points give "0.694444444444".
    return mapped(points, [](double p) { return QString::number(p / 72.0, 'g', 12); });
}

Value orientation(const TPageSetup &p)
{
    // A number other than xlLandscape counts as portrait. The numbering is Excel's, where 1 means
    // portrait; in Word's numbering 1 means landscape.
    return mapped(p.Orientation,
        [](int o) { return o == xlLandscape ? QStringLiteral("landscape") : QStringLiteral("portrait"); });
}

Value comments(const TPageSetup &p)
{
    return mapped(p.PrintComments, [](int c) {
        if (c == xlPrintSheetEnd)
            return QStringLiteral("atEnd");
        // xlPrintNoComments and unknown numbers end up as "none", so a set property does write its
        // attribute.
        return c == xlPrintInPlace ? QStringLiteral("asDisplayed") : QStringLiteral("none");
    });
}

Value errors(const TPageSetup &p)
{
    static const QStringList names { QStringLiteral("displayed"), QStringLiteral("blank"), QStringLiteral("dash"),
        QStringLiteral("NA") };
    // The number is the position in the list, so the order of names matters: 2 gives "dash". A
    // number outside 0 to 3 falls back to "displayed".
    return mapped(p.PrintErrors, [](int e) { return names.value(e, names.first()); });
}

Value pageOrder(const TPageSetup &p)
{
    return mapped(p.Order,
        [](int o) { return o == xlOverThenDown ? QStringLiteral("overThenDown") : QStringLiteral("downThenOver"); });
}

// One property of the page setup in a worksheet: the child of the worksheet (or "sheetPr/pageSetUpPr") and the
// attribute that hold it. A property may need more than one attribute.
struct SheetAttribute {
    const char *property;
    const char *element;
    const char *attribute;
    // Returns no value when the property is not set, or when its value has nothing to say for this
    // attribute.
    std::function<Value(const TPageSetup &)> value;
};

// The table is built at the first call and shared by applyToWorksheet and TPageSetup::isSet, so a
// row added here takes part in both. The order of the rows is free, as the place of an element
// comes from the schema lists above. Zoom shows why a property can need two rows: 0 writes
// fitToPage "1" and leaves scale alone, while 80 writes fitToPage "0" and scale "80".
const std::vector<SheetAttribute> &sheetAttributes()
{
    static const std::vector<SheetAttribute> table {
        { "Orientation", "pageSetup", "orientation", orientation },
        { "PaperSize", "pageSetup", "paperSize", [](const TPageSetup &p) { return number(p.PaperSize); } },
        { "PrintQuality", "pageSetup", "horizontalDpi", [](const TPageSetup &p) { return number(p.PrintQuality); } },
        { "PrintQuality", "pageSetup", "verticalDpi", [](const TPageSetup &p) { return number(p.PrintQuality); } },
        { "FirstPageNumber", "pageSetup", "useFirstPageNumber",
            [](const TPageSetup &p) {
                // The number counts only together with this switch: 5 gives "1" here and "5" in
                // the next row, xlAutomatic gives "0" here and "1" there.
                return mapped(p.FirstPageNumber, [](int n) { return flag(n != xlAutomatic); });
            } },
        { "FirstPageNumber", "pageSetup", "firstPageNumber",
            [](const TPageSetup &p) {
                return mapped(p.FirstPageNumber, [](int n) { return QString::number(n == xlAutomatic ? 1 : n); });
            } },
        { "Order", "pageSetup", "pageOrder", pageOrder },
        { "Draft", "pageSetup", "draft", [](const TPageSetup &p) { return boolean(p.Draft); } },
        { "BlackAndWhite", "pageSetup", "blackAndWhite", [](const TPageSetup &p) { return boolean(p.BlackAndWhite); } },
        { "PrintComments", "pageSetup", "cellComments", comments },
        { "PrintErrors", "pageSetup", "errors", errors },
        { "Zoom", "sheetPr/pageSetUpPr", "fitToPage",
            [](const TPageSetup &p) { return mapped(p.Zoom, [](int z) { return flag(z == 0); }); } },
        { "Zoom", "pageSetup", "scale",
            [](const TPageSetup &p) { return p.Zoom && *p.Zoom > 0 ? number(p.Zoom) : std::nullopt; } },
        { "FitToPagesWide", "pageSetup", "fitToWidth", [](const TPageSetup &p) { return number(p.FitToPagesWide); } },
        { "FitToPagesTall", "pageSetup", "fitToHeight", [](const TPageSetup &p) { return number(p.FitToPagesTall); } },
        { "LeftMargin", "pageMargins", "left", [](const TPageSetup &p) { return inches(p.LeftMargin); } },
        { "RightMargin", "pageMargins", "right", [](const TPageSetup &p) { return inches(p.RightMargin); } },
        { "TopMargin", "pageMargins", "top", [](const TPageSetup &p) { return inches(p.TopMargin); } },
        { "BottomMargin", "pageMargins", "bottom", [](const TPageSetup &p) { return inches(p.BottomMargin); } },
        { "HeaderMargin", "pageMargins", "header", [](const TPageSetup &p) { return inches(p.HeaderMargin); } },
        { "FooterMargin", "pageMargins", "footer", [](const TPageSetup &p) { return inches(p.FooterMargin); } },
        { "PrintHeadings", "printOptions", "headings", [](const TPageSetup &p) { return boolean(p.PrintHeadings); } },
        { "PrintGridlines", "printOptions", "gridLines",
            [](const TPageSetup &p) { return boolean(p.PrintGridlines); } },
        { "CenterHorizontally", "printOptions", "horizontalCentered",
            [](const TPageSetup &p) { return boolean(p.CenterHorizontally); } },
        { "CenterVertically", "printOptions", "verticalCentered",
            [](const TPageSetup &p) { return boolean(p.CenterVertically); } },
        { "OddAndEvenPagesHeaderFooter", "headerFooter", "differentOddEven",
            [](const TPageSetup &p) { return boolean(p.OddAndEvenPagesHeaderFooter); } },
        { "DifferentFirstPageHeaderFooter", "headerFooter", "differentFirst",
            [](const TPageSetup &p) { return boolean(p.DifferentFirstPageHeaderFooter); } },
        { "ScaleWithDocHeaderFooter", "headerFooter", "scaleWithDoc",
            [](const TPageSetup &p) { return boolean(p.ScaleWithDocHeaderFooter); } },
        { "AlignMarginsHeaderFooter", "headerFooter", "alignWithMargins",
            [](const TPageSetup &p) { return boolean(p.AlignMarginsHeaderFooter); } },
    };
    return table;
}

// Finds or creates the element that a table row names. The schema fixes the order of the children,
// so a new element needs the order list of its own parent: for "sheetPr/pageSetUpPr" the first
// step uses WorksheetOrder and the second SheetPrOrder. Paths have two levels at most.
QDomElement sheetElement(QDomElement &worksheet, const QString &path)
{
    if (path.contains(u'/')) {
        QDomElement parent = ooxmlEnsureChild(worksheet, path.section(u'/', 0, 0), WorksheetOrder);
        return ooxmlEnsureChild(parent, path.section(u'/', 1), SheetPrOrder);
    }
    return ooxmlEnsureChild(worksheet, path, WorksheetOrder);
}

// A header or footer text holds its left, centre and right parts behind "&L", "&C" and "&R"; text before any of
// them is the centre part, "&&" a literal ampersand.
struct Sections {
    QString left, center, right;
};

// Walks through the text once and appends to the part that the last marker selected. "Draft&RPage
// &P" gives the centre part "Draft" and the right part "Page &P"; a marker that comes again
// continues its part.
Sections splitSections(const QString &text)
{
    Sections sections;
    QString *current = &sections.center;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        // The marker itself is dropped, as joinSections writes it anew.
        if (c == u'&' && (next == u'L' || next == u'C' || next == u'R')) {
            current = next == u'L' ? &sections.left : next == u'C' ? &sections.center : &sections.right;
            ++i;
            continue;
        }
        current->append(c);
        // Other codes are copied as a pair, so that their second character is not looked at again.
        // In "&&L" the pair "&&" is consumed here and the L stays plain text; without the skip,
        // "&L" would be taken for a marker. An ampersand at the very end is kept alone.
        if (c == u'&' && !next.isNull()) {
            current->append(next);
            ++i;
        }
    }
    return sections;
}

// The reverse of splitSections. Empty parts get no marker, so three empty parts give an empty
// text, by which applyHeaderFooterText knows that the element can go. Centre text always gets its
// "&C", even if it stood without one before.
QString joinSections(const Sections &sections)
{
    QString text;
    if (!sections.left.isEmpty())
        text += QStringLiteral("&L") + sections.left;
    if (!sections.center.isEmpty())
        text += QStringLiteral("&C") + sections.center;
    if (!sections.right.isEmpty())
        text += QStringLiteral("&R") + sections.right;
    return text;
}

// No value keeps the part that the file has, whereas an empty string that was set clears it.
void applySection(const std::optional<QString> &value, QString &section)
{
    if (value)
        section = *value;
}

// One header or footer element; an element whose text ends up empty is removed.
void applyHeaderFooterText(QDomElement &worksheet, const QString &elementName, const std::optional<QString> &left,
    const std::optional<QString> &center, const std::optional<QString> &right)
{
    // Without this return, headers that nobody set would still be split and written back.
    if (!left && !center && !right)
        return;
    QDomElement headerFooter = ooxmlEnsureChild(worksheet, QStringLiteral("headerFooter"), WorksheetOrder);
    QDomElement element = ooxmlChild(headerFooter, elementName);
    // The present text is the starting point, so parts that were not set survive: with
    // "&LDraft&CPage &P" in the file and an empty centre part set, "&LDraft" is written.
    Sections sections = element.isNull() ? Sections() : splitSections(element.text());
    applySection(left, sections.left);
    applySection(center, sections.center);
    applySection(right, sections.right);
    const QString text = joinSections(sections);
    // The headerFooter element may have been created above just for this and is then left empty;
    // applyToWorksheet removes it at the end.
    if (text.isEmpty()) {
        if (!element.isNull())
            headerFooter.removeChild(element);
        return;
    }
    if (element.isNull())
        element = ooxmlEnsureChild(headerFooter, elementName, HeaderFooterOrder);
    // All old child nodes must go first, or the new text would be appended to the old one. The
    // text node takes the plain ampersands, which the DOM escapes when the document is written.
    while (element.hasChildNodes())
        element.removeChild(element.firstChild());
    element.appendChild(element.ownerDocument().createTextNode(text));
}

void applyHeaderFooterTexts(QDomElement &worksheet, const THeaderFooterTexts &texts, const QString &page)
{
    applyHeaderFooterText(
        worksheet, page + QStringLiteral("Header"), texts.LeftHeader, texts.CenterHeader, texts.RightHeader);
    applyHeaderFooterText(
        worksheet, page + QStringLiteral("Footer"), texts.LeftFooter, texts.CenterFooter, texts.RightFooter);
}

// The element is passed by value, but a QDomElement is a handle to the shared node, so the changes
// reach the caller's document. Attributes of headerFooter come from the table and its texts from
// the calls after it, which is why the check for an empty element stands last.
void applyToWorksheet(QDomElement worksheet, const TPageSetup &setup)
{
    for (const SheetAttribute &row : sheetAttributes()) {
        const Value value = row.value(setup);
        if (!value)
            continue;
        // The element is created only now that a value exists, so properties that are not set
        // leave no empty elements behind.
        QDomElement element = sheetElement(worksheet, QString::fromLatin1(row.element));
        ooxmlSetAttribute(element, QString::fromLatin1(row.attribute), *value);
    }
    applyHeaderFooterTexts(worksheet, setup.Odd, QStringLiteral("odd"));
    applyHeaderFooterTexts(worksheet, setup.EvenPage, QStringLiteral("even"));
    applyHeaderFooterTexts(worksheet, setup.FirstPage, QStringLiteral("first"));
    // An empty headerFooter element is valid, but one without attributes says nothing.
    QDomElement headerFooter = ooxmlChild(worksheet, QStringLiteral("headerFooter"));
    if (!headerFooter.isNull() && !headerFooter.hasChildNodes() && !headerFooter.hasAttributes())
        worksheet.removeChild(headerFooter);
}

// The first match in document order at any depth; a null element when there is none, which callers
// have to test or pass on.
QDomElement firstElement(QDomDocument &document, const QString &ns, const QString &localName)
{
    return document.elementsByTagNameNS(ns, localName).item(0).toElement();
}

// Makes the active sheet the only visible one and applies the setup to its part. The namespace is
// read from the root element instead of being fixed, so the lookups follow the one the workbook
// uses. Both parts are put back into the package only after the changes have succeeded.
void applyToWorkbook(OoxmlPackage &package, const QString &workbookPart, const TPageSetup &setup)
{
    QDomDocument workbook = package.part(workbookPart);
    const QString ns = workbook.documentElement().namespaceURI();
    const QDomElement view = firstElement(workbook, ns, QStringLiteral("workbookView"));
    // activeTab is a position counted from 0 among the sheet elements; without a view or the
    // attribute the first sheet is taken.
    const int activeTab = view.isNull() ? 0 : view.attribute(QStringLiteral("activeTab"), QStringLiteral("0")).toInt();
    const QDomNodeList sheets = workbook.elementsByTagNameNS(ns, QStringLiteral("sheet"));
    // Also covers a workbook without sheets, where even position 0 is out of range;
    // sheets.at(activeTab) below depends on this check.
    if (activeTab < 0 || activeTab >= sheets.size())
        throw EOleException(QStringLiteral("Das aktive Tabellenblatt fehlt."));
    for (int i = 0; i < sheets.size(); ++i) {
        QDomElement sheet = sheets.at(i).toElement();
        // A sheet without a state is visible, so removing the attribute shows the active sheet
        // even if it was hidden. Sheets marked "veryHidden" are out of sight already and keep
        // their stricter state.
        if (i == activeTab)
            sheet.removeAttribute(QStringLiteral("state"));
        else if (sheet.attribute(QStringLiteral("state")) != QLatin1String("veryHidden"))
            sheet.setAttribute(QStringLiteral("state"), QStringLiteral("hidden"));
    }
    // The workbook names its sheets by relationship id only; the id has to be resolved to find the
    // part with the sheet's XML.
    const QString sheetPart = package.relatedPart(
        workbookPart, sheets.at(activeTab).toElement().attributeNS(ooxmlRelationshipNamespace(), QStringLiteral("id")));
    QDomDocument worksheet = package.part(sheetPart);
    applyToWorksheet(worksheet.documentElement(), setup);
    package.setPart(workbookPart, workbook);
    package.setPart(sheetPart, worksheet);
}

// Reads 0 when the attribute is missing or no whole number, which the caller takes as "size
// unknown".
int twips(const QDomElement &element, const QString &name)
{
    return element.attributeNS(WordNamespace, name).toInt();
}

// The selection stands in the first section after opening: its page size gets the orientation, width and height
// swapped as the orientation needs.
void applyToWordDocument(OoxmlPackage &package, const QString &documentPart, const TPageSetup &setup)
{
    // Orientation is the only property used for Word, so without it the part is not even parsed.
    if (!setup.Orientation)
        return;
    QDomDocument document = package.part(documentPart);
    const QDomElement section = firstElement(document, WordNamespace, QStringLiteral("sectPr"));
    QDomElement size = ooxmlChild(section, QStringLiteral("pgSz"));
    if (size.isNull())
        throw EOleException(QStringLiteral("Das Dokument hat keine Seitengröße."));
    const bool landscape = *setup.Orientation == wdOrientLandscape;
    const int width = twips(size, QStringLiteral("w"));
    const int height = twips(size, QStringLiteral("h"));
    // Swaps only when the present shape disagrees with the wanted one. A page of 11906 x 16838
    // becomes 16838 x 11906 for landscape, and a second run changes nothing. With an unknown side
    // the numbers stay and only orient is written.
    if ((width > height) != landscape && width > 0 && height > 0) {
        ooxmlSetAttribute(size, QStringLiteral("w"), QString::number(height));
        ooxmlSetAttribute(size, QStringLiteral("h"), QString::number(width));
    }
    ooxmlSetAttribute(
        size, QStringLiteral("orient"), landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    package.setPart(documentPart, document);
}

} // namespace

bool TPageSetup::isSet() const
{
    const auto textsSet = [](const THeaderFooterTexts &t) {
        return t.LeftHeader || t.CenterHeader || t.RightHeader || t.LeftFooter || t.CenterFooter || t.RightFooter;
    };
    if (Orientation || textsSet(Odd) || textsSet(EvenPage) || textsSet(FirstPage))
        return true;
    // Asks the table whether at least one attribute would be written. Zoom counts even when it is
    // 0, since its fitToPage row gives a value for it.
    for (const SheetAttribute &row : sheetAttributes())
        if (row.value(*this))
            return true;
    return false;
}

// The kind of file, judged by its name, decides which numbering Orientation is read in. Saving
// comes last, so an exception on the way ends the call before save is reached.
void applyPageSetup(const QString &fileName, const TPageSetup &setup)
{
    OoxmlPackage package(fileName);
    const QString mainPart = package.relatedPart(QString(), QStringLiteral("officeDocument"));
    if (isOoxmlWordFile(fileName))
        applyToWordDocument(package, mainPart, setup);
    else if (isOoxmlExcelFile(fileName))
        applyToWorkbook(package, mainPart, setup);
    else
        throw EOleException(QStringLiteral("Die Datei ") + fileName + QStringLiteral(" ist kein Office-Dokument."));
    package.save();
}
