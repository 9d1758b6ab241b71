// The grid's spreadsheet read back: texts (umlauts, line breaks as the field shows them, texts that look like the
// sheet's escapes), numbers, truth values, dates and date-times in their formats, null values and placeholder dates
// left empty, for a data set's fields and across the blocks of rows the writer reads at a time.
#include "lib/grid/GridExportWriter.h"

#include "lib/data/ovkDBFields.h"
#include "lib/grid/GridCellText.h"
#include "platform/core/DateTimeValue.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/StdFields.h"
#include "platform/zip/ZipArchive.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <QIdentityProxyModel>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <limits>

namespace {

// One cell as the sheet holds it: the text (shared strings resolved), its kind ("s" text, "n" number, "b" truth
// value) and the number format of its style ("" without one).
struct ReadCell {
    QString value;
    QString kind;
    QString format;
    bool operator==(const ReadCell &) const = default;
};

void PrintTo(const ReadCell &cell, std::ostream *out)
{
    *out << '{' << cell.value.toStdString() << ' ' << cell.kind.toStdString() << ' ' << cell.format.toStdString()
         << '}';
}

// A shared string as a spreadsheet program reads it: every "_x" with four hex digits and an underscore is the
// character of that code ("_x000D_" a carriage return, "_x005F_" an underscore), taken once from left to right.
QString unescaped(const QString &text)
{
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString result;
    qsizetype done = 0;
    for (QRegularExpressionMatchIterator it = escape.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += text.mid(done, match.capturedStart() - done);
        result += QChar(match.captured(1).toUShort(nullptr, 16));
        done = match.capturedEnd();
    }
    return result + text.mid(done);
}

// The texts of the elements named name, in order.
QStringList elementTexts(const QByteArray &xml, QLatin1String name)
{
    QStringList texts;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == name)
            texts << unescaped(reader.readElementText(QXmlStreamReader::IncludeChildElements));
    }
    return texts;
}

// The number format of each style index.
QStringList styleFormats(const QByteArray &xml)
{
    QMap<QString, QString> codes { { QStringLiteral("0"), QString() } };
    QStringList formats;
    bool inCellStyles = false;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == QLatin1String("cellXfs"))
            inCellStyles = false;
        if (!reader.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == QLatin1String("numFmt"))
            codes.insert(attributes.value(QLatin1String("numFmtId")).toString(),
                attributes.value(QLatin1String("formatCode")).toString());
        else if (reader.name() == QLatin1String("cellXfs"))
            inCellStyles = true;
        else if (inCellStyles && reader.name() == QLatin1String("xf"))
            formats << codes.value(attributes.value(QLatin1String("numFmtId")).toString());
    }
    return formats;
}

// Every cell of the first sheet by its reference ("B3").
QMap<QString, ReadCell> readSheet(const QString &book, const QString &folder)
{
    const ZipOutcome outcome = zipExtractAll(book, folder);
    EXPECT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
    const QStringList strings
        = elementTexts(readFile(folder + QStringLiteral("/xl/sharedStrings.xml")), QLatin1String("si"));
    const QStringList formats = styleFormats(readFile(folder + QStringLiteral("/xl/styles.xml")));
    QMap<QString, ReadCell> cells;
    QXmlStreamReader reader(readFile(folder + QStringLiteral("/xl/worksheets/sheet1.xml")));
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("c"))
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        const QString reference = attributes.value(QLatin1String("r")).toString();
        ReadCell cell;
        cell.kind = attributes.hasAttribute(QLatin1String("t")) ? attributes.value(QLatin1String("t")).toString()
                                                                : QStringLiteral("n");
        cell.format = formats.value(attributes.value(QLatin1String("s")).toInt());
        cell.value = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        if (cell.kind == QLatin1String("s"))
            cell.value = strings.value(cell.value.toInt());
        cells.insert(reference, cell);
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return cells;
}

// A data set over the framework's field classes, shown through the data-set model as the grid shows it.
class FieldGrid {
public:
    FieldGrid()
    {
        dataSet = new TDataSet(&owner);
        text = add<TovkWideStringField>("TEXT", TFieldType::ftWideString, 60);
        number = add<TovkIntegerField>("ZAHL", TFieldType::ftInteger);
        amount = add<TovkFloatField>("BETRAG", TFieldType::ftFloat);
        date = add<TovkDateTimeField>("DATUM", TFieldType::ftDateTime);
        flag = add<TovkBooleanField>("FLAG", TFieldType::ftBoolean);
        // The data set's own date-time field shows every date, placeholders too.
        stand = add<TDateTimeField>("STAND", TFieldType::ftDateTime);
        dataSet->CreateDataSet();
    }

    void append(const QVariantList &values)
    {
        dataSet->Append();
        for (qsizetype i = 0; i < values.size(); ++i)
            dataSet->Fields(int(i))->setValue(values[i]);
        dataSet->Post();
    }
    // Every column in the model's order and the rows given (all without).
    GridExportSource source(QList<int> rows = {})
    {
        source_.setDataSet(dataSet);
        model = std::make_unique<DataSetTableModel>(&source_);
        GridExportSource shown;
        shown.model = model.get();
        for (int c = 0; c < model->columnCount(); ++c)
            shown.columns.append({ c, model->headerData(c, Qt::Horizontal).toString() });
        if (rows.isEmpty()) {
            for (int r = 0; r < model->rowCount(); ++r)
                rows << r;
        }
        shown.rows = rows;
        return shown;
    }

    QObject owner;
    TDataSet *dataSet;
    TField *text, *number, *amount, *date, *flag, *stand;

private:
    template <class F> TField *add(const char *name, TFieldType type, int size = 0)
    {
        auto *field = new F(&owner);
        field->setFieldName(QString::fromLatin1(name));
        field->setDataType(type);
        field->setSize(size);
        field->setDataSet(dataSet);
        return field;
    }

    TDataSource source_;
    std::unique_ptr<DataSetTableModel> model;
};

class GridXlsxWriterTest : public ::testing::Test {
protected:
    QMap<QString, ReadCell> write(const GridExportSource &source)
    {
        const QString book = dir.filePath(QStringLiteral("a.xlsx"));
        QFile::remove(book);
        const QString error = WriteGridExport(source, GridExportFormat::Excel, book);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        QDir(dir.filePath(QStringLiteral("x"))).removeRecursively();
        return readSheet(book, dir.filePath(QStringLiteral("x")));
    }

    // The field in a data set of its own after a data field, holding values (none for a lookup or calculated
    // field, which has no column of the row to be set): the sheet through the data-set model is the sheet through
    // a model that is not it, where each cell is read as the text shown, and each cell is that text.
    void expectAsGeneral(QObject &owner, TField *field, TFieldKind kind, const QVariantList &values, bool fast,
        bool (*rule)(const TField &))
    {
        auto *dataSet = new TDataSet(&owner);
        // A data set needs a data field besides a lookup or calculated one.
        auto *number = new TIntegerField(&owner);
        number->setFieldName(QStringLiteral("NR"));
        number->setDataSet(dataSet);
        field->setFieldName(QStringLiteral("FELD"));
        field->setFieldKind(kind);
        field->setDataSet(dataSet);
        dataSet->CreateDataSet();
        for (const QVariant &value : values) {
            dataSet->Append();
            if (kind == TFieldKind::fkData)
                field->setValue(value);
            dataSet->Post();
        }
        EXPECT_EQ(rule(*field), fast);
        TDataSource dataSource;
        dataSource.setDataSet(dataSet);
        DataSetTableModel model(&dataSource);
        QIdentityProxyModel general;
        general.setSourceModel(&model);
        GridExportSource source;
        source.model = &model;
        source.columns = { { model.columnOf(field), QStringLiteral("Feld") } };
        for (int row = 0; row < values.size(); ++row)
            source.rows << row;
        const QMap<QString, ReadCell> direct = write(source);
        source.model = &general;
        EXPECT_EQ(direct, write(source));
        for (int row = 0; row < values.size(); ++row) {
            const QString shown = GridCellText(model, row, model.columnOf(field));
            EXPECT_EQ(direct.contains("A" + QString::number(row + 2)), !shown.isEmpty()) << row;
        }
    }

    QTemporaryDir dir;
    FieldGrid grid;
};

QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

TEST_F(GridXlsxWriterTest, FieldsReadBackTypedWithNullsAndPlaceholderDatesEmpty)
{
    grid.append({ QStringLiteral("Müller\nStraße"), 0, -1.5, at(2024, 3, 15), true });
    grid.append({ QVariant(), QVariant(), QVariant(), QVariant(), QVariant() });
    grid.append({ QStringLiteral("Ärger & <Öl>"), 42, 1234.5, at(2024, 3, 15, 12, 30, 15), false });
    grid.append({ QStringLiteral("ß"), -7, 0.0, at(1899, 1, 1), QVariant() });
    grid.append({ QStringLiteral("x"), 2147483647, 1e-3, at(9999, 1, 1), QVariant() }); // 01.01.9999: no date
    const QMap<QString, ReadCell> cells = write(grid.source());

    const QString date = QStringLiteral("dd.mm.yyyy");
    const QString dateTime = QStringLiteral("dd.mm.yyyy hh:mm:ss");
    const QMap<QString, ReadCell> expected {
        { "A1", { "TEXT", "s", "" } },
        { "B1", { "ZAHL", "s", "" } },
        { "C1", { "BETRAG", "s", "" } },
        { "D1", { "DATUM", "s", "" } },
        { "E1", { "FLAG", "s", "" } },
        { "F1", { "STAND", "s", "" } },
        // The field shows its line break as CR LF.
        { "A2", { "Müller\r\nStraße", "s", "" } },
        { "B2", { "0", "n", "" } },
        { "C2", { "-1.5", "n", "" } },
        { "D2", { "45366", "n", date } },
        { "E2", { "1", "b", "" } },
        { "A4", { "Ärger & <Öl>", "s", "" } },
        { "B4", { "42", "n", "" } },
        { "C4", { "1234.5", "n", "" } },
        { "D4", { "45366.52100694444", "n", dateTime } },
        { "E4", { "0", "b", "" } },
        { "A5", { "ß", "s", "" } },
        { "B5", { "-7", "n", "" } },
        { "C5", { "0", "n", "" } },
        { "A6", { "x", "s", "" } },
        { "B6", { "2147483647", "n", "" } },
        { "C6", { "0.001", "n", "" } },
    };
    EXPECT_EQ(cells, expected);
}

// On a machine set to German the program runs with the decimal comma as its C numbers' point (the application
// takes the system's locale): the sheet still holds its numbers, dates, widths and margins with a point, as every
// spreadsheet program reads them, instead of "1234,5" that makes the file a damaged one.
TEST_F(GridXlsxWriterTest, NumbersKeepTheirPointUnderAGermanLocale)
{
    grid.append({ QStringLiteral("a"), 42, 1234.5, at(2024, 3, 15, 12, 30, 15) });
    const std::string before = setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "the locale de_DE.UTF-8 is not installed";
    const QMap<QString, ReadCell> cells = write(grid.source());
    const QByteArray sheet = readFile(dir.filePath(QStringLiteral("x/xl/worksheets/sheet1.xml")));
    // The locale is the process's own, for the rest of the program as for the writer.
    EXPECT_STREQ(setlocale(LC_NUMERIC, nullptr), "de_DE.UTF-8");
    setlocale(LC_NUMERIC, before.c_str());

    EXPECT_EQ(cells.value("C2"), (ReadCell { "1234.5", "n", "" }));
    EXPECT_EQ(cells.value("D2"), (ReadCell { "45366.52100694444", "n", "dd.mm.yyyy hh:mm:ss" }));
    static const QRegularExpression decimalComma(QStringLiteral("=\"[0-9]+,[0-9]"));
    EXPECT_FALSE(QString::fromUtf8(sheet).contains(decimalComma)) << sheet.toStdString();
}

// More rows than one read takes, in an order of their own: each cell comes from its own row.
TEST_F(GridXlsxWriterTest, RowsAcrossReadBlocksKeepTheirOrder)
{
    constexpr int rows = 1300;
    for (int i = 0; i < rows; ++i)
        grid.append({ QStringLiteral("Zeile %1").arg(i), i, i % 3 == 0 ? QVariant() : QVariant(i / 4.0),
            at(2020, 1, 1).addDays(i), QVariant() });
    QList<int> shown;
    for (int i = rows - 1; i >= 0; i -= 2)
        shown << i;
    GridExportSource source = grid.source(shown);
    source.columns = { source.columns[3], source.columns[1], source.columns[2], source.columns[0] };
    const QMap<QString, ReadCell> cells = write(source);

    for (int k = 0; k < shown.size(); ++k) {
        const int i = shown[k];
        const QString row = QString::number(k + 2);
        SCOPED_TRACE(row.toStdString());
        EXPECT_EQ(cells.value("A" + row).value, QString::number(QDate(2020, 1, 1).addDays(i).toJulianDay() - 2415019));
        EXPECT_EQ(cells.value("B" + row).value, QString::number(i));
        EXPECT_EQ(cells.contains("C" + row), i % 3 != 0);
        if (i % 3 != 0) {
            EXPECT_EQ(cells.value("C" + row).value, QString::number(i / 4.0, 'g', 16));
        }
        EXPECT_EQ(cells.value("D" + row).value, QStringLiteral("Zeile %1").arg(i));
    }
    EXPECT_EQ(cells.size(),
        4 + shown.size() * 4 - int(std::count_if(shown.begin(), shown.end(), [](int i) { return i % 3 == 0; })));
}

// The same dates in a column that hides placeholder dates and in one that shows every date, in one order and then
// the other: each column of each export decides for itself, however often a date comes.
TEST_F(GridXlsxWriterTest, EachColumnDecidesForItselfWhetherADateShows)
{
    for (int i = 0; i < 6; ++i) {
        const QDateTime day = i % 2 ? at(9999, 1, 1) : at(2024, 3, 15);
        grid.append({ QVariant(), QVariant(), QVariant(), day, QVariant(), day });
    }
    GridExportSource source = grid.source();
    const GridShownColumn hiding = source.columns[3];
    const GridShownColumn showing = source.columns[5];
    for (const bool hidingFirst : { true, false }) {
        source.columns
            = hidingFirst ? QList<GridShownColumn> { hiding, showing } : QList<GridShownColumn> { showing, hiding };
        const QMap<QString, ReadCell> cells = write(source);
        const QString hidingColumn = hidingFirst ? "A" : "B";
        const QString showingColumn = hidingFirst ? "B" : "A";
        for (int i = 0; i < 6; ++i) {
            const QString row = QString::number(i + 2);
            const ReadCell shown { i % 2 ? "2958101" : "45366", "n", "dd.mm.yyyy" };
            EXPECT_EQ(cells.value(showingColumn + row), shown) << row.toStdString();
            if (i % 2)
                EXPECT_FALSE(cells.contains(hidingColumn + row)) << row.toStdString();
            else
                EXPECT_EQ(cells.value(hidingColumn + row), shown) << row.toStdString();
        }
    }
}

// NaN and the infinities (the server's float 'NaN' and 'Infinity'), for which a sheet has no number, are the texts
// the grid shows, so that the spreadsheet program does not find the file damaged; other numbers stay numbers.
TEST_F(GridXlsxWriterTest, NaNAndInfinitiesAreTheShownTexts)
{
    const QList<double> amounts = { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), 2.5 };
    for (const double amount : amounts)
        grid.append({ QVariant(), QVariant(), amount });
    GridExportSource source = grid.source();
    source.columns = { source.columns[2] };
    const QMap<QString, ReadCell> cells = write(source);
    const QMap<QString, ReadCell> expected {
        { "A1", { "BETRAG", "s", "" } },
        { "A2", { GridCellText(*source.model, 0, 2), "s", "" } },
        { "A3", { GridCellText(*source.model, 1, 2), "s", "" } },
        { "A4", { GridCellText(*source.model, 2, 2), "s", "" } },
        { "A5", { "2.5", "n", "" } },
    };
    EXPECT_EQ(cells, expected);
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(GridCellText(*source.model, row, 2).isEmpty()) << row;
}

// A sheet's dates run from 01.01.1900 to 31.12.9999: a date the grid shows outside them (a birth date of 1890, the
// null date 01.01.1753 of a field that shows every date) is its text, not a number the spreadsheet program shows as
// "#####" or as another day; the dates at the ends stay dates.
TEST_F(GridXlsxWriterTest, DatesOutsideTheSheetsDaysAreTheShownTexts)
{
    const QList<QDateTime> days = { at(1890, 3, 15), at(1753, 1, 1), at(1899, 12, 31), at(1899, 12, 30, 12),
        at(10000, 1, 1), at(1900, 1, 1), at(1900, 3, 1, 6), at(9999, 12, 31) };
    for (const QDateTime &day : days)
        grid.append({ QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), day });
    GridExportSource source = grid.source();
    source.columns = { source.columns[5] };
    const QMap<QString, ReadCell> cells = write(source);
    const QString date = QStringLiteral("dd.mm.yyyy");
    const QMap<QString, ReadCell> expected {
        { "A1", { "STAND", "s", "" } },
        { "A2", { "15.03.1890", "s", "" } },
        { "A3", { "01.01.1753", "s", "" } },
        { "A4", { "31.12.1899", "s", "" } },
        { "A5", { "30.12.1899 12:00:00", "s", "" } },
        { "A6", { GridCellText(*source.model, 4, 5), "s", "" } },
        { "A7", { "1", "n", date } },
        { "A8", { "61.25", "n", QStringLiteral("dd.mm.yyyy hh:mm:ss") } },
        { "A9", { "2958465", "n", date } },
    };
    EXPECT_EQ(cells, expected);
    EXPECT_FALSE(GridCellText(*source.model, 4, 5).isEmpty());
}

// A sheet's number holds 15 digits: a whole number of more (a key of numeric(18,0) or bigint) is the text shown, not
// a number the spreadsheet program reads with other last digits; numbers of 15 digits stay numbers.
TEST_F(GridXlsxWriterTest, WholeNumbersOfMoreDigitsThanASheetHoldsAreTheShownTexts)
{
    const QList<qint64> numbers
        = { 9007199254740993, 1234567890123456, -1000000000000000, 999999999999999, -999999999999999, 42 };
    QObject owner;
    auto *dataSet = new TDataSet(&owner);
    auto *field = new TovkLargeIntField(&owner);
    field->setFieldName(QStringLiteral("NUMMER"));
    field->setDataType(TFieldType::ftLargeint);
    field->setDataSet(dataSet);
    dataSet->CreateDataSet();
    GridExportSource source;
    for (const qint64 number : numbers) {
        dataSet->Append();
        field->setValue(number);
        dataSet->Post();
        source.rows << int(source.rows.size());
    }
    TDataSource dataSource;
    dataSource.setDataSet(dataSet);
    DataSetTableModel model(&dataSource);
    source.model = &model;
    source.columns = { { 0, QStringLiteral("Nummer") } };
    const QMap<QString, ReadCell> expected {
        { "A1", { "Nummer", "s", "" } },
        { "A2", { "9007199254740993", "s", "" } },
        { "A3", { "1234567890123456", "s", "" } },
        { "A4", { "-1000000000000000", "s", "" } },
        { "A5", { "999999999999999", "n", "" } },
        { "A6", { "-999999999999999", "n", "" } },
        { "A7", { "42", "n", "" } },
    };
    EXPECT_EQ(write(source), expected);
}

// Texts that hold what a spreadsheet program reads as the escape of a character read back as they are, also where
// a control character the sheet escapes follows; a text without a whole escape is written as it is.
TEST_F(GridXlsxWriterTest, TextsLikeEscapesReadBackAsTheyAre)
{
    const QStringList texts = {
        QStringLiteral("Akte_x0041_neu"),
        QStringLiteral("_x000D_"),
        QStringLiteral("_x0041_x0042_"),
        QStringLiteral("_x005F_x00e4_"),
        QStringLiteral("Nr_x0041\r\nRest"),
        QStringLiteral("Nr_x0041\u0001"),
        QStringLiteral("a_x12345.txt_x004"),
        QStringLiteral("__x0041__"),
        QStringLiteral("a_b_x0041_"),
        QStringLiteral("_X0041_ und Akte_"),
    };
    for (const QString &text : texts)
        grid.append({ text });
    const QMap<QString, ReadCell> cells = write(grid.source());
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(cells.value("A" + QString::number(i + 2)).value, texts[i]) << i;
    const QByteArray strings = readFile(dir.filePath(QStringLiteral("x/xl/sharedStrings.xml")));
    EXPECT_TRUE(strings.contains("<t>a_x12345.txt_x004</t>")) << strings.toStdString();
}

// Each text goes into the sheet as Qt's UTF-8 of it: characters of two and more bytes and beyond the first plane as
// they are, a lone surrogate (a broken text) as '?', also after a text that is encoded whole and before a long one.
TEST_F(GridXlsxWriterTest, TextsGoInAsTheirUtf8)
{
    const QStringList texts = {
        QStringLiteral("Müller €"),
        QString::fromUtf8("\xF0\x9F\x98\x80 Akte"),
        QStringLiteral("Ende") + QChar(0xD800),
        QStringLiteral("a") + QChar(0xDC00) + QStringLiteral("b"),
        QStringLiteral("ganz"),
        QString(2000, u'ä'),
        QStringLiteral("x"),
    };
    for (const QString &text : texts)
        grid.append({ text });
    const QMap<QString, ReadCell> cells = write(grid.source());
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(cells.value("A" + QString::number(i + 2)).value, QString::fromUtf8(texts[i].toUtf8())) << i;
    EXPECT_EQ(cells.value("A4").value, QStringLiteral("Ende?"));
}

// Without cell formats every cell is the text the grid shows.
TEST_F(GridXlsxWriterTest, WithoutCellFormatsEveryCellIsTheShownText)
{
    grid.append({ QStringLiteral("Öl"), 5, 2.5, at(2024, 3, 15, 8), true });
    grid.append({ QVariant(), QVariant(), QVariant(), at(9999, 1, 1), QVariant() });
    GridExportSource source = grid.source();
    source.cellFormats = false;
    const QMap<QString, ReadCell> cells = write(source);
    EXPECT_EQ(cells.size(), 11);
    EXPECT_EQ(cells.value("A2"), (ReadCell { "Öl", "s", "" }));
    EXPECT_EQ(cells.value("B2"), (ReadCell { "5", "s", "" }));
    EXPECT_EQ(cells.value("C2"), (ReadCell { "2,5", "s", "" }));
    EXPECT_EQ(cells.value("D2"), (ReadCell { "15.03.2024 08:00:00", "s", "" }));
    EXPECT_EQ(cells.value("E2"), (ReadCell { "True", "s", "" }));
}

// A text longer than a sheet's cell holds stops the export with a German message naming its record and column, as
// cutting it would lose data; a text of exactly the cell's length goes in whole.
TEST_F(GridXlsxWriterTest, ATextLongerThanACellHoldsIsNamedByRecordAndColumn)
{
    grid.append({ QString(32767, u'a') });
    grid.append({ QString(32768, u'b') });
    const QString book = dir.filePath(QStringLiteral("a.xlsx"));
    GridExportSource source = grid.source();
    EXPECT_EQ(WriteGridExport(source, GridExportFormat::Excel, book),
        QStringLiteral("Datensatz 2, Spalte \"TEXT\": Excel nimmt in einer Zelle höchstens 32767 Zeichen auf."));
    // A caption with a place marker is named as it is, the limit stays the limit.
    source.columns[0].caption = QStringLiteral("Anteil %1");
    EXPECT_EQ(WriteGridExport(source, GridExportFormat::Excel, book),
        QStringLiteral("Datensatz 2, Spalte \"Anteil %1\": Excel nimmt in einer Zelle höchstens 32767 Zeichen auf."));
    source.rows = { 0 };
    EXPECT_EQ(write(source).value("A2").value.size(), 32767);
}

// More rows or columns than a sheet holds are refused in German before anything is written, instead of the
// writer's English reason after a million rows.
TEST_F(GridXlsxWriterTest, AListLargerThanASheetIsRefusedBeforeWriting)
{
    grid.append({ QStringLiteral("a") });
    const QString book = dir.filePath(QStringLiteral("a.xlsx"));
    GridExportSource source = grid.source();
    source.rows = QList<int>(1048576, 0);
    EXPECT_EQ(WriteGridExport(source, GridExportFormat::Excel, book),
        "Excel nimmt unter der Überschrift höchstens 1048575 Datensätze auf, die Liste hat 1048576.");
    EXPECT_FALSE(QFile::exists(book));
    source.rows = { 0 };
    source.columns = QList<GridShownColumn>(16385, source.columns.first());
    EXPECT_EQ(WriteGridExport(source, GridExportFormat::Excel, book),
        "Excel nimmt höchstens 16384 Spalten auf, die Liste hat 16385.");
    EXPECT_FALSE(QFile::exists(book));
}

// A field that shows its text in brackets, as a text handler of a form would; without a meta object of its own.
class BracketedField : public TWideStringField {
public:
    using TWideStringField::TWideStringField;

protected:
    QString GetText(bool DisplayText) const override { return QLatin1Char('[') + GetAsString() + QLatin1Char(']'); }
};

// A text cell is read once where the field shows its text value as it is: the same sheet as through a model that
// is not the data-set model, where every cell is read as the text shown, for each kind of text field.
TEST_F(GridXlsxWriterTest, TextsReadOnceAreTheCellsShown)
{
    struct Case {
        const char *name;
        std::function<TField *(QObject *)> make;
        TFieldKind kind;
        bool readOnce;
    };
    const auto plain = [](QObject *owner) -> TField * { return new TWideStringField(owner); };
    const QList<Case> cases = {
        { "plain", plain, TFieldKind::fkData, true },
        { "narrow", [](QObject *owner) -> TField * { return new TStringField(owner); }, TFieldKind::fkData, true },
        { "handler", [](QObject *owner) -> TField * { return new BracketedField(owner); }, TFieldKind::fkData, false },
        // Shows its line breaks as CR LF.
        { "formed", [](QObject *owner) -> TField * { return new TovkWideStringField(owner); }, TFieldKind::fkData,
            false },
        { "lookup", plain, TFieldKind::fkLookup, false },
        { "calculated", plain, TFieldKind::fkCalculated, false },
    };
    const QVariantList values = { QStringLiteral("Müller"), QVariant(), QString(), QStringLiteral("Zeile\nzwei"),
        QStringLiteral("Akte_x0041_"), QStringLiteral(" ") };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        QObject owner;
        TField *field = test.make(&owner);
        field->setDataType(TFieldType::ftWideString);
        field->setSize(60);
        expectAsGeneral(owner, field, test.kind, values, test.readOnce, ShowsTextValueAsIs);
    }
}

// A date of a field that shows every date is written without its text read: the same sheet as through a model
// that is not the data-set model, for each kind of date field.
TEST_F(GridXlsxWriterTest, DatesWithoutTheirTextsAreTheCellsShown)
{
    struct Case {
        const char *name;
        std::function<TField *(QObject *)> make;
        TFieldType type;
        TFieldKind kind;
        bool withoutText;
    };
    const auto plain = [](QObject *owner) -> TField * { return new TDateTimeField(owner); };
    const QList<Case> cases = {
        { "date-time", plain, TFieldType::ftDateTime, TFieldKind::fkData, true },
        { "date", [](QObject *owner) -> TField * { return new TDateField(owner); }, TFieldType::ftDate,
            TFieldKind::fkData, true },
        { "time", [](QObject *owner) -> TField * { return new TTimeField(owner); }, TFieldType::ftTime,
            TFieldKind::fkData, false },
        // Hides placeholder days.
        { "hiding", [](QObject *owner) -> TField * { return new TovkDateTimeField(owner); }, TFieldType::ftDateTime,
            TFieldKind::fkData, false },
        { "lookup", plain, TFieldType::ftDateTime, TFieldKind::fkLookup, false },
    };
    const QVariantList values = { at(2024, 3, 15), QVariant(), at(2024, 3, 15, 12, 30, 15), at(9999, 1, 1),
        at(1890, 3, 15), at(1900, 1, 1), at(9999, 12, 31, 23, 59, 59) };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        QObject owner;
        TField *field = test.make(&owner);
        field->setDataType(test.type);
        expectAsGeneral(owner, field, test.kind, values, test.withoutText, ShowsEveryDate);
    }
}

} // namespace
