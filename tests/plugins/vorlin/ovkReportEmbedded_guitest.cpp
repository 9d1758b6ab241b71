// The stored-report runner: a report of two data sets, the second a detail of the first, written to a PDF and
// read back with pdftotext; the definitions that give no report; a template that cannot be loaded; the preview's
// print key, tool bar and zoom; the search dialog and the report's parameters; the pipeline names.
#include "plugins/vorlin/ovkReportEmbedded.h"

#include "lib/macros/MacroHooks.h"
#include "lib/source/DataRequestHooks.h"
#include "platform/core/SqlQuote.h"
#include "platform/win/winTempFiles.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QToolBar>
#include <QWidget>

#include <sys/stat.h>

namespace {

const QString Template = QStringLiteral(R"(<report page-width="210" page-height="297">
  <band type="header" height="10"><text left="0" top="0" width="170" height="8">Kundenliste [Stammsatz.KURZB]</text></band>
  <band type="detail" height="8">
    <text left="0" top="0" width="170" height="6">Kunde [Kunden.NAME]</text>
    <band type="detail" pipeline="Auftraege" height="6">
      <text left="10" top="0" width="160" height="6">Auftrag [Auftraege.NR]: [Auftraege.TEXT]</text>
    </band>
  </band>
</report>)");

// A parameter and a search criterion, shown in the title.
const QString SearchTemplate = QStringLiteral(R"(<report>
  <parameter name="Bearbeiter" prompt="Sachbearbeiter" default="Frau Jürgens"/>
  <parameter name="Ort" prompt="Ort der Kunden" default="Kiel" search="true"/>
  <band type="title" height="8"><text left="0" top="0" width="170" height="6">Kunden in [Bericht.ORT] für [Bericht.Bearbeiter]</text></band>
  <band type="detail" height="8"><text left="0" top="0" width="170" height="6">Kunde [Kunden.NAME]</text></band>
</report>)");

QString documentText(const ReportDocument &Document)
{
    QStringList texts;
    for (const QList<ReportElement> &page : Document.pages)
        for (const ReportElement &element : page)
            texts << element.text;
    return texts.join(u' ');
}

class ReportRunner : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        createDatabase("CREATE TABLE rpt_kunde (id varchar(10), name varchar(50));"
                       "CREATE TABLE rpt_auftrag (kunde_id varchar(10), nr varchar(10), text varchar(50));");
        db->exec(QStringLiteral("INSERT INTO rpt_kunde VALUES ('K1', 'Anna Ährlich'), ('K2', 'Bernd Brösel');"
                                "INSERT INTO rpt_auftrag VALUES ('K2', 'B-1', 'Brötchen'), ('K1', 'A-1', 'Äpfel'),"
                                " ('K1', 'A-2', 'Apfelsaft'), ('K2', 'B-2', 'Butter');"
                                "INSERT INTO vis_d0101 (id, bez) VALUES ('D-1', 'Hofladen Süd');"));
        defineReport(1001, QStringLiteral("5001"), Template);
        db->exec(
            QStringLiteral("INSERT INTO vis_s1710 (sid, s17_sid, bez, lfdnr, inaktiv, inhalt, params) VALUES "
                           "(500101, 5001, 'Kunden', 1, 0, 'select id, name from rpt_kunde where id like "
                           "::GetGloParam(GloMain_ID):: order by id', "
                           "'StandardFieldParams=0'),"
                           "(500102, 5001, 'Aufträge', 2, 0, 'select kunde_id, nr, text from rpt_auftrag order by nr', "
                           "'StandardFieldParams=0' || chr(13) || chr(10) || 'mastersource=0' || chr(13) || chr(10) || "
                           "'masterfields=ID' || chr(13) || chr(10) || 'indexfields=KUNDE_ID'),"
                           "(500103, 5001, 'Inaktiv', 3, 1, 'select broken', NULL),"
                           "(500201, 5002, 'Kaputt', 1, 0, 'select * from rpt_fehlt', NULL)"));
        defineReport(1002, QString(), Template);
        defineReport(1003, QStringLiteral("5001"), QStringLiteral("<report><band type=\"middle\"/></report>"));
        defineReport(1004, QStringLiteral("5002"), Template);
        defineReport(1005, QStringLiteral("5001"), SearchTemplate);
    }
    static void defineReport(int Sid, const QString &Group, const QString &Xml)
    {
        db->exec(
            QStringLiteral("INSERT INTO vis_s1711 (sid, s17_sid, template) VALUES (%1, %2, convert_to(%3, 'UTF8'))")
                .arg(Sid)
                .arg(Group.isEmpty() ? QStringLiteral("NULL") : Group, sqlQuoted(Xml)));
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        previousHooks = installMacroHooks();
        setGlo("GloMain_ID", QStringLiteral("%"));
        setGlo("GloMD_D0101_ID", QStringLiteral("D-1"));
    }
    void TearDown() override
    {
        installDataRequestHooks(previousHooks);
        RequestFixture::TearDown();
        // Answers scheduled for dialogs that never came up fail here, not in the next test.
        failOnNextDialog();
        QCoreApplication::processEvents();
    }
    // The report as a PDF file, or an empty name when none was written.
    QString printToPdf(const QString &Sid, bool *Initialised = nullptr)
    {
        const QString file = dir.filePath(QStringLiteral("bericht-%1.pdf").arg(Sid));
        QWidget form;
        auto *panel = new QWidget(&form);
        TovkReport_embedded report(&form, conn.get(), panel, Sid);
        const bool initialised = report.ReportInit(false);
        if (Initialised)
            *Initialised = initialised;
        const bool printed = initialised && report.PrintToPdf(file);
        EXPECT_EQ(printed, QFile::exists(file));
        return printed ? file : QString();
    }
    static QString pdfText(const QString &File)
    {
        QProcess process;
        process.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), File, QStringLiteral("-") });
        EXPECT_TRUE(process.waitForFinished(30000));
        return QString::fromUtf8(process.readAllStandardOutput()).simplified();
    }

    DataRequestHooks previousHooks;
};

TEST_F(ReportRunner, TwoDataSetsWithMasterAndDetailPrintIntoAPdf)
{
    const QString file = printToPdf(QStringLiteral("1001"));
    ASSERT_FALSE(file.isEmpty());
    EXPECT_EQ(pdfText(file),
        QStringLiteral("Kundenliste Hofladen Süd Kunde Anna Ährlich Auftrag A-1: Äpfel Auftrag A-2: Apfelsaft "
                       "Kunde Bernd Brösel Auftrag B-1: Brötchen Auftrag B-2: Butter"));
    EXPECT_TRUE(io.messages().isEmpty());
}

TEST_F(ReportRunner, TheDataSetsFindTheNoticeByTheGlobalParameterAsAValue)
{
    setGlo("GloMain_ID", QStringLiteral("K2' or 'x'='x"));
    const QString file = printToPdf(QStringLiteral("1001"));
    ASSERT_FALSE(file.isEmpty());
    EXPECT_EQ(pdfText(file), QString());
}

TEST_F(ReportRunner, ADefinitionWithoutReportOrDataSetsGivesNoReport)
{
    struct Case {
        QString sid;
        QString error;
    };
    const QList<Case> cases {
        { QString(), QStringLiteral("Es wurde keine Report-SID festgelegt.") },
        { QStringLiteral("-1"), QStringLiteral("Es wurde keine Report-SID festgelegt.") },
        // A blank data-set group selects the group -9999.
        { QStringLiteral("1002"), QStringLiteral("Es wurden keine Datenmengen an den Report übergeben") },
        { QStringLiteral("9999"), QStringLiteral("Es wurden keine Datenmengen an den Report übergeben") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sid.toStdString());
        io.clear();
        bool initialised = true;
        EXPECT_TRUE(printToPdf(c.sid, &initialised).isEmpty());
        EXPECT_FALSE(initialised);
        EXPECT_EQ(io.texts(QStringLiteral("Error")), QStringList { c.error });
    }
}

TEST_F(ReportRunner, AReportSidIsAValueOfTheQuery)
{
    bool initialised = true;
    EXPECT_TRUE(printToPdf(QStringLiteral("1001 or sid > 0"), &initialised).isEmpty());
    EXPECT_FALSE(initialised);
}

TEST_F(ReportRunner, ATemplateThatCannotBeLoadedIsReportedAndPrintsBlank)
{
    const QString file = printToPdf(QStringLiteral("1003"));
    ASSERT_FALSE(file.isEmpty());
    EXPECT_EQ(pdfText(file), QString());
    const QStringList errors = io.texts(QStringLiteral("Error"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("Fehler beim Laden des Templates ") + privateTempFolder()))
        << errors.first().toStdString();
    EXPECT_TRUE(errors.first().contains(QStringLiteral("\r\nUnbekannte Bandart: middle")))
        << errors.first().toStdString();
}

TEST_F(ReportRunner, ADataSetThatCannotBeOpenedWritesNoPdf)
{
    EXPECT_TRUE(printToPdf(QStringLiteral("1004")).isEmpty());
}

// The PDF is written beside an older file of the name and replaces it only once written whole.
TEST_F(ReportRunner, AFailedPdfKeepsTheOlderFileAndAWrittenOneKeepsItsMode)
{
    struct Case {
        const char *sid;
        bool printed;
    };
    for (const Case c : { Case { "1004", false }, Case { "1001", true } }) {
        const QString file = dir.filePath(QStringLiteral("bericht.pdf"));
        writeFile(file, "%PDF alter Bericht");
        ASSERT_EQ(chmod(QFile::encodeName(file).constData(), 0600), 0);
        QWidget form;
        auto *panel = new QWidget(&form);
        TovkReport_embedded report(&form, conn.get(), panel, QString::fromLatin1(c.sid));
        ASSERT_TRUE(report.ReportInit(false)) << c.sid;
        EXPECT_EQ(report.PrintToPdf(file), c.printed) << c.sid;
        EXPECT_EQ(readFile(file) == "%PDF alter Bericht", !c.printed) << c.sid;
        EXPECT_EQ(fileMode(file), 0600) << c.sid;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".tmp")), QStringList())
            << c.sid;
    }
}

TEST_F(ReportRunner, TheTemplateLiesInAPrivateFileWhileTheReportLives)
{
    QString file;
    {
        QWidget form;
        TovkReport_embedded report(&form, conn.get(), &form, QStringLiteral("1001"));
        ASSERT_TRUE(report.ReportInit(false));
        file = report.templateFile();
        EXPECT_EQ(QFileInfo(file).absolutePath(), privateTempFolder());
        EXPECT_TRUE(file.endsWith(QStringLiteral(".rtm")));
        EXPECT_EQ(QFile::permissions(file) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        EXPECT_EQ(report.pipelineNames(),
            (QStringList { QStringLiteral("Kunden"), QStringLiteral("Auftraege"), QStringLiteral("Stammsatz"),
                QStringLiteral("Bericht") }));
    }
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(ReportRunner, CtrlShiftPPrintsThePreviewAndCtrlPAloneDoesNot)
{
    QStringList printed;
    const ReportPreview::Printer before = ReportPreview::setPrinter(
        [&printed](const ReportDocument &Document) { printed << QString::number(Document.pages.size()); });
    QWidget form;
    auto *panel = new QWidget(&form);
    form.resize(600, 800);
    TovkReport_embedded report(&form, conn.get(), panel, QStringLiteral("1001"));
    ASSERT_TRUE(report.ReportInit(true));
    report.Print();
    TovkHotKeyPrint *preview = report.preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->parentWidget(), panel);
    EXPECT_EQ(preview->zoom(), ReportZoom::PageWidth);
    struct Keys {
        Qt::KeyboardModifiers modifiers;
        int printedAfter;
    };
    for (const Keys &k : { Keys { Qt::ControlModifier, 0 }, Keys { Qt::ShiftModifier, 0 },
             Keys { Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, 0 },
             Keys { Qt::ControlModifier | Qt::ShiftModifier, 1 } }) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_P, k.modifiers);
        QCoreApplication::sendEvent(preview, &press);
        EXPECT_EQ(printed.size(), k.printedAfter) << int(k.modifiers);
    }
    // The pages hold the keyboard focus; the key reaches the preview through them.
    ASSERT_NE(preview->focusProxy(), nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::sendEvent(preview->focusProxy(), &press);
    EXPECT_EQ(printed, (QStringList { "1", "1" }));
    ReportPreview::setPrinter(before);
}

TEST_F(ReportRunner, PrintShowsTheToolBarAndTheZoomAsSetAndHidesTheCloseItem)
{
    struct Case {
        bool showToolbar;
        int zoomMode;
        ReportZoom zoom;
    };
    for (const Case &c : { Case { true, 0, ReportZoom::WholePage }, Case { false, 2, ReportZoom::Percent100 },
             Case { true, 1, ReportZoom::PageWidth } }) {
        SCOPED_TRACE(c.zoomMode);
        QWidget form;
        auto *panel = new QWidget(&form);
        form.resize(600, 800);
        form.show();
        TovkReport_embedded report(&form, conn.get(), panel, QStringLiteral("1001"));
        ASSERT_TRUE(report.ReportInit(true));
        TovkHotKeyPrint *preview = report.preview();
        ASSERT_NE(preview, nullptr);
        // Made to the page width with its tool bar hidden.
        EXPECT_EQ(preview->zoom(), ReportZoom::PageWidth);
        EXPECT_TRUE(preview->toolBar()->isHidden());
        report.ShowToolbar(c.showToolbar);
        report.SetZoomMode(c.zoomMode);
        report.Print();
        EXPECT_EQ(preview->toolBar()->isHidden(), !c.showToolbar);
        EXPECT_EQ(preview->zoom(), c.zoom);
        EXPECT_FALSE(preview->closeAction()->isVisible());
        EXPECT_EQ(preview->currentPage(), 0);
        EXPECT_EQ(preview->document().pages.size(), 1);
    }
}

TEST_F(ReportRunner, TheConfirmedSearchCriterionAndTheParameterAppearInThePreview)
{
    QWidget form;
    auto *panel = new QWidget(&form);
    TovkReport_embedded report(&form, conn.get(), panel, QStringLiteral("1005"));
    ASSERT_TRUE(report.ReportInit(true));
    QString prompt;
    onNextDialog([&prompt](QDialog *Dialog) {
        auto *place = Dialog->findChild<QLineEdit *>(QStringLiteral("Ort"));
        ASSERT_NE(place, nullptr);
        prompt = place->text();
        place->setText(QStringLiteral("Flensburg"));
        Dialog->accept();
    });
    report.Print();
    EXPECT_EQ(prompt, QStringLiteral("Kiel"));
    EXPECT_EQ(documentText(report.preview()->document()),
        QStringLiteral("Kunden in Flensburg für Frau Jürgens Kunde Anna Ährlich Kunde Bernd Brösel"));
}

TEST_F(ReportRunner, CancelInTheSearchDialogPrintsNothing)
{
    QWidget form;
    auto *panel = new QWidget(&form);
    TovkReport_embedded report(&form, conn.get(), panel, QStringLiteral("1005"));
    ASSERT_TRUE(report.ReportInit(true));
    report.ShowToolbar(true);
    onNextDialog([](QDialog *Dialog) { Dialog->reject(); });
    report.Print();
    EXPECT_TRUE(report.preview()->document().pages.isEmpty());
    EXPECT_TRUE(report.preview()->toolBar()->isHidden());
}

TEST_F(ReportRunner, ATemplateWithoutSearchCriteriaPrintsWithoutDialog)
{
    QWidget form;
    auto *panel = new QWidget(&form);
    TovkReport_embedded report(&form, conn.get(), panel, QStringLiteral("1001"));
    ASSERT_TRUE(report.ReportInit(true));
    failOnNextDialog();
    report.Print();
    QCoreApplication::processEvents();
    EXPECT_TRUE(documentText(report.preview()->document()).startsWith(QStringLiteral("Kundenliste Hofladen Süd")));
}

TEST_F(ReportRunner, APdfTakesTheDefaultsWithoutDialog)
{
    failOnNextDialog();
    const QString file = printToPdf(QStringLiteral("1005"));
    QCoreApplication::processEvents();
    ASSERT_FALSE(file.isEmpty());
    EXPECT_EQ(pdfText(file), QStringLiteral("Kunden in Kiel für Frau Jürgens Kunde Anna Ährlich Kunde Bernd Brösel"));
}

TEST(ReportPipelineName, IsAnIdentifierCapitalisedPerWord)
{
    const QList<std::pair<QString, QString>> cases { { QStringLiteral("Aufträge"), QStringLiteral("Auftraege") },
        { QStringLiteral("meine daten-2"), QStringLiteral("Meine_Daten_2") },
        { QStringLiteral("Straße/Öffnung"), QStringLiteral("Strasse_Oeffnung") },
        { QStringLiteral("über_uns"), QStringLiteral("Ueber_Uns") },
        { QStringLiteral("KONTROLLEN 2024"), QStringLiteral("Kontrollen_2024") },
        { QStringLiteral("ÜBERSICHT der BETRIEBE"), QStringLiteral("Uebersicht_Der_Betriebe") } };
    for (const auto &[bez, name] : cases)
        EXPECT_EQ(pipelineName(bez), name);
}

} // namespace
