// The export dialog's spreadsheet path: 100,000 rows of 10 columns (texts, numbers, dates) of a data grid written
// to xlsx with cell formats through the grid's save, against libxlsxwriter writing the same values bare (no
// formats, values ready in native form) in the same process.
#include "BenchDatabase.h"
#include "BenchRatio.h"

#include "lib/grid/ovkDBGrid.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSource.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <vector>

namespace {

constexpr int rows = 100000;
constexpr double goal = 1.3;

// An in-memory data set whose rows come in as fetched at the open.
class BenchRows : public TDataSet {
public:
    using TDataSet::TDataSet;
    // Must be filled before the open, because InternalOpen copies from it. Within this class the
    // name hides the row-count constant of the same name, so the two are told apart in fill as
    // data.rows and rows.
    std::vector<QVariantList> rows;

protected:
    void InternalOpen() override
    {
        for (const QVariantList &row : rows)
            AppendRecord(row);
    }
};

// The values depend on i alone, so the data set and the native cells get identical content from
// separate calls. For i = 2001 the day is 2020-01-02 (2001 % 2000 = 1) and the last value adds
// 3600 + 2001 seconds, giving 01:33:21 on that day. The largest offset is 33,599 seconds, so the
// time never runs into the next day.
QVariantList rowValues(int i)
{
    const QDateTime day(QDate(2020, 1, 1).addDays(i % 2000), QTime(0, 0));
    return { QStringLiteral("Müller %1").arg(i), QStringLiteral("Aktenzeichen %1/%2").arg(i % 97).arg(i),
        QStringLiteral("Straße %1").arg(i % 500), QStringLiteral("Bemerkung zur Zeile %1").arg(i), i, i % 1000,
        i * 1.25, (i % 10000) / 7.0, day, day.addSecs(3600 + i % 30000) };
}

void fill(BenchRows &data)
{
    // The order and types must match the list rowValues returns, as each row is appended by
    // position.
    const std::pair<const char *, TFieldType> fields[] = { { "T1", TFieldType::ftWideString },
        { "T2", TFieldType::ftWideString }, { "T3", TFieldType::ftWideString }, { "T4", TFieldType::ftWideString },
        { "I1", TFieldType::ftInteger }, { "I2", TFieldType::ftInteger }, { "N1", TFieldType::ftFloat },
        { "N2", TFieldType::ftFloat }, { "D1", TFieldType::ftDateTime }, { "D2", TFieldType::ftDateTime } };
    for (const auto &[name, type] : fields)
        data.FieldDefs().Add(QString::fromLatin1(name), type, type == TFieldType::ftWideString ? 60 : 0);
    data.rows.reserve(rows);
    for (int i = 0; i < rows; ++i)
        data.rows.push_back(rowValues(i));
    data.CreateDataSet();
}

// The same cells as libxlsxwriter takes them.
struct NativeCell {
    // Tells which of the members below holds the value; the others keep their defaults.
    enum Kind { Text, Number, Date } kind;
    QByteArray text;
    double number = 0;
    lxw_datetime date {};
};

// Flattens the rows into one vector, row by row with ten cells each; writeBare relies on this
// layout to work out positions.
std::vector<NativeCell> nativeCells()
{
    std::vector<NativeCell> cells;
    cells.reserve(size_t(rows) * 10);
    for (int i = 0; i < rows; ++i) {
        for (const QVariant &value : rowValues(i)) {
            // The variant's type picks the kind. Integers and floating-point values both fall
            // through to the last branch and become doubles, the form worksheet_write_number
            // takes.
            if (value.typeId() == QMetaType::QString) {
                cells.push_back({ NativeCell::Text, value.toString().toUtf8() });
            } else if (value.typeId() == QMetaType::QDateTime) {
                const QDateTime at = value.toDateTime();
                cells.push_back({ NativeCell::Date, {}, 0,
                    { at.date().year(), at.date().month(), at.date().day(), at.time().hour(), at.time().minute(),
                        double(at.time().second()) } });
            } else {
                cells.push_back({ NativeCell::Number, {}, value.toDouble() });
            }
        }
    }
    return cells;
}

void writeBare(const std::vector<NativeCell> &cells, const QString &fileName)
{
    lxw_workbook *book = workbook_new(QFile::encodeName(fileName).constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Tabelle1");
    for (lxw_col_t c = 0; c < 10; ++c)
        worksheet_write_string(sheet, 0, c, "Spalte", nullptr);
    for (size_t i = 0; i < cells.size(); ++i) {
        // Row 0 holds the headings, so data starts at row 1. Cell 25 goes to row 25 / 10 + 1 = 3,
        // column 5.
        const lxw_row_t row = lxw_row_t(i / 10 + 1);
        const lxw_col_t col = lxw_col_t(i % 10);
        const NativeCell &cell = cells[i];
        // No format is passed for any kind, so dates land as plain serial numbers. The cast
        // further down is needed because the library's date parameter is not const.
        if (cell.kind == NativeCell::Text)
            worksheet_write_string(sheet, row, col, cell.text.constData(), nullptr);
        else if (cell.kind == NativeCell::Number)
            worksheet_write_number(sheet, row, col, cell.number, nullptr);
        else
            worksheet_write_datetime(sheet, row, col, const_cast<lxw_datetime *>(&cell.date), nullptr);
    }
    // libxlsxwriter assembles and writes the file here and frees the workbook, so this call
    // belongs to the measured work and book must not be used afterwards.
    if (workbook_close(book) != LXW_NO_ERROR)
        benchFail(QStringLiteral("cannot write ") + fileName);
}

} // namespace

int main(int argc, char **argv)
{
    // Has to happen before QApplication is constructed, which is when Qt picks its platform
    // plugin. A value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    BenchRows data;
    fill(data);
    data.Open();
    TDataSource source;
    source.setDataSet(&data);
    TovkDBGrid grid;
    grid.setDataSource(&source);
    // Converted once ahead of the runs, so the bare side's time holds no QVariant or UTF-8
    // conversion.
    const std::vector<NativeCell> cells = nativeCells();
    const QString gridFile = dir.filePath(QStringLiteral("grid.xlsx"));
    const QString bareFile = dir.filePath(QStringLiteral("bare.xlsx"));
    benchRatio("export/xlsx_100k",
        { { "grid save with cell formats",
              [&] {
                  if (grid.save2File(gridFile, gsm_Excel, true, true) != 0)
                      benchFail(QStringLiteral("the grid's export failed"));
              } },
            { "libxlsxwriter bare", [&] { writeBare(cells, bareFile); } } },
        5, goal);
    return 0;
}
