#include "lib/grid/GridXlsxWriter.h"

#include "lib/foundation/HexText.h"
#include "lib/grid/GridCellText.h"
#include "lib/grid/GridColumnRead.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/StdFields.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QStringEncoder>
#include <QVariant>

#include <xlsxwriter.h>

#include <cmath>
#include <locale.h>
#include <optional>
#include <typeinfo>
#include <vector>

namespace {

// Rows whose values are read per pass through a column: enough to spread a pass's set-up, few enough to keep the
// values held small.
constexpr qsizetype blockRows = 512;

struct Sheet {
    lxw_workbook *book = nullptr;
    lxw_worksheet *sheet = nullptr;
    lxw_format *dateFormat = nullptr;
    lxw_format *dateTimeFormat = nullptr;
    lxw_format *captionFormat = nullptr;
    bool cellFormats = true;
    // The model's cells are a data set's fields: a field shows every number and truth value it holds.
    bool fieldCells = false;
    // The room a cell's text is encoded in, kept from cell to cell (see utf8Of).
    mutable QStringEncoder utf8 { QStringConverter::Utf8, QStringConverter::Flag::Stateless };
    mutable std::vector<char> bytes;
};

// What a shown column's field tells of its texts without reading them: whether a text value is the shown text as
// it is (ShowsTextValueAsIs), whether every date a sheet holds shows (ShowsEveryDate). Only for the data-set model
// itself (no subclass), whose display role is the field's text.
struct ColumnTexts {
    bool textValueShown = false;
    bool everyDateShown = false;
};

std::vector<ColumnTexts> columnTexts(const GridExportSource &source, const Sheet &out)
{
    std::vector<ColumnTexts> texts(size_t(source.columns.size()));
    if (!out.cellFormats || typeid(*source.model) != typeid(DataSetTableModel))
        return texts;
    const auto &model = static_cast<const DataSetTableModel &>(*source.model);
    for (qsizetype c = 0; c < source.columns.size(); ++c) {
        if (const TField *field = model.fieldAt(source.columns[c].logicalIndex))
            texts[size_t(c)] = { ShowsTextValueAsIs(*field), ShowsEveryDate(*field) };
    }
    return texts;
}

// The days a sheet holds as dates; a spreadsheet program shows a number of a day outside them as "#####" or as
// another day (31.12.1899 as "00.01.1900").
bool isSheetDay(const QDate &date)
{
    // Asked for every date cell: the bounds are made once.
    static const qint64 first = QDate(1900, 1, 1).toJulianDay(), last = QDate(9999, 12, 31).toJulianDay();
    const qint64 day = date.toJulianDay();
    return date.isValid() && day >= first && day <= last;
}

// Whether a date shows, by value, in one column of a data set's fields during one export: a field's text follows
// from its value alone, and the dates of a column repeat (days), so most need no text made. Holds a bounded number.
class ShownDates {
public:
    // The date's key: its day and time of day, and whether it is a date or a date-time; none for other values
    // (and for days the sheet holds no date of, which go as their texts).
    static std::optional<qint64> keyOf(const QVariant &value)
    {
        if (value.isNull() || (value.typeId() != QMetaType::QDate && value.typeId() != QMetaType::QDateTime))
            return std::nullopt;
        const bool isDate = value.typeId() == QMetaType::QDate;
        const QDateTime at = isDate ? QDateTime() : value.toDateTime();
        const QDate date = isDate ? value.toDate() : at.date();
        if (!isSheetDay(date) || (!isDate && !at.isValid()))
            return std::nullopt;
        const qint64 msecs = isDate ? 0 : at.time().msecsSinceStartOfDay();
        return (date.toJulianDay() * msecsPerDay + msecs) * 2 + (isDate ? 0 : 1);
    }
    std::optional<bool> find(qint64 key) const
    {
        const auto found = m_shown.constFind(key);
        return found == m_shown.constEnd() ? std::nullopt : std::optional<bool>(*found);
    }
    void remember(qint64 key, bool shown)
    {
        if (m_shown.size() < maxDates)
            m_shown.insert(key, shown);
    }

private:
    static constexpr qint64 msecsPerDay = 86400000;
    static constexpr qsizetype maxDates = 4096;
    QHash<qint64, bool> m_shown;
};

// One cell to write: where it is in the model, its value (the value role, read with its column) and, for a data
// set's fields with cell formats, what its column knows of the dates it shows.
struct Cell {
    const QAbstractItemModel &model;
    int row;
    int column;
    const QVariant &value;
    ShownDates *shownDates;
    ColumnTexts texts;
};

lxw_datetime toLxw(const QDateTime &value)
{
    const QDate date = value.date();
    const QTime time = value.time();
    return lxw_datetime { date.year(), date.month(), date.day(), time.hour(), time.minute(),
        time.second() + time.msec() / 1000.0 };
}

// The control characters that libxlsxwriter writes as escapes of their own ("_x000D_"); tab and line feed pass.
bool escapedByWriter(QChar c)
{
    return c.unicode() < 0x20 && c != u'\t' && c != u'\n';
}

// Whether the underscore at i opens an escape that a spreadsheet program reads as one character: "_x", four hex
// digits and an underscore, or the escape of a control character, which begins with one.
bool opensEscape(const QString &text, qsizetype i)
{
    if (i + 6 >= text.size() || text.at(i) != u'_' || text.at(i + 1) != u'x')
        return false;
    for (qsizetype k = i + 2; k < i + 6; ++k) {
        if (!isHexDigit(text.at(k)))
            return false;
    }
    return text.at(i + 6) == u'_' || escapedByWriter(text.at(i + 6));
}

// Whether the text holds "_x". Most texts hold no underscore at all, which a search for one character tells
// quickly; a search for both costs far more per cell.
bool holdsEscapeStart(QStringView text)
{
    for (qsizetype i = text.indexOf(u'_'); i >= 0 && i + 1 < text.size(); i = text.indexOf(u'_', i + 1)) {
        if (text.at(i + 1) == u'x')
            return true;
    }
    return false;
}

// A spreadsheet program reads "_x0041_" in a cell's text as "A", and libxlsxwriter writes such a text as it is, so
// "Akte_x0041_" came back as "AkteA". The underscore that opens one is written as its own escape, "_x005F_", as
// the spreadsheet program itself writes it.
QString sheetText(const QString &text)
{
    // Most texts hold no "_x": they go out as they are, without a copy.
    if (!holdsEscapeStart(text))
        return text;
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (opensEscape(text, i))
            result += QStringLiteral("_x005F");
        result += text.at(i);
    }
    return result;
}

// The text as the NUL-terminated UTF-8 that libxlsxwriter copies, in the sheet's room: no allocation per cell. A
// lone surrogate is the encoder's replacement character but toUtf8's '?', so such a text goes toUtf8's way.
const char *utf8Of(const Sheet &out, QStringView text)
{
    const size_t room = size_t(out.utf8.requiredSpace(text.size())) + 1;
    if (out.bytes.size() < room)
        out.bytes.resize(room);
    char *end = out.utf8.appendToBuffer(out.bytes.data(), text);
    if (out.utf8.hasError()) {
        out.utf8.resetState();
        const QByteArray bytes = text.toUtf8();
        out.bytes.assign(bytes.constData(), bytes.constData() + bytes.size() + 1);
        return out.bytes.data();
    }
    *end = '\0';
    return out.bytes.data();
}

lxw_error writeString(const Sheet &out, lxw_row_t row, lxw_col_t col, const QString &text, lxw_format *format)
{
    if (text.isEmpty())
        return LXW_NO_ERROR;
    const char *bytes = holdsEscapeStart(text) ? utf8Of(out, sheetText(text)) : utf8Of(out, text);
    return worksheet_write_string(out.sheet, row, col, bytes, format);
}

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// The number of a value of isNumber, read in its own type: QVariant::toDouble goes through Qt's conversions, which
// cost each number cell a few hundred instructions.
double numberOf(const QVariant &value)
{
    const void *data = value.constData();
    switch (value.typeId()) {
    case QMetaType::Int:
        return *static_cast<const int *>(data);
    case QMetaType::UInt:
        return *static_cast<const uint *>(data);
    case QMetaType::LongLong:
        return double(*static_cast<const qlonglong *>(data));
    case QMetaType::ULongLong:
        return double(*static_cast<const qulonglong *>(data));
    case QMetaType::Float:
        return *static_cast<const float *>(data);
    default:
        return *static_cast<const double *>(data);
    }
}

// The largest whole number whose digits a sheet's number carries (15).
constexpr qint64 maxSheetWholeNumber = 999999999999999;

// Whether the sheet holds the number as it is: a sheet has no number for NaN or an infinity (the server's float
// 'NaN', 'Infinity'; written as one, the spreadsheet program finds the file damaged), and a whole number of more
// than 15 digits (a key of numeric(18,0) or bigint) would come back with other last digits.
bool isSheetNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong: {
        const qint64 number = value.toLongLong();
        return number >= -maxSheetWholeNumber && number <= maxSheetWholeNumber;
    }
    case QMetaType::ULongLong:
        return value.toULongLong() <= quint64(maxSheetWholeNumber);
    default:
        return std::isfinite(numberOf(value));
    }
}

// A field shows every number and truth value it holds: such a cell needs no text to know that it is shown.
bool shownAsHeld(const Sheet &out, const QVariant &value)
{
    return out.cellFormats && out.fieldCells && !value.isNull()
        && ((isNumber(value) && isSheetNumber(value)) || value.typeId() == QMetaType::Bool);
}

// The value in the cell's type; a value of no such type as the text shown.
lxw_error writeTyped(const Sheet &out, lxw_row_t row, lxw_col_t col, const QVariant &value, const QString &shown)
{
    if (isNumber(value)) {
        // A number the sheet cannot hold is the text the grid shows.
        if (!isSheetNumber(value))
            return writeString(out, row, col, shown, nullptr);
        return worksheet_write_number(out.sheet, row, col, numberOf(value), nullptr);
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        return worksheet_write_boolean(out.sheet, row, col, value.toBool(), nullptr);
    case QMetaType::QDate: {
        if (!isSheetDay(value.toDate()))
            return writeString(out, row, col, shown, nullptr);
        lxw_datetime date = toLxw(value.toDate().startOfDay());
        return worksheet_write_datetime(out.sheet, row, col, &date, out.dateFormat);
    }
    case QMetaType::QDateTime: {
        const QDateTime dateTime = value.toDateTime();
        if (!isSheetDay(dateTime.date()))
            return writeString(out, row, col, shown, nullptr);
        lxw_datetime cell = toLxw(dateTime);
        lxw_format *format = dateTime.time() == QTime(0, 0) ? out.dateFormat : out.dateTimeFormat;
        return worksheet_write_datetime(out.sheet, row, col, &cell, format);
    }
    default:
        return writeString(out, row, col, shown, nullptr);
    }
}

lxw_error writeCell(const Sheet &out, lxw_row_t row, lxw_col_t col, const Cell &cell)
{
    // The text the grid shows is the value: a text cell as the general way below writes it, read once.
    if (cell.texts.textValueShown && cell.value.typeId() == QMetaType::QString)
        return writeString(out, row, col, *static_cast<const QString *>(cell.value.constData()), nullptr);
    if (shownAsHeld(out, cell.value))
        return writeTyped(out, row, col, cell.value, QString());
    const std::optional<qint64> dateKey = cell.shownDates ? ShownDates::keyOf(cell.value) : std::nullopt;
    if (dateKey && cell.texts.everyDateShown)
        return writeTyped(out, row, col, cell.value, QString());
    if (const std::optional<bool> known = dateKey ? cell.shownDates->find(*dateKey) : std::nullopt)
        return *known ? writeTyped(out, row, col, cell.value, QString()) : LXW_NO_ERROR;
    const QString shown = GridCellText(cell.model, cell.row, cell.column);
    if (dateKey)
        cell.shownDates->remember(*dateKey, !shown.isEmpty());
    if (shown.isEmpty())
        return LXW_NO_ERROR;
    if (!out.cellFormats)
        return writeString(out, row, col, shown, nullptr);
    // The grid's data-set model gives its fields' texts as the edit role; the typed value has a role of its own.
    if (!cell.value.isValid())
        return writeTyped(out, row, col, cell.model.data(cell.model.index(cell.row, cell.column), Qt::EditRole), shown);
    return writeTyped(out, row, col, cell.value, shown);
}

// The values of the shown columns for the rows first .. first + count - 1 of the source, a list per column.
void readBlock(
    const GridExportSource &source, qsizetype first, qsizetype count, std::vector<std::vector<QVariant>> &values)
{
    const std::vector<int> rows(source.rows.begin() + first, source.rows.begin() + first + count);
    for (qsizetype c = 0; c < source.columns.size(); ++c) {
        std::vector<QVariant> &column = values[size_t(c)];
        column.clear();
        column.reserve(rows.size());
        GridReadColumn(*source.model, source.columns[c].logicalIndex, rows,
            [&column](QVariant &&value) { column.push_back(std::move(value)); });
    }
}

// The reasons a clerk can act on in German; the rest are faults of the writer, named by the library's number.
QString xlsxError(lxw_error error)
{
    switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("Nicht genügend Arbeitsspeicher.");
    case LXW_ERROR_CREATING_XLSX_FILE:
        return QStringLiteral("Die Datei kann nicht angelegt werden.");
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
        return QStringLiteral("Die Zwischendatei im temporären Verzeichnis kann nicht geschrieben werden.");
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return QStringLiteral("Die Datei kann nicht vollständig geschrieben werden.");
    default:
        return QStringLiteral("Fehler %1 beim Schreiben der Excel-Datei.").arg(int(error));
    }
}

// A sheet holds at most LXW_ROW_MAX rows (the caption row among them) and LXW_COL_MAX columns: a larger grid is
// refused before a cell is written.
QString sheetSizeError(const GridExportSource &source)
{
    if (source.rows.size() >= LXW_ROW_MAX)
        return QStringLiteral("Excel nimmt unter der Überschrift höchstens %1 Datensätze auf, die Liste hat %2.")
            .arg(LXW_ROW_MAX - 1)
            .arg(source.rows.size());
    if (source.columns.size() > LXW_COL_MAX)
        return QStringLiteral("Excel nimmt höchstens %1 Spalten auf, die Liste hat %2.")
            .arg(LXW_COL_MAX)
            .arg(source.columns.size());
    return QString();
}

// The characters a spreadsheet cell holds at most.
constexpr int maxCellCharacters = 32767;

// A cell the sheet refuses, named as the grid shows it: a text too long for a cell is the data, not the program.
QString cellError(lxw_error error, qsizetype record, const QString &caption)
{
    if (error != LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
        return xlsxError(error);
    return QStringLiteral("Datensatz %1, Spalte \"%2\": Excel nimmt in einer Zelle höchstens %3 Zeichen auf.")
        .arg(QString::number(record), caption, QString::number(maxCellCharacters));
}

QString writeSheetCells(const GridExportSource &source, const Sheet &out)
{
    for (qsizetype c = 0; c < source.columns.size(); ++c) {
        if (lxw_error error = writeString(out, 0, lxw_col_t(c), source.columns[c].caption, out.captionFormat))
            return xlsxError(error);
    }
    const QVariant unread;
    std::vector<std::vector<QVariant>> values(size_t(source.columns.size()));
    const bool rememberDates = out.cellFormats && out.fieldCells;
    std::vector<ShownDates> shownDates(rememberDates ? size_t(source.columns.size()) : 0);
    const std::vector<ColumnTexts> texts = columnTexts(source, out);
    for (qsizetype first = 0; first < source.rows.size(); first += blockRows) {
        const qsizetype count = std::min(blockRows, source.rows.size() - first);
        // Without cell formats every cell is its text: no values to read.
        if (out.cellFormats)
            readBlock(source, first, count, values);
        for (qsizetype r = 0; r < count; ++r) {
            for (qsizetype c = 0; c < source.columns.size(); ++c) {
                const QVariant &value = out.cellFormats ? values[size_t(c)][size_t(r)] : unread;
                const Cell cell { *source.model, source.rows[first + r], source.columns[c].logicalIndex, value,
                    rememberDates ? &shownDates[size_t(c)] : nullptr, texts[size_t(c)] };
                if (lxw_error error = writeCell(out, lxw_row_t(first + r + 1), lxw_col_t(c), cell))
                    return cellError(error, first + r + 1, source.columns[c].caption);
            }
        }
    }
    return QString();
}

// The library writes its numbers (cells, dates, widths, margins) with the C functions, which take the process's
// locale: under German ones "1234,5", which no spreadsheet program reads. This thread writes with C numbers
// meanwhile; the process keeps its own.
class CNumbersInThisThread {
public:
    CNumbersInThisThread()
    {
        const locale_t process = duplocale(LC_GLOBAL_LOCALE);
        m_c = process ? newlocale(LC_NUMERIC_MASK, "C", process) : nullptr;
        if (!m_c) {
            if (process)
                freelocale(process);
            return;
        }
        m_before = uselocale(m_c);
    }
    ~CNumbersInThisThread()
    {
        if (!m_c)
            return;
        uselocale(m_before);
        freelocale(m_c);
    }
    CNumbersInThisThread(const CNumbersInThisThread &) = delete;
    CNumbersInThisThread &operator=(const CNumbersInThisThread &) = delete;
    bool active() const { return m_c != nullptr; }

private:
    locale_t m_c = nullptr;
    locale_t m_before = nullptr;
};

} // namespace

QString WriteGridXlsx(const GridExportSource &source, const QString &fileName)
{
    if (const QString tooLarge = sheetSizeError(source); !tooLarge.isEmpty())
        return tooLarge;
    const CNumbersInThisThread cNumbers;
    if (!cNumbers.active())
        return xlsxError(LXW_ERROR_MEMORY_MALLOC_FAILED);
    Sheet out;
    out.book = workbook_new(QFile::encodeName(fileName).constData());
    if (!out.book)
        return xlsxError(LXW_ERROR_CREATING_XLSX_FILE);
    out.sheet = workbook_add_worksheet(out.book, "Tabelle1");
    out.cellFormats = source.cellFormats;
    // Through proxies a row may be a group row with texts of its own: only the data-set model itself counts.
    out.fieldCells = qobject_cast<const DataSetTableModel *>(source.model) != nullptr;
    out.dateFormat = workbook_add_format(out.book);
    format_set_num_format(out.dateFormat, "dd.mm.yyyy");
    out.dateTimeFormat = workbook_add_format(out.book);
    format_set_num_format(out.dateTimeFormat, "dd.mm.yyyy hh:mm:ss");
    out.captionFormat = workbook_add_format(out.book);
    format_set_bold(out.captionFormat);
    const QString cellsError = writeSheetCells(source, out);
    // workbook_close also frees the book, whether or not the cells went in.
    const lxw_error closeError = workbook_close(out.book);
    if (!cellsError.isEmpty())
        return cellsError;
    if (closeError != LXW_NO_ERROR)
        return xlsxError(closeError);
    return QString();
}
