#include "lib/grid/GridExportWriter.h"

#include "lib/grid/GridCellText.h"
#include "lib/grid/GridXlsxWriter.h"

#include <QFile>
#include <QTextStream>
#include <QXmlStreamWriter>

#include <functional>

namespace {

// --- HTML --------------------------------------------------------------------------------------------------------

void writeHtmlRow(QTextStream &out, const QStringList &cells, const QString &tag)
{
    out << "<tr>";
    for (const QString &cell : cells)
        out << '<' << tag << '>' << cell.toHtmlEscaped() << "</" << tag << '>';
    out << "</tr>\n";
}

void writeHtml(const GridExportSource &source, QIODevice &device)
{
    QTextStream out(&device);
    out.setEncoding(QStringConverter::Utf8);
    out << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" << source.title.toHtmlEscaped()
        << "</title>\n</head>\n<body>\n<table border=\"1\">\n";
    writeHtmlRow(out, GridCaptions(source), QStringLiteral("th"));
    for (int row : source.rows)
        writeHtmlRow(out, GridRowTexts(source, row), QStringLiteral("td"));
    out << "</table>\n</body>\n</html>\n";
}

// --- XML ---------------------------------------------------------------------------------------------------------

bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// XML 1.0 cannot carry control characters other than tab, line feed and carriage return (nor U+FFFE, U+FFFF or
// half a surrogate pair); the stream writer would drop them silently. Each becomes a blank, counted in Blanked.
QString xmlText(const QString &text, int &blanked)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            result += ch;
            result += text.at(++i);
        } else if (isXmlChar(ch.unicode()) && !ch.isSurrogate()) {
            result += ch;
        } else {
            result += u' ';
            ++blanked;
        }
    }
    return result;
}

// A reader takes a carriage return written as it is for a line end, which it reads as a line feed ("a" CR LF "b"
// came back as "a" LF "b"): each goes as its character reference.
void writeXmlTextElement(QXmlStreamWriter &xml, const QString &name, const QString &text)
{
    // Most cells hold none: they go without a list made of them.
    if (!text.contains(u'\r')) {
        xml.writeTextElement(name, text);
        return;
    }
    xml.writeStartElement(name);
    const QStringList parts = text.split(u'\r');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            xml.writeEntityReference(QStringLiteral("#13"));
        xml.writeCharacters(parts.at(i));
    }
    xml.writeEndElement();
}

void writeXml(const GridExportSource &source, QIODevice &device, int &blanked)
{
    QXmlStreamWriter xml(&device);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("table"));
    xml.writeAttribute(QStringLiteral("title"), xmlText(source.title, blanked));
    xml.writeStartElement(QStringLiteral("columns"));
    for (const QString &caption : GridCaptions(source))
        writeXmlTextElement(xml, QStringLiteral("column"), xmlText(caption, blanked));
    xml.writeEndElement();
    for (int row : source.rows) {
        xml.writeStartElement(QStringLiteral("row"));
        for (const QString &text : GridRowTexts(source, row))
            writeXmlTextElement(xml, QStringLiteral("cell"), xmlText(text, blanked));
        xml.writeEndElement();
    }
    xml.writeEndDocument();
}

QString writeTextFile(const QString &fileName, const std::function<void(QIODevice &)> &writer)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return file.errorString();
    writer(file);
    // QTextStream and QXmlStreamWriter write through; a full disk shows up as the file's error.
    if (file.error() != QFileDevice::NoError || !file.flush())
        return file.errorString();
    file.close();
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return QString();
}

} // namespace

QString WriteGridExport(
    const GridExportSource &source, GridExportFormat format, const QString &fileName, int *blankedCharacters)
{
    int blanked = 0;
    QString error;
    if (!source.model)
        error = QStringLiteral("Keine Daten zum Exportieren");
    else if (format == GridExportFormat::Excel)
        error = WriteGridXlsx(source, fileName);
    else if (format == GridExportFormat::Html)
        error = writeTextFile(fileName, [&source](QIODevice &device) { writeHtml(source, device); });
    else if (format == GridExportFormat::Xml)
        error = writeTextFile(fileName, [&](QIODevice &device) { writeXml(source, device, blanked); });
    if (blankedCharacters)
        *blankedCharacters = blanked;
    return error;
}
