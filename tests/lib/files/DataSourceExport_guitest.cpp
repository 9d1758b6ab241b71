// Export of a data source read from the real cluster: golden bytes of the delimited and the fixed form (CP1252,
// nulls, dates, decimals, memos), the clipboard, the save dialog and the protocol.
#include "lib/files/DataSourceExport.h"

#include "lib/source/DataRequest.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"
#include "platform/dataset/Field.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/QtPrinters.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// An unreadable file yields "<missing>", so a comparison with an empty QByteArray also proves that
// the file was created.
QByteArray fileBytes(const QString &Name)
{
    QFile file(Name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The table is built once for the suite, while googletest makes a new fixture object, and with it
// an empty output folder, for each test. Tests therefore share the rows but not the files.
class DataSourceExport : public RequestFixture {
protected:
    // Each row carries its own cases: umlauts in a name that fills varchar(5) and a memo with a
    // line break; a semicolon beside three nulls; a double quote, a negative fraction and a time
    // of day. The doubled backslashes leave \r\n for the E'' literal, which the database turns
    // into a real line break.
    static void SetUpTestSuite()
    {
        createDatabase("SELECT 1");
        // Through fromUtf8: the umlauts must reach the database as themselves.
        db->exec(QString::fromUtf8(
            "CREATE TABLE t_exp (id integer, name varchar(5), betrag numeric(10,2), datum timestamp(0),"
            " notiz text, geheim varchar(3));"
            "INSERT INTO t_exp VALUES"
            " (1, 'Müßig', 1234.5, '2026-03-01 00:00:00', E'Zeile1\\r\\nZeile2', 'x'),"
            " (2, 'a;b', NULL, NULL, NULL, 'y'),"
            " (42, 'ab\"c', -0.25, '2026-12-24 18:30:00', 'kurz', 'z');"));
    }
    void SetUp() override
    {
        // The base set-up runs first because the data source is created on its conn.
        RequestFixture::SetUp();
        ds = newThrowAwayDataSource(conn.get());
        ds->setName(QStringLiteral("dsExport"));
        open(QStringLiteral("select id, name, betrag, datum, notiz, geheim from t_exp order by id"));
    }
    void TearDown() override
    {
        // The data source goes before the base class tears down the connection it was opened on.
        ds.reset();
        RequestFixture::TearDown();
    }
    // Runs the query on the existing data source and sets the field properties anew, so a test may
    // call it again with another select. That select must also contain geheim and betrag, which
    // are looked up by name. The ASSERT leaves only this helper, not the calling test.
    void open(const QString &SQL)
    {
        ASSERT_EQ(data_request(conn.get(), ds.get(), SQL, QString(), QString(), true), 0);
        ds->DataSet()->FieldByName(QStringLiteral("GEHEIM"))->setVisible(false);
        // The semicolon in the label makes the header itself need a qualifier when the separator
        // is a semicolon.
        ds->DataSet()->FieldByName(QStringLiteral("BETRAG"))->setDisplayLabel(QStringLiteral("Betrag;EUR"));
    }
    QString path(const char *Name) const { return out.filePath(QString::fromLatin1(Name)); }
    QStringList writtenFiles() const { return QDir(out.path()).entryList(QDir::Files); }

    // The export's folder, apart from the fixture's connection file.
    QTemporaryDir out;
    std::unique_ptr<TovkDatasource> ds;
};

TEST_F(DataSourceExport, DelimitedWritesVisibleFieldsInCp1252WithQualifiersWhereNeeded)
{
    ASSERT_TRUE(ExportDatasourceToText(ds.get(), path("a.txt"), QString()));
    // A qualifier appears only around text holding the separator, so ab"c stays bare and its quote
    // single. Midnight is dropped from a timestamp, 1234.50 loses its trailing zero, the memo's
    // line break becomes one space, and nulls are empty.
    EXPECT_EQ(fileBytes(path("a.txt")),
        QByteArray("ID;NAME;\"Betrag;EUR\";DATUM;NOTIZ\r\n"
                   "1;M\xFC\xDFig;1234,5;01.03.2026;Zeile1 Zeile2\r\n"
                   "2;\"a;b\";;;\r\n"
                   "42;ab\"c;-0,25;24.12.2026 18:30:00;kurz\r\n"));
}

TEST_F(DataSourceExport, DelimitedWithQualifierDoubledQuotesAndNamedSeparators)
{
    ASSERT_TRUE(ExportDatasourceToText(ds.get(), path("b.txt"), QString(), QStringLiteral(","), QStringLiteral("Tab"),
        QStringLiteral("crlf"), tf_UTF8_ohneBOM, QStringLiteral("'"), false, false, false, true));
    // With a qualifier given, text values are enclosed even without a separator in them, and the
    // null memo becomes '' while the null number and date stay bare. The last flag doubles the
    // embedded double quote although the qualifier is an apostrophe.
    EXPECT_EQ(fileBytes(path("b.txt")),
        QByteArray("1\t'M\xC3\xBC\xC3\x9Fig'\t1234,5\t01.03.2026\t'Zeile1 Zeile2'\r\n"
                   "2\t'a;b'\t\t\t''\r\n"
                   "42\t'ab\"\"c'\t-0,25\t24.12.2026 18:30:00\t'kurz'\r\n"));
}

// "(kein)" separates nothing, so no value holds the separator and none is enclosed for it.
TEST_F(DataSourceExport, DelimitedWithoutSeparatorJoinsTheValues)
{
    ASSERT_TRUE(ExportDatasourceToText(ds.get(), path("k.txt"), QString(), QStringLiteral(","),
        QStringLiteral("(kein)"), QStringLiteral("CrLf"), tf_UTF8_ohneBOM, QStringLiteral("\""), true));
    // The quotes come from the given qualifier alone, which is why the header stays bare. Row 2 is
    // 2, then "a;b", nothing for the two nulls, then "" for the null memo. Without the doubling
    // flag the quote in ab"c stays single.
    EXPECT_EQ(fileBytes(path("k.txt")),
        QByteArray("IDNAMEBetrag;EURDATUMNOTIZ\r\n"
                   "1\"M\xC3\xBC\xC3\x9Fig\"1234,501.03.2026\"Zeile1 Zeile2\"\r\n"
                   "2\"a;b\"\"\"\r\n"
                   "42\"ab\"c\"-0,2524.12.2026 18:30:00\"kurz\"\r\n"));
}

// Without a record separator there is none to take out of the values: they go as they are.
TEST_F(DataSourceExport, DelimitedWithoutRecordSeparatorKeepsTheValues)
{
    ASSERT_TRUE(ExportDatasourceToText(ds.get(), path("r.txt"), QString(), QStringLiteral(","),
        QStringLiteral("Semikolon"), QStringLiteral("(kein)"), tf_UTF8_ohneBOM, QString(), false));
    EXPECT_EQ(fileBytes(path("r.txt")),
        QByteArray("1;M\xC3\xBC\xC3\x9Fig;1234,5;01.03.2026;Zeile1\r\nZeile2"
                   "2;\"a;b\";;;"
                   "42;ab\"c;-0,25;24.12.2026 18:30:00;kurz"));
}

TEST_F(DataSourceExport, FixedColumnsCutPadAndDropTheSeparators)
{
    ASSERT_TRUE(ExportDatasourceFixed(ds.get(), path("c.txt"), QString(), QString(), QStringLiteral("Leerzeichen"),
        QString(), 0, true, false, false));
    // Widths are 12, 5, 12, 12 and 12, with numbers and their headings set to the right. The
    // separator is taken out of a value before the cut: 24.12.2026 18:30:00 loses its space and is
    // cut to 24.12.202618. After a;b come 2 blanks of padding, then 1+12, 1+12 and 1+12, which
    // makes 41.
    EXPECT_EQ(fileBytes(path("c.txt")),
        QByteArray("          ID NAME    Betrag;EUR DATUM        NOTIZ       \r\n"
                   "           1 M\xFC\xDF"
                   "ig       1234,5 01.03.2026   Zeile1Zeile2\r\n"
                   "           2 a;b")
            + QByteArray(41, ' ')
            + QByteArray("\r\n"
                         "          42 ab\"c         -0,25 24.12.202618 kurz        \r\n"));
}

// The file holds one ANSI character for a character beyond the BMP: a column is as wide as its field counts
// characters, so that the columns after it stay in place.
TEST_F(DataSourceExport, FixedColumnsCountACharacterBeyondTheBmpOnce)
{
    // In a QString each of these characters takes two units. Counted that way, a😀b would be 4 long
    // and get one blank instead of two, and the five-letter name would be 10 long and be cut.
    db->exec(QString::fromUtf8("CREATE TABLE t_exp_wide (LIKE t_exp);"
                               "INSERT INTO t_exp_wide (id, name, notiz) VALUES"
                               " (1, 'a😀b', 'x'), (2, '𝔄𝔄𝔄𝔄𝔄', 'y'), (3, 'ä𝔄𝔄𝔄', 'z');"));
    open(QStringLiteral("select id, name, betrag, datum, notiz, geheim from t_exp_wide order by id"));
    ASSERT_TRUE(ExportDatasourceFixed(
        ds.get(), path("w.txt"), QString(), QString(), QStringLiteral("|"), QString(), 0, false, false, false));
    EXPECT_EQ(fileBytes(path("w.txt")),
        QByteArray("           1|a?b  |            |            |x           \r\n"
                   "           2|?????|            |            |y           \r\n"
                   "           3|\xE4??? |            |            |z           \r\n"));
}

TEST_F(DataSourceExport, AnEmptyDataSetWritesTheHeaderOnlyWithTheMemoWidth)
{
    // No id is negative, so the result has fields but no records.
    open(QStringLiteral("select id, name, betrag, datum, notiz, geheim from t_exp where id < 0"));
    ASSERT_TRUE(ExportDatasourceFixed(ds.get(), path("d.txt"), QString(), QString(), QStringLiteral("|"),
        QStringLiteral("#13#10"), 6, true, false, false));
    // The memo width of 6 replaces the 12 seen with a width of 0, and "#13#10" is read as CR LF.
    EXPECT_EQ(fileBytes(path("d.txt")), QByteArray("          ID|NAME |  Betrag;EUR|DATUM       |NOTIZ \r\n"));
    ASSERT_TRUE(ExportDatasourceToText(
        ds.get(), path("e.txt"), QString(), QString(), QString(), QString(), tf_ANSI, QString(), false));
    EXPECT_EQ(fileBytes(path("e.txt")), QByteArray());
}

TEST_F(DataSourceExport, ClipboardInAnyCaseTakesTheLinesAndNoFileIsWritten)
{
    // An export that took "ClipBoard" for a file name would write to the current folder, so that
    // is moved to the output folder, where writtenFiles() would show it.
    const QString before = QDir::currentPath();
    QDir::setCurrent(out.path());
    ASSERT_TRUE(ExportDatasourceToText(
        ds.get(), QStringLiteral("ClipBoard"), QString(), QString(), QString(), QString(), tf_ANSI, QString(), false));
    QDir::setCurrent(before);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
        QString::fromUtf8("1;Müßig;1234,5;01.03.2026;Zeile1 Zeile2\r\n2;\"a;b\";;;\r\n"
                          "42;ab\"c;-0,25;24.12.2026 18:30:00;kurz\r\n"));
    EXPECT_EQ(writtenFiles(), QStringList());
}

TEST_F(DataSourceExport, TheSaveDialogChoosesTheFileAndACancelWritesNothing)
{
    // The handler has to be set before the export, since the modal dialog holds up the call until
    // it is closed. A cancel still returns true. The folder in the third argument brings up the
    // dialog; the other tests pass none.
    onNextDialog([](QDialog *Dialog) { Dialog->reject(); });
    EXPECT_TRUE(ExportDatasourceToText(ds.get(), QStringLiteral("x.txt"), out.path()));
    const QString chosen = path("gewaehlt.txt");
    QString title;
    onNextDialog([&](QDialog *Dialog) {
        title = Dialog->windowTitle();
        auto *files = qobject_cast<QFileDialog *>(Dialog);
        ASSERT_NE(files, nullptr);
        files->selectFile(chosen);
        // accept is protected in QFileDialog, so it is invoked by name through the meta-object.
        QMetaObject::invokeMethod(files, "accept");
    });
    EXPECT_TRUE(ExportDatasourceFixed(ds.get(), QStringLiteral("x.txt"), out.path(), QString(), QStringLiteral(";"),
        QString(), 0, false, false, false));
    EXPECT_EQ(title, "Speichern unter");
    // Checks both exports at once: the cancelled one left no file, and the second used the chosen
    // name instead of x.txt.
    EXPECT_EQ(writtenFiles(), QStringList(QStringLiteral("gewaehlt.txt")));
    // Three records without a header give three line ends; the break inside the memo must not add
    // a fourth.
    EXPECT_EQ(fileBytes(chosen).count("\r\n"), 3);
}

TEST_F(DataSourceExport, AFileThatCannotBeOpenedIsFalse)
{
    // The folder fehlt does not exist, so the open itself fails, and that is reported by the
    // return value rather than by an exception.
    EXPECT_FALSE(ExportDatasourceToText(ds.get(), path("fehlt/a.txt"), QString()));
    EXPECT_FALSE(ExportDatasourceFixed(
        ds.get(), path("fehlt/a.txt"), QString(), QString(), QStringLiteral(";"), QString(), 0, true, false, false));
    // Without a data source there is nothing to export, which counts as success.
    EXPECT_TRUE(ExportDatasourceToText(nullptr, path("a.txt"), QString()));
}

// /dev/full takes the open and refuses every byte, as a full disk does.
TEST_F(DataSourceExport, ADiskThatTakesNoMoreBytesFailsTheExportInsteadOfPassingForWritten)
{
    const QString full = QStringLiteral("/dev/full");
    ASSERT_TRUE(QFile::exists(full));
    try {
        ExportDatasourceToText(ds.get(), full, QString(), QString(), QString(), QString(), tf_ANSI, QString(), true);
        // Reached only if the export returns normally; a refused write must end in the exception
        // below.
        ADD_FAILURE() << "the delimited export passed";
    } catch (const Exception &E) {
        EXPECT_TRUE(E.message().startsWith(QStringLiteral("Datei '/dev/full' kann nicht geschrieben werden.")))
            << E.message().toStdString();
    }
    // The fixed form reports the same failure as an error text in io instead of letting an
    // exception out. Clearing first makes the count of one belong to this call alone.
    io.clear();
    ExportDatasourceFixed(ds.get(), full, QString(), QString(), QStringLiteral(";"), QString(), 0, true, false, false);
    const QStringList errors = io.texts(QStringLiteral("Error"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("Datei '/dev/full' kann nicht geschrieben werden.")));
}

TEST_F(DataSourceExport, TheProtocolCountsTheExportedRecords)
{
    // The protocol's folder and user name come from these globals, so they must be set before the
    // export.
    setGlo("GloProtPath", path(""));
    setGlo("GloUserCaption", QStringLiteral("Tester"));
    ASSERT_TRUE(ExportDatasourceToText(
        ds.get(), path("p.txt"), QString(), QString(), QString(), QString(), tf_ANSI, QString(), true, false, true));
    // The protocol's name starts with the export file's base name, here p from p.txt.
    const QStringList protocols = QDir(out.path()).entryList({ QStringLiteral("p Protokoll*") }, QDir::Files);
    ASSERT_EQ(protocols.size(), 1);
    const QString text = QString::fromLatin1(fileBytes(path(protocols.first().toLatin1().constData())));
    EXPECT_TRUE(text.contains(QStringLiteral("Datasource-Export"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("dsExport"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Tester"))) << text.toStdString();
    // The count is 3 although a header was written too: it covers records, not lines.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("verarbeitet\\D*3")))) << text.toStdString();
}

} // namespace
