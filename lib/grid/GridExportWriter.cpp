#include "lib/grid/GridExportWriter.h"

#include "lib/grid/GridCellText.h"
#include "lib/grid/GridSortKeys.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTextStream>
#include <QVariant>
#include <QXmlStreamWriter>

#include <xlsxwriter.h>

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

void writeXml(const GridExportSource &source, QIODevice &device, int &blanked)
{
    QXmlStreamWriter xml(&device);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("table"));
    xml.writeAttribute(QStringLiteral("title"), xmlText(source.title, blanked));
    xml.writeStartElement(QStringLiteral("columns"));
    for (const QString &caption : GridCaptions(source))
        xml.writeTextElement(QStringLiteral("column"), xmlText(caption, blanked));
    xml.writeEndElement();
    for (int row : source.rows) {
        xml.writeStartElement(QStringLiteral("row"));
        for (const QString &text : GridRowTexts(source, row))
            xml.writeTextElement(QStringLiteral("cell"), xmlText(text, blanked));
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

// --- Spreadsheet -------------------------------------------------------------------------------------------------

struct Sheet {
    lxw_workbook *book = nullptr;
    lxw_worksheet *sheet = nullptr;
    lxw_format *dateFormat = nullptr;
    lxw_format *dateTimeFormat = nullptr;
    lxw_format *captionFormat = nullptr;
    bool cellFormats = true;
};

lxw_datetime toLxw(const QDateTime &value)
{
    const QDate date = value.date();
    const QTime time = value.time();
    return lxw_datetime { date.year(), date.month(), date.day(), time.hour(), time.minute(),
        time.second() + time.msec() / 1000.0 };
}

lxw_error writeString(const Sheet &out, lxw_row_t row, lxw_col_t col, const QString &text, lxw_format *format)
{
    if (text.isEmpty())
        return LXW_NO_ERROR;
    return worksheet_write_string(out.sheet, row, col, text.toUtf8().constData(), format);
}

// Cells shown empty (null values, placeholder dates the model hides) stay empty.
lxw_error writeCell(
    const Sheet &out, lxw_row_t row, lxw_col_t col, const QAbstractItemModel &model, const QModelIndex &index)
{
    const QString shown = GridCellText(model, index.row(), index.column());
    if (shown.isEmpty())
        return LXW_NO_ERROR;
    if (!out.cellFormats)
        return writeString(out, row, col, shown, nullptr);
    // The grid's data-set model gives its fields' texts as the edit role; the typed value has a role of its own.
    QVariant value = model.data(index, GridValueRole());
    if (!value.isValid())
        value = model.data(index, Qt::EditRole);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return worksheet_write_number(out.sheet, row, col, value.toDouble(), nullptr);
    case QMetaType::Bool:
        return worksheet_write_boolean(out.sheet, row, col, value.toBool(), nullptr);
    case QMetaType::QDate: {
        lxw_datetime date = toLxw(value.toDate().startOfDay());
        return worksheet_write_datetime(out.sheet, row, col, &date, out.dateFormat);
    }
    case QMetaType::QDateTime: {
        const QDateTime dateTime = value.toDateTime();
        lxw_datetime cell = toLxw(dateTime);
        lxw_format *format = dateTime.time() == QTime(0, 0) ? out.dateFormat : out.dateTimeFormat;
        return worksheet_write_datetime(out.sheet, row, col, &cell, format);
    }
    default:
        return writeString(out, row, col, shown, nullptr);
    }
}

lxw_error writeSheetCells(const GridExportSource &source, const Sheet &out)
{
    for (qsizetype c = 0; c < source.columns.size(); ++c) {
        if (lxw_error error = writeString(out, 0, lxw_col_t(c), source.columns[c].caption, out.captionFormat))
            return error;
    }
    for (qsizetype r = 0; r < source.rows.size(); ++r) {
        for (qsizetype c = 0; c < source.columns.size(); ++c) {
            const QModelIndex index = source.model->index(source.rows[r], source.columns[c].logicalIndex);
            if (lxw_error error = writeCell(out, lxw_row_t(r + 1), lxw_col_t(c), *source.model, index))
                return error;
        }
    }
    return LXW_NO_ERROR;
}

QString xlsxError(lxw_error error)
{
    return QString::fromUtf8(lxw_strerror(error));
}

QString writeXlsx(const GridExportSource &source, const QString &fileName)
{
    Sheet out;
    out.book = workbook_new(QFile::encodeName(fileName).constData());
    if (!out.book)
        return xlsxError(LXW_ERROR_CREATING_XLSX_FILE);
    out.sheet = workbook_add_worksheet(out.book, "Tabelle1");
    out.cellFormats = source.cellFormats;
    out.dateFormat = workbook_add_format(out.book);
    format_set_num_format(out.dateFormat, "dd.mm.yyyy");
    out.dateTimeFormat = workbook_add_format(out.book);
    format_set_num_format(out.dateTimeFormat, "dd.mm.yyyy hh:mm:ss");
    out.captionFormat = workbook_add_format(out.book);
    format_set_bold(out.captionFormat);
    const lxw_error cellError = writeSheetCells(source, out);
    // workbook_close also frees the book, whether or not the cells went in.
    const lxw_error closeError = workbook_close(out.book);
    if (cellError != LXW_NO_ERROR)
        return xlsxError(cellError);
    if (closeError != LXW_NO_ERROR)
        return xlsxError(closeError);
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
        error = writeXlsx(source, fileName);
    else if (format == GridExportFormat::Html)
        error = writeTextFile(fileName, [&source](QIODevice &device) { writeHtml(source, device); });
    else if (format == GridExportFormat::Xml)
        error = writeTextFile(fileName, [&](QIODevice &device) { writeXml(source, device, blanked); });
    if (blankedCharacters)
        *blankedCharacters = blanked;
    return error;
}
