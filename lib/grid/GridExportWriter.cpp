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

void writeXml(const GridExportSource &source, QIODevice &device)
{
    QXmlStreamWriter xml(&device);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("table"));
    xml.writeAttribute(QStringLiteral("title"), source.title);
    xml.writeStartElement(QStringLiteral("columns"));
    for (const QString &caption : GridCaptions(source))
        xml.writeTextElement(QStringLiteral("column"), caption);
    xml.writeEndElement();
    for (int row : source.rows) {
        xml.writeStartElement(QStringLiteral("row"));
        for (const QString &text : GridRowTexts(source, row))
            xml.writeTextElement(QStringLiteral("cell"), text);
        xml.writeEndElement();
    }
    xml.writeEndDocument();
}

using TextWriter = void (*)(const GridExportSource &, QIODevice &);

QString writeTextFile(const GridExportSource &source, const QString &fileName, TextWriter writer)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return file.errorString();
    writer(source, file);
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

QString WriteGridExport(const GridExportSource &source, GridExportFormat format, const QString &fileName)
{
    if (!source.model)
        return QStringLiteral("Keine Daten zum Exportieren");
    switch (format) {
    case GridExportFormat::Excel:
        return writeXlsx(source, fileName);
    case GridExportFormat::Html:
        return writeTextFile(source, fileName, writeHtml);
    case GridExportFormat::Xml:
        return writeTextFile(source, fileName, writeXml);
    }
    return QString();
}
