// The help of a standard form offscreen with scripted answers: the manuals and the reference manual, help entries
// opened only when they are documents (a recording program stands in for the desktop's opener), the establishment
// forms, the hint that switches the grid ID off and the select of a catalogue.
#include "lib/forms/ovkStdForm.h"

#include "lib/controls/PopupMenus.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/LineBreak.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "platform/win/winShell.h"
#include "tests/lib/data/ExpLibTestSupport.h"
#include "tests/support/QtPrinters.h"

#include <QAction>
#include <QMenu>

namespace {

// The main table name is a plain field here, so a test can set it per case without opening a data
// set; it stays empty unless assigned, and the establishment test relies on that.
class TfrmHelp : public TfrmovkStdForm {
public:
    using TfrmovkStdForm::TfrmovkStdForm;
    QString getMainTablename() override { return mainTable; }
    QString mainTable;
};

class StdFormHelp : public ExpLibTest {
protected:
    // The help path ends in a slash because the expected notices put the file name straight behind
    // it. Both PDFs exist from the start, so a case that wants a missing manual has to name
    // another file, fehlt.pdf. The recorder must be in place before any help method runs,
    // otherwise the desktop's real opener would start.
    void SetUp() override
    {
        setShellPrograms(recordingProgram(QStringLiteral("opener"), opened), QStringLiteral("lp"));
        host->setGloParam(QStringLiteral("GloHelpPath"), dir.path() + u'/');
        host->setGloParam(QStringLiteral("GloHelpManFile"), QStringLiteral("referenz.pdf"));
        writeFile(path(QStringLiteral("referenz.pdf")), "%PDF");
        writeFile(path(QStringLiteral("eigenes.pdf")), "%PDF");
    }
    // The programs are set through a free function and outlive the fixture, so they are put back
    // for the tests that follow.
    void TearDown() override { setShellPrograms(QStringLiteral("xdg-open"), QStringLiteral("lp")); }
    // What the opener was given: awaited when a file is expected; a refusal never starts it.
    QStringList openedFiles(bool expected) const
    {
        // An unexpected record comes back as its own path, which makes the comparison with an
        // empty list fail visibly. The existence check does not wait, so a refusal costs no
        // timeout.
        return expected ? awaitRecord(opened)
                        : QStringList(QFileInfo::exists(opened) ? QStringList { opened } : QStringList());
    }

    // Initialised from the base fixture's path(), which works because base classes are constructed
    // before members. SetUp hands the same path to the recording program.
    const QString opened = path(QStringLiteral("opened.rec"));
    TfrmHelp form;
};

// Every notice in the manual test ends with this question. The comparison covers the whole text,
// so notice and question arrive in one dialog.
const QString ReferenceQuestion = QStringLiteral("Wollen Sie das \"Referenzhandbuch für TAVEK\" öffnen?");

} // namespace

TEST_F(StdFormHelp, aMissingManualAsksForTheReferenceManual)
{
    // An answer of -1 means that no question is expected and none is scripted. A null notice
    // likewise stands for no question, and a null opens for no file started. %1 is replaced by the
    // help folder with its slash.
    const struct {
        bool useManual;
        const char *helpFile;
        const char *useFile;
        qint32 answer;
        const char *notice;
        const char *opens;
    } cases[] = {
        { false, "", "", ovkIO_AnswerOkYes, "Dem Objekt ist kein eigenes Handbuch zugeordnet. ", "referenz.pdf" },
        { false, "", "", ovkIO_AnswerNo, "Dem Objekt ist kein eigenes Handbuch zugeordnet. ", nullptr },
        { false, "fehlt.pdf", "", ovkIO_AnswerOkYes, "Das Handbuch %1fehlt.pdf für das Objekt wurde nicht gefunden.",
            "referenz.pdf" },
        { true, "", "fehlt.pdf", ovkIO_AnswerNo,
            "Das Handbuch %1fehlt.pdf für die Bedienungshinweise wurde nicht gefunden.", nullptr },
        { false, "eigenes.pdf", "", -1, nullptr, "eigenes.pdf" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf8(c.notice ? c.notice : c.opens).toStdString());
        // The record of the previous case would otherwise satisfy the wait of this one, or make a
        // refusal look like an opened file.
        QFile::remove(opened);
        io.clear();
        host->setGloParam(QStringLiteral("GloHelpfile"), QString::fromUtf8(c.helpFile));
        host->setGloParam(QStringLiteral("GloHelpUsefile"), QString::fromUtf8(c.useFile));
        if (c.answer >= 0)
            io.answer(c.answer);
        form.doManual(c.useManual);
        if (c.notice) {
            QString notice = QString::fromUtf8(c.notice).replace(QStringLiteral("%1"), dir.path() + u'/');
            // A notice that ends in a full stop is followed by an empty line before the question.
            // The one without a manual ends in a full stop and a blank, so it fails this check and
            // the question follows on the same line.
            if (notice.endsWith(u'.'))
                notice += CRLF + CRLF;
            ASSERT_EQ(io.questions().size(), 1);
            EXPECT_EQ(io.questions().first().text, notice + ReferenceQuestion);
        } else {
            EXPECT_TRUE(io.questions().isEmpty());
        }
        const QStringList expected = c.opens ? QStringList { path(QString::fromUtf8(c.opens)) } : QStringList();
        // The pointer doubles as the flag: null converts to false, so the record is checked at
        // once instead of awaited.
        EXPECT_EQ(openedFiles(c.opens), expected);
    }
}

TEST_F(StdFormHelp, helpEntriesOpenOnlyDocuments)
{
    writeFile(path(QStringLiteral("anleitung.html")), "<html/>");
    writeFile(path(QStringLiteral("setup.sh")), "#!/bin/sh\n");
    writeFile(path(QStringLiteral("tarnung.pdf")), "#!/bin/sh\n");
    // The name ends like a document, but the file is executable and starts like a script. The
    // click on it must be refused all the same, so the ending alone may not decide.
    QFile::setPermissions(path(QStringLiteral("tarnung.pdf")), QFile::ReadOwner | QFile::ExeOwner);
    // The tag of a menu item is the index into this list: 0 is the HTML page, 1 the script, 2 the
    // disguised script and 3 a file that does not exist.
    form.ssHelpLinks = QStringList { path(QStringLiteral("anleitung.html")), path(QStringLiteral("setup.sh")),
        path(QStringLiteral("tarnung.pdf")), path(QStringLiteral("fehlt.pdf")) };
    // Tags -1 and 9 lie outside the four entries and must be ignored without a crash. The one
    // click that opens something comes last.
    const struct {
        int tag;
        bool opens;
    } cases[] = { { 1, false }, { 2, false }, { 3, false }, { -1, false }, { 9, false }, { 0, true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tag);
        QFile::remove(opened);
        QMenu menu;
        addMenu(&form, &menu, QStringLiteral("Hilfe"), -1, c.tag, -1, {});
        form.helpClick(menu.actions().first());
        // The entry is looked up only when something should open, because at() must not be called
        // with -1 or 9.
        EXPECT_EQ(openedFiles(c.opens), c.opens ? QStringList { form.ssHelpLinks.at(c.tag) } : QStringList());
    }
    // The messages add up over the whole loop, as io is not cleared in between. Five clicks are
    // refused but three errors are expected, so two of the refusals are silent.
    EXPECT_EQ(io.texts(QStringLiteral("Error")).size(), 3);
}

TEST_F(StdFormHelp, theFaqComesFromTheHelpFolderByTheFormParameter)
{
    writeFile(path(QStringLiteral("FAQs.pdf")), "%PDF");
    // The name passed in has no effect: the file opened is FAQs.pdf below GloHelpPath, and no file
    // called ignoriert.pdf is ever written.
    form.doFAQ(QStringLiteral("ignoriert.pdf"));
    EXPECT_EQ(openedFiles(true), QStringList { path(QStringLiteral("FAQs.pdf")) });
}

TEST(StdFormNames, establishmentForms)
{
    // The name frmD0101, with or without a suffix, is enough by itself. For frmD01xx the main
    // table decides, compared without regard to case or surrounding blanks, so " VIS_D0101 "
    // counts. frmD0102 stays false even with the matching table.
    const struct {
        const char *name;
        const char *mainTable;
        bool establishment;
    } cases[] = {
        { "frmD0101", "", true },
        { "frmD0101_BEH", "", true },
        { "frmD0101_INT", "", true },
        { "frmD01xx", " VIS_D0101 ", true },
        { "frmD01xx", "vis_d0102", false },
        { "frmD0102", "vis_d0101", false },
    };
    for (const auto &c : cases) {
        TfrmHelp form;
        form.setObjectName(QString::fromUtf8(c.name));
        form.mainTable = QString::fromUtf8(c.mainTable);
        EXPECT_EQ(form.isD0101(true), c.establishment) << c.name << " " << c.mainTable;
    }
}

TEST(StdFormNames, theGridIdHint)
{
    // The hint counts inside a block comment, in either case, with or without the # and with
    // blanks around it. In a line comment it has no effect, and the shorter NO_GRID is not taken
    // for it.
    const struct {
        const char *sql;
        bool useGridId;
    } cases[] = {
        { "select * from t", true },
        { "select /*#NO_GRID_ID*/ * from t", false },
        { "select /*+ no_grid_id */ * from t", false },
        { "select /* #NO_GRID_ID */ * from t", false },
        { "select -- NO_GRID_ID\n * from t", true },
        { "select /*#NO_GRID*/ * from t", true },
    };
    for (const auto &c : cases)
        EXPECT_EQ(TfrmovkStdForm::useGrid_ID(QString::fromUtf8(c.sql)), c.useGridId) << c.sql;
}

TEST(StdFormCatalogue, theSelectOfACatalogueRow)
{
    ScopedHost host;
    // The quote in the value shows that it is escaped: 7'1 must appear in the SQL as '7''1'.
    host->setGloParam(QStringLiteral("GloMandantSID"), QStringLiteral("7'1"));
    TDataSet data;
    data.FieldDefs().Add(QStringLiteral("bez"), TFieldType::ftString, 40);
    data.FieldDefs().Add(QStringLiteral("tabellenname"), TFieldType::ftString, 40);
    data.FieldDefs().Add(QStringLiteral("skz"), TFieldType::ftString, 10);
    data.CreateDataSet();
    TovkDatasource source;
    // The qualified call goes directly to the base class's setter, whatever TovkDatasource itself
    // declares under that name.
    source.TDataSource::setDataSet(&data);
    // The vis_a tables get the mandant condition, the vis_b tables do not. An skz of -1 drops the
    // skz condition, while 0 keeps it. An skz that is no number is left out rather than pasted
    // into the SQL, and a table name that is blank or more than a plain name gives an empty
    // select.
    const struct {
        const char *table;
        const char *skz;
        const char *select;
    } cases[] = {
        { "VIS_A0150", "3", "SELECT * FROM VIS_A0150 where skz = 3 and mandant = '7''1'" },
        { "vis_a0150", "3", "SELECT * FROM vis_a0150 where skz = 3 and mandant = '7''1'" },
        { "VIS_A0001", "-1", "SELECT * FROM VIS_A0001 where mandant = '7''1'" },
        { " vis_b0001 ", "0", "SELECT * FROM vis_b0001 where skz = 0" },
        { "vis_b0001", "1 or 1=1", "SELECT * FROM vis_b0001" },
        { "vis_b0001; drop table x", "1", "" },
        { "  ", "1", "" },
    };
    for (const auto &c : cases) {
        // The new row becomes the current one, and the select is built from the current row of the
        // source.
        data.Append();
        data.FieldByName(QStringLiteral("tabellenname"))->setAsString(QString::fromUtf8(c.table));
        data.FieldByName(QStringLiteral("skz"))->setAsString(QString::fromUtf8(c.skz));
        data.Post();
        // simplified() folds runs of white space and trims the ends, so the test does not pin the
        // spacing of the generated SQL.
        EXPECT_EQ(TfrmovkStdForm::getKatalogSelect(&source).simplified(), QString::fromUtf8(c.select))
            << c.table << " " << c.skz;
    }
}
