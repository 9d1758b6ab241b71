// The export dialog on a data source read from the real cluster: preparing it, its control rules, its pick lists,
// and the exports with their files, the clipboard, the run-log row and what a failure leaves.
#include "lib/editors/ShowExportDialog.h"
#include "lib/editors/frmExportDs.h"

#include "lib/foundation/qzvStrings.h"
#include "lib/grid/GridCommandHooks.h"
#include "lib/grid/ovkAction.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/selection/MatchDialogHook.h"
#include "lib/selection/MatchDlg.h"
#include "lib/selection/ovkMatchEdit.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "platform/core/Exception.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "platform/win/winShell.h"
#include "platform/zip/ZipArchive.h"
#include "tests/lib/data/ExpLibTestSupport.h"
#include "tests/lib/grid/PdfText.h"
#include "tests/lib/grid/TreeListFixture.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>

namespace {

// The selection dialog itself instead of the one without window, for one test.
class RealMatchDialog {
public:
    // The service in place is taken out and remembered before the real dialog is installed; the
    // other way round, the destructor would put back the wrong one.
    RealMatchDialog()
        : m_previous(installMatchDialogService(nullptr))
    {
        installMatchDialog();
    }
    // The shared dialog is freed before the previous service returns, so that later tests work
    // without a window again.
    ~RealMatchDialog()
    {
        FreeMatchDialog();
        installMatchDialogService(m_previous);
    }

private:
    // Not owned: it is only held to be handed back.
    IMatchDialogService *m_previous;
};

// The captions of the grid's shown columns.
QStringList shownCaptions(const TfrmMatchDlg &dlg)
{
    QStringList captions;
    const QTableView *view = dlg.gMatch->view();
    for (int c = 0; c < view->model()->columnCount(); ++c)
        if (!view->isColumnHidden(c))
            captions << view->model()->headerData(c, Qt::Horizontal).toString();
    return captions;
}

// Walks the whole data set and leaves its cursor behind the last row, so a caller that needs a
// certain row has to locate it afterwards.
QStringList fieldTexts(TDataSet &rows, const QString &field)
{
    QStringList texts;
    for (rows.First(); !rows.Eof(); rows.Next())
        texts << rows.FieldByName(field)->AsString();
    return texts;
}

// A text typed into the edit and not yet confirmed.
void typeInto(TovkMatchEdit *edit, const QString &text)
{
    // The order matters: as in QLineEdit, setText() clears the modified flag, and without the flag
    // the text would not count as typed by the user.
    edit->setText(text);
    edit->setModified(true);
}

// The table is created once for the suite, while source, grid and an empty target folder are made
// anew for each test. A test builds the form with dialog(), sets its controls through check() and
// child(), clicks OK and then looks at bResult, the files and the messages the fixture recorded.
// The form is not shown in most tests, so they ask for isHidden(): isVisible() would be false for
// each child of an unshown form.
class ExportDialog : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        createDatabase("SELECT 1");
        // The rows are chosen for their edge cases: the first has umlauts and a euro sign, which
        // the ANSI format can hold, the second an Omega, which it cannot, together with NULL in
        // number and date, and the third a negative fraction. "Zeta" in the last row shows that an
        // export reached its end.
        db->exec(QString::fromUtf8("CREATE TABLE t_exp (id integer, name varchar(20), betrag numeric(10,2),"
                                   " datum timestamp(0));"
                                   "INSERT INTO t_exp VALUES (1, 'Müßig €', 1234.5, '2026-03-01 00:00:00'),"
                                   " (2, 'Ωmega', NULL, NULL), (3, 'Zeta', -0.25, '2026-12-24 00:00:00');"));
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        // The run-log tests read the table without a condition, so rows of earlier tests must be
        // gone.
        db->exec(QStringLiteral("TRUNCATE vis_d91"));
        // User parameters go to the host.
        setGlo("GloUserSID", QStringLiteral("1"));
        ds = newThrowAwayDataSource(conn.get());
        ds->setName(QStringLiteral("dsExport"));
        ds->setObjektCode(QStringLiteral("OBJ_EXP"));
        ds->setTableName(QStringLiteral("T_EXP"));
        // A request reports success with 0. A fatal failure in SetUp keeps the test body from
        // running on a source without data.
        ASSERT_EQ(
            data_request(conn.get(), ds.get(), QStringLiteral("select id, name, betrag, datum from t_exp order by id"),
                QString(), QString(), true),
            0);
        grid = std::make_unique<TovkDBGrid>();
        grid->setDataSource(ds.get());
    }
    void TearDown() override
    {
        // Taken down against the order of creation: the grid refers to the source and the source
        // to the connection, which belongs to the base fixture. Left to the destructors, grid and
        // source would go only after the base TearDown.
        grid.reset();
        ds.reset();
        RequestFixture::TearDown();
    }

    // Builds a prepared form that writes into the test's own folder. The format is the row of the
    // format list: 0 text, 1 spreadsheet, 2 HTML, 3 XML; -1 takes the stored one. Without a
    // control the form exports the data set itself, with a grid the rows and columns of that grid.
    std::unique_ptr<TfrmExportDs> dialog(QWidget *control, int format, const QString &name = "export.csv")
    {
        auto form = std::make_unique<TfrmExportDs>(nullptr, ds.get(), control);
        form->Prepare(format, name, out.path(), false);
        return form;
    }
    // A misspelt name is reported with EXPECT, because gtest's ASSERT macros work only in
    // functions returning void.
    template <typename W> static W *child(const TfrmExportDs &form, const char *name)
    {
        W *widget = form.findChild<W *>(QString::fromLatin1(name));
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    // Setting a box to the state it already has emits no toggled signal, so the dialog's rules run
    // only when the state really changes.
    static void check(const TfrmExportDs &form, const char *name, bool on = true)
    {
        child<QCheckBox>(form, name)->setChecked(on);
    }
    // click() does nothing on a disabled button, and it returns when the export is through, so
    // results can be checked on the next line.
    static void ok(const TfrmExportDs &form) { child<QPushButton>(form, "btnOk")->click(); }
    void selectGridRows(const QList<int> &rows)
    {
        // Starts from an empty selection and adds the rows one by one; the Select flag keeps those
        // already selected, and Rows widens the single index to its whole line.
        grid->setMultiselectOn();
        grid->ClearSelection();
        for (const int row : rows)
            grid->view()->selectionModel()->select(
                grid->view()->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QString path(const char *name) const { return out.filePath(QString::fromLatin1(name)); }
    // Hidden entries and folders are listed too, so that a leftover work file or work folder fails
    // a comparison as well as a missing export does.
    QStringList files() const
    {
        return QDir(out.path()).entryList(QDir::Files | QDir::Hidden | QDir::AllDirs | QDir::NoDotAndDotDot);
    }
    // Unpacks the workbook into a folder beside it and returns the XML of its first sheet. That
    // folder then shows up in files(), and a test that reads a second workbook removes it first.
    QString sheetXml(const QString &book)
    {
        const QString unpacked = out.filePath(QStringLiteral("unpacked"));
        const ZipOutcome outcome = zipExtractAll(book, unpacked);
        EXPECT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
        return QString::fromUtf8(readFile(unpacked + QStringLiteral("/xl/worksheets/sheet1.xml")));
    }

    ScopedDebugMode debugMode;
    QTemporaryDir out;
    std::unique_ptr<TovkDatasource> ds;
    std::unique_ptr<TovkDBGrid> grid;
};

// --- Preparation ---------------------------------------------------------------------------------------------------

TEST_F(ExportDialog, TheRowChoiceFollowsTheControlAndItsSelection)
{
    // Without a control there is no current or selected row to choose, so the whole group is
    // hidden.
    const auto noControl = dialog(nullptr, 1);
    EXPECT_TRUE(child<QGroupBox>(*noControl, "panelAuswahl")->isHidden());

    struct Case {
        QList<int> selected;
        const char *proposed;
    };
    // A single selected row is merely the current one, so all rows are proposed; with three rows
    // selected the selection is proposed.
    for (const Case &c : { Case { { 1 }, "rbAuswahlAll" }, Case { { 0, 1, 2 }, "rbAuswahlSel" } }) {
        selectGridRows(c.selected);
        const auto form = dialog(grid.get(), 1);
        EXPECT_FALSE(child<QGroupBox>(*form, "panelAuswahl")->isHidden());
        EXPECT_TRUE(child<QRadioButton>(*form, c.proposed)->isChecked()) << c.selected.size();
        EXPECT_TRUE(child<QRadioButton>(*form, "rbAuswahlCur")->isEnabled());
    }

    // For a tree list the group stays, but the choices for the current row and the selection are
    // disabled and all rows remain.
    TreeSetup tree({ { 1, -1, 0, "a" }, { 2, -1, 1, "b" } }, -1);
    const auto form = dialog(&tree.tree, 1);
    EXPECT_TRUE(child<QRadioButton>(*form, "rbAuswahlAll")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(*form, "rbAuswahlCur")->isEnabled());
    EXPECT_FALSE(child<QRadioButton>(*form, "rbAuswahlSel")->isEnabled());
}

TEST_F(ExportDialog, TheFormatChangesTheExtensionAndTheControls)
{
    const auto form = dialog(grid.get(), 0, QStringLiteral("export.csv"));
    auto *file = child<QLineEdit>(*form, "edFile");
    EXPECT_EQ(file->text(), path("export.csv"));
    EXPECT_FALSE(child<QRadioButton>(*form, "rbAuswahlCur")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(*form, "chkExcelPDF")->isHidden());
    // Ticked before the format changes, so that the checks below see the switch to a spreadsheet
    // clear the box as well as disable it.
    check(*form, "chkClip");

    child<QListWidget>(*form, "lst1")->setCurrentRow(TfrmExportDs::fmtSpreadsheet);
    EXPECT_EQ(file->text(), path("export.xlsx"));
    EXPECT_FALSE(child<QCheckBox>(*form, "chkExcelPDF")->isHidden());
    EXPECT_FALSE(child<QCheckBox>(*form, "chkClip")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(*form, "chkClip")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(*form, "btnDetails")->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(*form, "rbAuswahlCur")->isEnabled());
    // The PDF box belongs to the spreadsheet format and changes the extension by itself; moving on
    // to HTML replaces .pdf with .htm and hides the box.
    check(*form, "chkExcelPDF");
    EXPECT_EQ(file->text(), path("export.pdf"));
    child<QListWidget>(*form, "lst1")->setCurrentRow(TfrmExportDs::fmtHtml);
    EXPECT_EQ(file->text(), path("export.htm"));
    EXPECT_TRUE(child<QCheckBox>(*form, "chkExcelPDF")->isHidden());

    child<QListWidget>(*form, "lst1")->setCurrentRow(TfrmExportDs::fmtText);
    // Captions first, then appending: the second tick must take back the first, since a heading
    // line would otherwise land in the middle of the file.
    check(*form, "chkCapt");
    check(*form, "chkAppend");
    EXPECT_FALSE(child<QCheckBox>(*form, "chkCapt")->isChecked());
}

TEST_F(ExportDialog, OpenZipAndMailExcludeEachOther)
{
    struct Case {
        const char *ticked;
        bool open, zip, mail; // before
        bool openAfter, zipAfter, mailAfter;
    };
    // Opening excludes both others, while mailing brings zipping with it. In the last row only
    // opening is set before; ticking mail clears it and sets zip and mail.
    const Case cases[] = {
        { "chkAutoOpen", false, true, true, true, false, false },
        { "chkAutoZip", true, false, false, false, true, false },
        { "chkAutoEMail", true, false, false, false, true, true },
    };
    for (const Case &c : cases) {
        // A new form for each row, so that the rules fired by one case do not shape the start of
        // the next.
        const auto form = dialog(grid.get(), 1);
        check(*form, "chkAutoOpen", c.open);
        check(*form, "chkAutoZip", c.zip);
        check(*form, "chkAutoEMail", c.mail);
        // The ticked box is off in the starting state of each row, so this is a real change and
        // fires the rule under test.
        check(*form, c.ticked);
        EXPECT_EQ(child<QCheckBox>(*form, "chkAutoOpen")->isChecked(), c.openAfter) << c.ticked;
        EXPECT_EQ(child<QCheckBox>(*form, "chkAutoZip")->isChecked(), c.zipAfter) << c.ticked;
        EXPECT_EQ(child<QCheckBox>(*form, "chkAutoEMail")->isChecked(), c.mailAfter) << c.ticked;
    }
}

TEST_F(ExportDialog, TheStandardIsStoredAndAStoredFormatOutOfRangeWarnsOnOk)
{
    {
        // Saving is a button of its own and needs no export: the format index goes to LastMode and
        // the separator's name, not its character, to TrennFeld.
        const auto form = dialog(nullptr, 2);
        child<TovkMatchEdit>(*form, "cmbFeld")->SetValue(QStringLiteral("Tab"));
        child<QPushButton>(*form, "btnSave")->click();
    }
    EXPECT_EQ(host->storedParam("Formulare", "Export", "LastMode"), std::optional<QString>("2"));
    EXPECT_EQ(host->storedParam("Formulare", "Export", "TrennFeld"), std::optional<QString>("Tab"));

    // Asked for format -1, the dialog reads the stored 7. No row of the format list fits, so none
    // is selected, and OK warns and leaves bResult false instead of exporting.
    host->setParam("Formulare", "Export", "LastMode", "7");
    const auto form = dialog(nullptr, -1);
    EXPECT_EQ(form->formatIndex(), -1);
    ok(*form);
    ASSERT_EQ(io.texts("IntWarn").size(), 1);
    EXPECT_TRUE(io.texts("IntWarn").first().startsWith("TfrmExportDs.btnOkClick : Modus nicht unterstuetzt"));
    EXPECT_FALSE(form->bResult);
}

TEST_F(ExportDialog, EachPickListOffersItsItemsUnderItsCaptionAndTakesTheChoice)
{
    // The pick lists have to open the real selection window here, as its captions and rows are
    // what is tested.
    RealMatchDialog selection;
    struct Case {
        const char *edit;
        QString caption;
        QStringList texts;
        QString chosen;
        QString value;
    };
    // Chosen text and resulting value can differ: the last list shows "UTF-8 ohne BOM" but stores
    // the code UTF8_ohne_BOM.
    const Case cases[] = {
        { "cmbFeld", "Feldtrenner",
            { "Semikolon", "Komma", "Punkt", "Doppelpunkt", "#", "|", "Tab", "Leerzeichen", "(kein)" }, "Tab", "Tab" },
        { "cmbSatz", "Satztrenner", { "CrLf", "Cr", "Lf" }, "Lf", "Lf" },
        { "cmbDeci", "Dezimaltrenner", { ",", "." }, ",", "," },
        { "cmbText", "Texttrenner", { "(kein)", "'", "\"" }, "'", "'" },
        { "cmbTextFormat", "Format", { "Windows (ANSI)", "UTF-8 mit BOM", "UTF-8 ohne BOM" }, "UTF-8 ohne BOM",
            "UTF8_ohne_BOM" },
    };
    const auto form = dialog(nullptr, 0);
    for (const Case &c : cases) {
        QStringList captions;
        QStringList texts;
        // Scheduled before the key press, because the dialog is modal: sendEvent() below returns
        // only once it is closed, and this code runs inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            TfrmMatchDlg *dlg = sharedMatchDialog();
            ASSERT_NE(dlg, nullptr) << c.edit;
            captions = shownCaptions(*dlg);
            TDataSet &rows = *dlg->dsMatch->DataSet();
            // Reading the texts leaves the cursor at the end, so the wanted row is located after
            // it and before OK takes the current row.
            texts = fieldTexts(rows, QStringLiteral("BEZ"));
            rows.Locate(QStringLiteral("BEZ"), c.chosen, {});
            dlg->btnOK->click();
        });
        auto *edit = child<TovkMatchEdit>(*form, c.edit);
        QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
        QApplication::sendEvent(edit, &f2);
        // The list shows one column under the edit's own caption; columns such as the code stay
        // hidden.
        EXPECT_EQ(captions, QStringList { c.caption }) << c.edit;
        EXPECT_EQ(texts, c.texts) << c.edit;
        EXPECT_EQ(edit->Value(), c.value) << c.edit;
        EXPECT_EQ(edit->text(), c.chosen) << c.edit;
    }
}

TEST_F(ExportDialog, ATextTypedIntoAPickListCountsWhenOkIsClickedAtOnce)
{
    struct Case {
        const char *edit;
        QString typed;
        QString value;
        QByteArray written;
    };
    // An unfinished text is completed to the item it begins, so "Ta" becomes Tab and the file gets
    // a tab character. A text that fits no item, such as "!", is taken as the separator itself.
    const Case cases[] = {
        { "cmbFeld", "Ta", "Tab", "\"Zeta\"\t" },
        { "cmbFeld", "!", "!", "\"Zeta\"!" },
        { "cmbTextFormat", "UTF-8 m", "UTF8_mit_BOM", "\xEF\xBB\xBF" },
    };
    for (const Case &c : cases) {
        QFile::remove(path("export.csv"));
        const auto form = dialog(nullptr, 0);
        auto *edit = child<TovkMatchEdit>(*form, c.edit);
        // No focus change and no Return follow, so OK itself has to resolve the text before it
        // writes the file.
        typeInto(edit, c.typed);
        ok(*form);
        ASSERT_TRUE(form->bResult) << c.edit;
        EXPECT_EQ(edit->Value(), c.value) << c.edit;
        const QByteArray written = readFile(path("export.csv"));
        EXPECT_TRUE(written.contains(c.written)) << c.edit << written.constData();
    }
}

TEST_F(ExportDialog, WithoutDataSourceOrDataSetNothingOpens)
{
    int format = -1;
    QString chosen;
    bool open = false;
    // A missing source and a source without a data set are told apart by their messages, and both
    // return before a dialog opens.
    EXPECT_FALSE(ShowExportDialog(nullptr, nullptr, nullptr, format, {}, {}, chosen, open));
    TovkDatasource empty;
    EXPECT_FALSE(ShowExportDialog(nullptr, nullptr, &empty, format, {}, {}, chosen, open));
    EXPECT_EQ(io.texts("Error"), QStringList({ "Datasource ungültig", "Dataset ungültig" }));
}

TEST_F(ExportDialog, TheGridsAndTreeListsExportCommandsOpenTheDialog)
{
    InstallExportDialog();
    QString seen;
    // The dialog is modal, so what is to happen in it is set up before the command; it records
    // what it sees and closes without exporting.
    onNextDialog([&seen](QDialog *shown) {
        seen = shown->windowTitle() + u'|'
            + QString::number(shown->findChild<QListWidget *>(QStringLiteral("lst1"))->currentRow());
        shown->reject();
    });
    RunGridExportDialog(*grid);
    // The grid's command opens the dialog with the spreadsheet format, row 1 of the list.
    EXPECT_EQ(seen, "Export|1");

    TreeSetup tree({ { 1, -1, 0, "a" } }, -1);
    tree.tree.Loaded();
    seen.clear();
    onNextDialog([&seen](QDialog *shown) {
        seen = shown->windowTitle();
        shown->reject();
    });
    tree.tree.treeAction(QStringLiteral("Export"))->trigger();
    EXPECT_EQ(seen, "Export");
    // The hooks outlive the test, so they are cleared to leave the commands as the other tests
    // expect them.
    SetGridExportDialogHook(nullptr);
    SetTreeExportDialogHook(nullptr);
}

// --- Export runs ---------------------------------------------------------------------------------------------------

TEST_F(ExportDialog, TheClipboardGetsTheRowsWithoutFileOrMessage)
{
    const auto form = dialog(nullptr, 0);
    check(*form, "chkClip");
    // Emptied first, so that a "Zeta" left by another test cannot pass for this export's result.
    QGuiApplication::clipboard()->clear();
    ok(*form);
    EXPECT_TRUE(form->bResult);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("Zeta")));
    EXPECT_TRUE(files().isEmpty()) << files().join(u' ').toStdString();
    EXPECT_TRUE(io.texts("Info").isEmpty());
}

// Rows that cannot all be read leave the clipboard as it was and the dialog open, delimited and fixed alike.
TEST_F(ExportDialog, AClipboardExportFailingMidwayLeavesTheClipboardAndTheDialog)
{
    // Raises when the cursor reaches the second record, so the first row has already been read
    // when the export breaks off.
    ds->DataSet()->AfterScroll = [](TDataSet *rows) {
        if (rows->RecNo() == 2)
            throw Exception(QStringLiteral("Lesefehler"));
    };
    for (const bool fixed : { false, true }) {
        const auto form = dialog(nullptr, 0);
        check(*form, "chkClip");
        check(*form, "cb_FixLen", fixed);
        // The fixed-width export asks a question for other encodings; with ANSI chosen the two
        // runs differ in nothing but the width.
        child<TovkMatchEdit>(*form, "cmbTextFormat")->SetValue(QStringLiteral("ANSI_STRICT"));
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
        ok(*form);
        EXPECT_FALSE(form->bResult) << fixed;
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("vorher")) << fixed;
    }
    EXPECT_EQ(io.texts("Info"), QStringList());
    // The failure may arrive as an error or as an exception message, so the two are added: two
    // runs, two reports.
    EXPECT_EQ(io.texts("Error").size() + io.texts("Exception").size(), 2) << io.texts("Error").join(u'|').toStdString();
}

TEST_F(ExportDialog, AppendingKeepsTheOldContentAndAsksNothing)
{
    writeFile(path("export.csv"), "ALT\r\n");
    const auto form = dialog(nullptr, 0);
    check(*form, "chkAppend");
    ok(*form);
    EXPECT_TRUE(form->bResult);
    const QByteArray written = readFile(path("export.csv"));
    EXPECT_TRUE(written.startsWith("ALT\r\n")) << written.constData();
    EXPECT_TRUE(written.contains("Zeta")) << written.constData();
    EXPECT_TRUE(io.questions().isEmpty());
    // The message names the target itself, and the folder holds nothing else, so nothing of the
    // work done before is left behind.
    EXPECT_EQ(io.texts("Info"), QStringList({ "Die Datei " + path("export.csv") + " wurde erstellt." }));
    EXPECT_EQ(files(), QStringList({ "export.csv" }));
}

TEST_F(ExportDialog, AnOverwriteAnsweredNoKeepsTheFileAndTheDialog)
{
    writeFile(path("export.csv"), "ALT\r\n");
    const auto form = dialog(nullptr, 0);
    // Answers are queued before the click, as the question is asked while OK is being handled.
    io.answer(ovkIO_AnswerNo);
    ok(*form);
    EXPECT_FALSE(form->bResult);
    ASSERT_EQ(io.questions().size(), 1);
    EXPECT_EQ(
        io.questions().first().text, path("export.csv") + " ist bereits vorhanden.\r\nVorhandene Datei ersetzen?");
    // Answering No is not an error: the old bytes stay and the dialog remains open for another
    // name.
    EXPECT_EQ(readFile(path("export.csv")), "ALT\r\n");
}

TEST_F(ExportDialog, AWriterFailingMidwayKeepsTheOldFileAndTheDialog)
{
    writeFile(path("export.csv"), "ALT\r\n");
    // The same break at the second record as for the clipboard: one row has been read by then,
    // which is what makes a half-written target possible.
    ds->DataSet()->AfterScroll = [](TDataSet *rows) {
        if (rows->RecNo() == 2)
            throw Exception(QStringLiteral("Lesefehler"));
    };
    // The fixed-width export shows its errors itself and carries on: the dialog still must not take its file.
    for (const bool fixed : { false, true }) {
        for (const bool append : { false, true }) {
            const auto form = dialog(nullptr, 0);
            check(*form, "cb_FixLen", fixed);
            child<TovkMatchEdit>(*form, "cmbTextFormat")->SetValue(QStringLiteral("ANSI_STRICT"));
            check(*form, "chkAppend", append);
            // Appending asks no question, so an answer queued for it would remain and answer a
            // later one.
            if (!append)
                io.answer(ovkIO_AnswerOkYes);
            ok(*form);
            EXPECT_FALSE(form->bResult) << fixed << append;
            EXPECT_EQ(readFile(path("export.csv")), "ALT\r\n") << fixed << append;
            // Beside the unchanged content, the folder must show no leftover of the aborted work
            // file.
            EXPECT_EQ(files(), QStringList({ "export.csv" })) << fixed << append;
        }
    }
    EXPECT_EQ(io.texts("Info"), QStringList());
    const QStringList errors = io.texts("Error");
    // Two widths times append or replace make four runs, each with a single report. The
    // fixed-width export must not add one of its own.
    ASSERT_EQ(errors.size(), 4) << errors.join(u'|').toStdString();
    for (const QString &error : errors)
        EXPECT_EQ(error, "Die Datei '" + path("export.csv") + "' kann nicht geschrieben werden: Lesefehler");
}

// The file is written in a work folder first: the protocol still lies beside the target when no protocol folder is
// set, and names the target as its destination.
TEST_F(ExportDialog, TheProtocolIsNamedAfterTheTarget)
{
    QTemporaryDir protocols;
    // The run with a protocol folder comes first and leaves nothing in the target folder, so the
    // count of one holds for the second run, where the protocol goes beside the file.
    for (const bool ownFolder : { true, false }) {
        const QString folder = ownFolder ? protocols.path() : out.path();
        // An existing target would raise the overwrite question, for which no answer is queued.
        QFile::remove(path("export.csv"));
        setGlo("GloProtPath", ownFolder ? protocols.path() : QString());
        const auto form = dialog(nullptr, 0);
        check(*form, "chkProtokoll");
        ok(*form);
        ASSERT_TRUE(form->bResult) << ownFolder;
        const QStringList written = QDir(folder).entryList({ QStringLiteral("export Protokoll *") }, QDir::Files);
        ASSERT_EQ(written.size(), 1) << ownFolder;
        const QString text = QString::fromLatin1(readFile(QDir(folder).filePath(written.first())));
        EXPECT_TRUE(text.contains(QStringLiteral(": ") + path("export.csv"))) << ownFolder << text.toStdString();
    }
}

TEST_F(ExportDialog, AnUnreplaceableTargetIsFoundBeforeWriting)
{
    // A folder bearing the target's name cannot be replaced by a file, which forces the failure
    // without relying on file permissions.
    QDir(out.path()).mkdir(QStringLiteral("export.csv"));
    const auto form = dialog(nullptr, 0);
    ok(*form);
    EXPECT_FALSE(form->bResult);
    EXPECT_EQ(io.texts("Error"),
        QStringList({ "Die Datei " + path("export.csv")
            + " kann nicht überschrieben werden. Schließen Sie bitte die Datei in anderen Anwendungen oder wählen "
              "Sie einen anderen Dateinamen aus." }));
}

// A text export into a folder that is not there yet makes it, as the other formats do, instead of calling the file
// one open elsewhere.
TEST_F(ExportDialog, ATextExportMakesTheFoldersOfItsTarget)
{
    const auto form = dialog(nullptr, 0, QStringLiteral("neu/unter/export.csv"));
    ok(*form);
    EXPECT_TRUE(form->bResult);
    EXPECT_EQ(io.texts("Error"), QStringList());
    EXPECT_TRUE(readFile(path("neu/unter/export.csv")).contains("Zeta"));
    // The file stands alone in its new folder, so nothing temporary was left there either.
    EXPECT_EQ(QDir(path("neu/unter")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({ "export.csv" }));
}

TEST_F(ExportDialog, AnExportWritesItsRunLogRow)
{
    const auto form = dialog(grid.get(), 2);
    ok(*form);
    ASSERT_TRUE(form->bResult);
    // The row holds the code, the text, level 1, the target file, the 3 exported rows, and the
    // table name and object code that SetUp gave the source.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT concat_ws('|', code, bez, mlevel, info_1, count_1, ref_table, ref_obj)"
                                        " FROM vis_d91")),
        "EXEC_GRIDEXPORT|Liste exportiert|1|" + path("export.htm") + "|3|T_EXP|OBJ_EXP");
    EXPECT_EQ(host->storedParam("Formulare", "Export", "LastFile"), std::optional<QString>(path("export.htm")));
}

// A statement longer than its run-log column is cut after whole characters: an emoji at the cut stays whole or goes,
// a CR LF at the cut goes as a whole, instead of half of either being stored.
TEST_F(ExportDialog, ALongStatementIsCutAfterWholeCharactersInItsRunLogRow)
{
    // The head has 14 characters and is padded with 1985 x to 1999, so the text at the cut begins
    // exactly at character 2000, the last one that fits.
    const QString head = QStringLiteral("select 1 id, '");
    const struct {
        QString atCut;
        int kept; // characters of the padded head that stay
    } cases[] = { { QString::fromUtf8("\xF0\x9F\x98\x80"), 2000 }, { QStringLiteral("\r\n"), 1999 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kept);
        const QString statement = head + QString(1999 - head.size(), u'x') + c.atCut + QStringLiteral("' name");
        ds = newThrowAwayDataSource(conn.get());
        ASSERT_EQ(data_request(conn.get(), ds.get(), statement, QString(), QString(), true), 0);
        // Makes sure the source kept the statement unchanged, as the lengths worked out here rest
        // on it.
        ASSERT_EQ(ds->LastSQL(), statement);
        grid->setDataSource(ds.get());
        db->exec(QStringLiteral("TRUNCATE vis_d91"));
        // The file name differs in each case, so the second export meets no existing file and asks
        // nothing.
        const auto form = dialog(grid.get(), 2, QStringLiteral("export%1.htm").arg(c.kept));
        ok(*form);
        ASSERT_TRUE(form->bResult);
        // The database counts characters, QString counts UTF-16 units. The emoji is one character
        // but two units, so 2000 characters are the first 2001 units. With CR LF the CR alone
        // would fit, so the pair is dropped and 1999 remain.
        const QString expected = c.kept == 2000 ? statement.left(2001) : statement.left(1999);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT info_2 FROM vis_d91")), expected);
    }
}

// A vertical tab cannot go into XML 1.0: it arrives as a blank, and the run-log row counts it.
TEST_F(ExportDialog, AnXmlExportCountsTheControlCharactersItWroteAsBlanksInItsRunLogRow)
{
    ds = newThrowAwayDataSource(conn.get());
    // The single row carries two forbidden characters, a vertical tab between the words and chr(1)
    // at the end, which makes the expected count 2.
    ASSERT_EQ(data_request(conn.get(), ds.get(),
                  QStringLiteral("select 1 id, 'Zeile eins' || chr(11) || 'Zeile zwei' || chr(1) name"), QString(),
                  QString(), true),
        0);
    grid->setDataSource(ds.get());
    for (const int format : { 3, 2 }) {
        db->exec(QStringLiteral("TRUNCATE vis_d91"));
        const auto form = dialog(grid.get(), format);
        ok(*form);
        ASSERT_TRUE(form->bResult) << format;
        // concat_ws leaves out NULL: the HTML export has no info_3 and a count of 0, so the result
        // is "0" without a bar.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT concat_ws('|', info_3, count_3) FROM vis_d91")),
            format == 3 ? "Steuerzeichen durch Leerzeichen ersetzt|2" : "0")
            << format;
    }
    // Both blanks are searched for, the one between the words and the one at the end of the value.
    EXPECT_TRUE(readFile(path("export.xml")).contains("Zeile eins Zeile zwei "));
}

TEST_F(ExportDialog, FixedWidthAsksForAnsi)
{
    const auto form = dialog(nullptr, 0);
    check(*form, "cb_FixLen");
    child<TovkMatchEdit>(*form, "cmbTextFormat")->SetValue(QStringLiteral("UTF8_mit_BOM"));
    // Refusing the change of encoding ends the attempt without a file and leaves the form usable,
    // so the same form is clicked again below with the other answer.
    io.answer(ovkIO_AnswerNo);
    ok(*form);
    EXPECT_FALSE(form->bResult);
    ASSERT_EQ(io.questions().size(), 1);
    EXPECT_EQ(io.questions().first().text,
        "Der Export mit fester Feldlänge unterstützt nur das ANSI-Format.\r\nSoll die Ausgabe im ANSI-Format "
        "erfolgen?");
    EXPECT_FALSE(QFile::exists(path("export.csv")));
    io.answer(ovkIO_AnswerOkYes);
    ok(*form);
    EXPECT_TRUE(form->bResult);
    // The chosen UTF-8 is overruled by the answer: in Windows-1252 the umlaut is the single byte
    // FC, the sharp s DF and the euro sign 80.
    EXPECT_TRUE(readFile(path("export.csv")).contains("M\xFC\xDFig \x80"));
}

// The pick lists give names; the file gets the separators they stand for, "(kein)" none, delimited and fixed alike.
TEST_F(ExportDialog, TheSeparatorsNamedInThePickListsAreWrittenAsWhatTheyStandFor)
{
    struct Case {
        bool fixed;
        const char *field;
        const char *record;
        QByteArray firstRow;
    };
    // The text separator is set in each case but written only by the delimited export. With
    // "(kein)" as field separator the quotes alone divide 1, the name and 1234,5. The fixed export
    // pads the number with blanks on the left instead.
    const Case cases[] = {
        { false, "(kein)", "Lf", "1\"M\xFC\xDFig \x80\"1234,5" },
        { false, "Semikolon", "CrLf", "1;\"M\xFC\xDFig \x80\";1234,5" },
        { true, "(kein)", "Lf", "           1M\xFC\xDFig \x80" },
        { true, "Semikolon", "CrLf", "           1;M\xFC\xDFig \x80" },
        // The fixed export takes the separator out of the values.
        { true, "Leerzeichen", "Cr", "           1 M\xFC\xDFig\x80" },
    };
    for (const Case &c : cases) {
        QFile::remove(path("export.csv"));
        const auto form = dialog(nullptr, 0);
        check(*form, "cb_FixLen", c.fixed);
        // Without a caption line the file starts with the first row, so startsWith() can compare
        // it, and the line ends number exactly three.
        check(*form, "chkCapt", false);
        child<TovkMatchEdit>(*form, "cmbFeld")->SetValue(QString::fromLatin1(c.field));
        child<TovkMatchEdit>(*form, "cmbSatz")->SetValue(QString::fromLatin1(c.record));
        child<TovkMatchEdit>(*form, "cmbText")->SetValue(QStringLiteral("\""));
        child<TovkMatchEdit>(*form, "cmbTextFormat")->SetValue(QStringLiteral("ANSI_STRICT"));
        ok(*form);
        ASSERT_TRUE(form->bResult) << c.field;
        const QByteArray written = readFile(path("export.csv"));
        // The same lookup turns the name into its characters, for example "CrLf" into the two
        // bytes to count.
        const QByteArray lineEnd = SeparatorByName(QString::fromLatin1(c.record)).toLatin1();
        EXPECT_TRUE(written.startsWith(c.firstRow)) << c.fixed << c.field << " " << written.toHex().constData();
        EXPECT_EQ(written.count(lineEnd), 3) << c.fixed << c.field << " " << written.toHex().constData();
        // A name found in the file would mean that the text of the pick list was written instead
        // of its character.
        for (const char *name : { "(kein)", "Semikolon", "Leerzeichen", "CrLf", "Lf" })
            EXPECT_FALSE(written.contains(name)) << c.fixed << c.field << " " << name;
    }
}

// A grid's text export, to the file and to the clipboard, has the columns the grid shows under the captions it shows:
// a column the clerk hid stays out, as in the grid's other formats.
TEST_F(ExportDialog, AGridsTextExportHasTheShownColumnsUnderTheirCaptions)
{
    // The column is hidden and the caption changed on the grid only; the data set still has all
    // four fields under their own names, so an export that went by the data set would show.
    grid->view()->setColumnHidden(grid->FindColumnByFieldName(QStringLiteral("BETRAG"), true), true);
    grid->view()->model()->setHeaderData(
        grid->FindColumnByFieldName(QStringLiteral("NAME"), true), Qt::Horizontal, QStringLiteral("Bezeichnung"));
    for (const bool toClipboard : { false, true }) {
        QFile::remove(path("export.csv"));
        const auto form = dialog(grid.get(), 0);
        check(*form, "chkCapt");
        check(*form, "chkClip", toClipboard);
        // Without a byte order mark the file's text can be compared in the same way as the
        // clipboard's.
        child<TovkMatchEdit>(*form, "cmbTextFormat")->SetValue(QStringLiteral("UTF8_ohne_BOM"));
        ok(*form);
        ASSERT_TRUE(form->bResult) << toClipboard;
        const QString written
            = toClipboard ? QGuiApplication::clipboard()->text() : QString::fromUtf8(readFile(path("export.csv")));
        const QStringList lines = written.split(QStringLiteral("\r\n"));
        ASSERT_GE(lines.size(), 2) << written.toStdString();
        // section() from 1 drops the first caption and keeps the rest: the changed caption, then
        // DATUM directly after it, as BETRAG is hidden.
        EXPECT_EQ(lines[0].section(u';', 1), QStringLiteral("Bezeichnung;DATUM")) << toClipboard;
        EXPECT_EQ(lines[1], QStringLiteral("1;\"Müßig €\";01.03.2026")) << toClipboard;
        // The grid keeps its columns.
        const int betrag = grid->FindColumnByFieldName(QStringLiteral("BETRAG"), false);
        ASSERT_GE(betrag, 0);
        // Guards against an export that shows or hides columns to do its work and does not put
        // them back.
        EXPECT_TRUE(grid->view()->isColumnHidden(betrag));
        EXPECT_FALSE(grid->view()->isColumnHidden(grid->FindColumnByFieldName(QStringLiteral("DATUM"), false)));
    }
}

TEST_F(ExportDialog, TheEncodingsWriteTheirBytes)
{
    struct Case {
        const char *code;
        QByteArray start;
        QByteArray name1, name2;
    };
    // Omega has no place in the ANSI format and becomes a question mark, while both UTF-8 forms
    // keep it as CE A9. They differ in the three bytes of the mark before the first caption.
    const Case cases[] = {
        { "ANSI_STRICT", "ID", "M\xFC\xDFig \x80", "?mega" },
        { "UTF8_mit_BOM", "\xEF\xBB\xBFID", "M\xC3\xBC\xC3\x9Fig \xE2\x82\xAC", "\xCE\xA9mega" },
        { "UTF8_ohne_BOM", "ID", "M\xC3\xBC\xC3\x9Fig \xE2\x82\xAC", "\xCE\xA9mega" },
    };
    for (const Case &c : cases) {
        QFile::remove(path("export.csv"));
        const auto form = dialog(nullptr, 0);
        child<TovkMatchEdit>(*form, "cmbTextFormat")->SetValue(QString::fromLatin1(c.code));
        ok(*form);
        ASSERT_TRUE(form->bResult) << c.code;
        const QByteArray written = readFile(path("export.csv"));
        EXPECT_TRUE(written.startsWith(c.start)) << c.code << written.toHex().constData();
        EXPECT_TRUE(written.contains(c.name1)) << c.code;
        EXPECT_TRUE(written.contains(c.name2)) << c.code;
    }
}

TEST_F(ExportDialog, AfterTheExportTheFileIsOpenedOrZipped)
{
    struct Case {
        const char *ticked;
        QStringList files;
        bool told;
        bool opened;
    };
    const Case cases[] = {
        { "chkAutoOpen", { "export.csv" }, false, true },
        { "chkAutoZip", { "export_csv.zip" }, true, false },
    };
    QTemporaryDir programs;
    const QString record = programs.filePath(QStringLiteral("open.rec"));
    // A program that records its arguments takes the place of xdg-open, so no application starts
    // and the test can see which file was handed over.
    setShellPrograms(writeRecordingProgram(programs.path(), QStringLiteral("xdg-open"), record), QStringLiteral("lp"));
    for (const Case &c : cases) {
        // The folder is emptied and made again, as the first case leaves its file, which would
        // bring the overwrite question and spoil the file list of the second.
        QDir(out.path()).removeRecursively();
        QDir().mkpath(out.path());
        io.clear();
        const auto form = dialog(nullptr, 0);
        check(*form, c.ticked);
        ok(*form);
        ASSERT_TRUE(form->bResult) << c.ticked;
        // Zipping replaces the file: the archive is named after it with the dot turned into an
        // underscore, and the plain file is gone.
        EXPECT_EQ(files(), c.files) << c.ticked;
        // Opening the file takes the place of the message that it was created; a zipped export
        // still tells the user.
        EXPECT_EQ(!io.texts("Info").isEmpty(), c.told) << c.ticked;
        if (c.opened) {
            // The program runs as a process of its own, so its record may appear after OK has
            // returned and has to be waited for.
            EXPECT_EQ(awaitRecordOf(record), QStringList({ path("export.csv") }));
        }
    }
    // The setting is global, so the usual commands are put back for the tests that follow.
    setShellPrograms(QStringLiteral("xdg-open"), QStringLiteral("lp"));
}

// --- Spreadsheets read back ----------------------------------------------------------------------------------------

TEST_F(ExportDialog, TheSpreadsheetHasTypedCellsWithFormatsAndTextsWithout)
{
    {
        const auto form = dialog(grid.get(), 1);
        check(*form, "chkExcelNativeFormat", true);
        ok(*form);
        ASSERT_TRUE(form->bResult);
    }
    QString sheet = sheetXml(path("export.xlsx"));
    // Row 2 is the first one below the captions. 46082 is the spreadsheet's day number for 1 March
    // 2026, and the style attribute is what makes it read as a date; the amount next to it needs
    // none.
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"[A-Z]2\" s=\"\\d+\"><v>46082</v></c>"))))
        << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"[A-Z]2\"><v>1234.5</v></c>"))));

    // Both the workbook and its unpacked sheet go, so no overwrite question comes up and the
    // second check cannot read the first run's XML.
    QFile::remove(path("export.xlsx"));
    QDir(out.filePath(QStringLiteral("unpacked"))).removeRecursively();
    {
        const auto form = dialog(grid.get(), 1);
        check(*form, "chkExcelNativeFormat", false);
        ok(*form);
        ASSERT_TRUE(form->bResult);
    }
    sheet = sheetXml(path("export.xlsx"));
    EXPECT_FALSE(sheet.contains(QStringLiteral("<v>46082</v>"))) << sheet.toStdString();
    EXPECT_FALSE(sheet.contains(QStringLiteral("<v>1234.5</v>")));
    // The pattern allows no type attribute, so it matches plain numeric cells only; with the box
    // off, the row must have none, not even for the id.
    EXPECT_FALSE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"[A-Z]2\"( s=\"\\d+\")?><v>"))));
}

TEST_F(ExportDialog, ThePdfShowsTheRowsAndLeavesASpreadsheetOfTheSameNameAlone)
{
    // Stands for a user's workbook of the same name. The PDF export must neither overwrite it nor
    // delete it while tidying up.
    writeFile(path("export.xlsx"), "ALT");
    const auto form = dialog(grid.get(), 1);
    check(*form, "chkExcelPDF");
    ok(*form);
    ASSERT_TRUE(form->bResult);
    EXPECT_TRUE(pdfPageText(path("export.pdf"), 1).contains(QStringLiteral("Zeta")));
    EXPECT_EQ(readFile(path("export.xlsx")), "ALT");
    EXPECT_EQ(files(), QStringList({ "export.pdf", "export.xlsx" }));
}

TEST_F(ExportDialog, APortraitPdfOfAWideGridHasAllColumnsOnItsFirstPage)
{
    QStringList columns;
    // The numbers are padded to two digits, so the names run from 01 to 24 and no name is
    // contained in another.
    for (int i = 1; i <= 24; ++i)
        columns.append(QStringLiteral("name as breite_spalte_%1").arg(i, 2, 10, QLatin1Char('0')));
    // The request goes to the source the grid already shows, so its columns are replaced by the 25
    // new ones.
    ASSERT_EQ(data_request(conn.get(), ds.get(),
                  QStringLiteral("select id, ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from t_exp"),
                  QString(), QString(), true),
        0);
    for (const bool portrait : { true, false }) {
        const auto form = dialog(grid.get(), 1);
        check(*form, "chkExcelPDF");
        check(*form, "chkHochformat", portrait);
        ok(*form);
        ASSERT_TRUE(form->bResult);
        const PdfPages pages = pdfPages(path("export.pdf"));
        EXPECT_EQ(pages.width < pages.height, portrait) << pages.width << " x " << pages.height;
        const QString first = pdfPageText(path("export.pdf"), 1).toUpper();
        // The last column on page one means that the width was fitted to the page in both
        // orientations, not continued on further pages.
        EXPECT_TRUE(first.contains(QStringLiteral("BREITE_SPALTE_24"))) << first.toStdString();
        EXPECT_TRUE(first.contains(QStringLiteral("ZETA")));
        QFile::remove(path("export.pdf"));
    }
}

TEST_F(ExportDialog, AGridsSpreadsheetOrPdfGetsItsExtensionWhateverTheNameTyped)
{
    const struct {
        const char *typed;
        bool pdf;
        const char *written;
    } cases[] = { { "bericht", false, "bericht.xlsx" }, { "bericht.csv", false, "bericht.xlsx" },
        { "bericht.csv", true, "bericht.pdf" } };
    for (const auto &c : cases) {
        const auto form = dialog(grid.get(), 1);
        check(*form, "chkExcelPDF", c.pdf);
        // Set after the PDF box, because ticking that box rewrites the extension; this way the
        // name reaches OK just as it was typed.
        child<QLineEdit>(*form, "edFile")->setText(path(c.typed));
        ok(*form);
        ASSERT_TRUE(form->bResult) << c.typed;
        EXPECT_EQ(files(), QStringList { QString::fromLatin1(c.written) }) << c.typed;
        // The field follows the correction, so the dialog afterwards names the file that really
        // exists.
        EXPECT_EQ(form->fileText(), path(c.written));
        QFile::remove(path(c.written));
    }
}

TEST_F(ExportDialog, ATreeListsSpreadsheetIsXlsx)
{
    // The second node has the first as its parent, so the export meets a nested row as well as a
    // root.
    TreeSetup tree({ { 1, -1, 0, "Wurzel" }, { 2, 1, 0, "Blatt" } }, -1);
    // Built by hand, since dialog() would pass the fixture's data source and not the tree's own.
    auto form = std::make_unique<TfrmExportDs>(nullptr, &tree.source, &tree.tree);
    form->Prepare(1, QStringLiteral("baum.xls"), out.path(), false);
    // For a tree list the PDF box has no effect: the result is still a workbook, and the old
    // extension .xls in the given name becomes .xlsx.
    check(*form, "chkExcelPDF");
    ok(*form);
    ASSERT_TRUE(form->bResult);
    EXPECT_TRUE(sheetXml(path("baum.xlsx")).contains(QStringLiteral("<c r=\"")));
}

} // namespace
