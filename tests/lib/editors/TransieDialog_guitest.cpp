// The transport dialog on the real cluster, as a clerk and a maker use it: its controls and their rules, the
// stored choices per form, the file selections, and the runs over a form's objects with the files they leave,
// what a failure and a cancel keep, the TRS mode's files and batch lines, and a file imported into a second
// database.
#include "lib/editors/frmTransie.h"

#include "lib/controls/ovkBitBtn.h"
#include "lib/controls/ovkEdit.h"
#include "lib/editors/TransieTrsFiles.h"
#include "lib/files/Md5SideFiles.h"
#include "lib/foundation/FileNames.h"
#include "lib/foundation/ovkProgressDlg.h"
#include "lib/grid/ovkDBTreeList.h"
#include "lib/selection/ovkMatchEdit.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "lib/transport/TransportBatch.h"
#include "lib/transport/TransportImport.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetTreeModel.h"
#include "platform/ini/ovkIniFile.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

using Step = std::function<void(TfrmTransie &)>;

// Plays one step on each showing of the dialog, once it is exposed; a showing without a step left is a failure
// and is cancelled.
class DialogSteps : public QObject {
public:
    // The filter sits on the application because ShowTransieDlg creates the dialog itself, and the
    // test has no object to watch beforehand.
    explicit DialogSteps(QList<Step> steps)
        : m_steps(std::move(steps))
    {
        qApp->installEventFilter(this);
    }
    // Runs when the player goes out of scope, after the dialog call has returned. Steps left over
    // mean that the dialog was shown fewer times than the test expects.
    ~DialogSteps() override
    {
        qApp->removeEventFilter(this);
        EXPECT_TRUE(m_steps.isEmpty()) << m_steps.size() << " steps left";
    }
    int shown = 0;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        auto *dlg = qobject_cast<TfrmTransie *>(Watched);
        // A dialog that is shown again after a failed run sends a new Show event, so the second
        // showing takes the second step.
        if (dlg && Event->type() == QEvent::Show) {
            QPointer<TfrmTransie> shownDlg(dlg);
            // At the Show event the window is not exposed yet, so the step waits for the next turn
            // of the event loop. The guarded pointer covers a dialog that is gone by then, and
            // this as context drops the call if the player is gone.
            QTimer::singleShot(0, this, [this, shownDlg] {
                if (shownDlg)
                    act(*shownDlg);
            });
        }
        // The event is passed on in every case; the player just watches.
        return false;
    }

private:
    void act(TfrmTransie &dlg)
    {
        ++shown;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        // Without a step nobody would close the dialog and the modal loop would not end, so it is
        // rejected after the failure is noted.
        if (m_steps.isEmpty()) {
            ADD_FAILURE() << "the dialog was shown once more";
            dlg.reject();
            return;
        }
        // The step leaves the list before it runs, so the list holds just the showings still to
        // come.
        m_steps.takeFirst()(dlg);
        // A step that leaves the dialog open would wait for ever.
        if (dlg.isVisible()) {
            ADD_FAILURE() << "the dialog was left open";
            dlg.reject();
        }
    }

    QList<Step> m_steps;
};

// click() runs the connected slots before it returns, so a step can check right after it whether
// the dialog stayed open or where the focus went.
void ok(TfrmTransie &dlg)
{
    dlg.btnOk->click();
}

void cancel(TfrmTransie &dlg)
{
    dlg.btnCancel->click();
}

// "name:enabled checked" of each control, for the rule table.
QString states(const TfrmTransie &dlg)
{
    QStringList parts;
    // The order of the names is the order of the columns in the rule table; changing one means
    // changing the other.
    for (const char *name : { "edFile", "btnFileOpen", "edStapel", "btnStapel", "chkAppend", "chkAutoZip",
             "chkAutoEMail", "chkAutoOpen", "chkTRS_Modus", "laTRSFile", "edTRSFile", "btnTRSFileOpen" }) {
        const auto *widget = dlg.findChild<QWidget *>(QString::fromLatin1(name));
        const auto *check = qobject_cast<const QAbstractButton *>(widget);
        // E is enabled and a dash disabled. Checkable buttons add x or o: an enabled, checked box
        // gives "Ex", a disabled, unchecked one "-o", and a plain edit just "E" or "-".
        QString state = widget->isEnabled() ? QStringLiteral("E") : QStringLiteral("-");
        if (check && check->isCheckable())
            state += check->isChecked() ? QStringLiteral("x") : QStringLiteral("o");
        parts << state;
    }
    return parts.join(u' ');
}

// Fixture for the dialog on a database shared by the suite. A test opens a data set, builds a tree
// if it needs one, and calls show with the steps to play. Afterwards it checks the messages, the
// files in the out folder and the stored parameters.
class TransieDialog : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        // In t_obj the key is the text id, while sid and tv_own link the rows for the tree. The
        // view v_obj has the same columns, so a test swaps it in through the definition alone to
        // make the export of B fail.
        createDatabase("CREATE TABLE t_obj (id varchar(20) PRIMARY KEY, sid integer, tv_own integer, tv_pos integer,"
                       " bez varchar(40), menge integer);"
                       "CREATE TABLE t_pos (id varchar(20) PRIMARY KEY, obj_id varchar(20), txt varchar(40));"
                       // A catalogue list: each row names a catalogue table and its skz.
                       "CREATE TABLE t_kat (id varchar(20) PRIMARY KEY, tabellenname varchar(30), skz integer);"
                       "CREATE TABLE t_werte (id varchar(20) PRIMARY KEY, skz integer, bez varchar(40));"
                       "INSERT INTO t_kat VALUES ('K1', 't_werte', 1), ('K2', 't_werte', 2);"
                       "INSERT INTO t_werte VALUES ('W1', 1, 'eins'), ('W2', 1, 'zwei'), ('W3', 2, 'drei');"
                       // A view whose row B cannot be read: the object that fails.
                       "CREATE VIEW v_obj AS SELECT id, sid, tv_own, tv_pos, bez,"
                       " 10 / CASE WHEN id = 'B' THEN 0 ELSE 1 END AS menge FROM t_obj;");
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        setGlo("GloUserSID", QStringLiteral("1"));
        // Objects, positions and templates are set afresh for each test. A and D'7 are roots, B
        // and C lie under A through tv_own 1. The quote in D'7 makes the key one that must be
        // escaped in a statement. The catalogue tables are not refilled here.
        db->exec(QString::fromUtf8("TRUNCATE t_obj; DELETE FROM vis_s1711;"
                                   "INSERT INTO t_obj VALUES ('A', 1, -1, 0, 'Anton', 1), ('B', 2, 1, 0, 'Berta', 2),"
                                   " ('C', 3, 1, 1, 'Cäsar', 3), ('D''7', 4, -1, 1, 'Dora', 4);"
                                   "TRUNCATE t_pos; INSERT INTO t_pos VALUES ('P1', 'A', 'eins'), ('P2', 'A', 'zwei'),"
                                   " ('P3', 'C', 'drei'), ('P4', 'D''7', 'vier')"));
        open(QStringLiteral("select * from t_obj order by sid"));
        // Just a name at this point: the folder is made, the file is not, so a first export meets
        // no existing file.
        target = dir.filePath(QStringLiteral("out/objekte.trp"));
        QDir(dir.path()).mkpath(QStringLiteral("out"));
    }
    void TearDown() override
    {
        // The tree holds a bare pointer to the data source, so it goes first. The data source in
        // turn goes before the base fixture is taken down.
        tree.reset();
        ds.reset();
        RequestFixture::TearDown();
    }
    // Replaces the data source of SetUp. A tree built before would keep pointing to the old one,
    // so it must be reset first and built again afterwards.
    void open(const QString &sql)
    {
        ds = newThrowAwayDataSource(conn.get());
        ASSERT_EQ(data_request(conn.get(), ds.get(), sql, QString(), QString(), true), 0);
    }
    // The tree of t_obj: A with B and C under it, D beside it; A focused.
    void buildTree(int focusedSid = 1)
    {
        // Rows whose TV_OWN is the root value -1 stand at the top. The focus is given by sid and
        // not by id: 4 focuses D'7.
        tree = std::make_unique<TovkDBTreeList>();
        tree->setKeyField(QStringLiteral("SID"));
        tree->setParentField(QStringLiteral("TV_OWN"));
        tree->setRootValue(-1);
        tree->setDataSource(ds.get());
        tree->setFocusedNode(tree->treeModel()->indexOfKey(focusedSid));
    }
    // Shows the dialog and plays the steps on it, blocking until it is closed for good. The result
    // is true for a completed run and false after a cancel. The number of showings is kept in
    // shown, since a failed run brings the dialog up again.
    bool show(QList<Step> steps, const QString &def = QStringLiteral("t_obj id"),
        const QString &form = QStringLiteral("frmObjekte"), bool batchOnly = false)
    {
        // Must exist before the dialog is called, or the first showing would go unnoticed and wait
        // for ever.
        DialogSteps player(std::move(steps));
        // Without buildTree the tree is null, and the current entry is then the current row of the
        // data source.
        const bool result = ShowTransieDlg(
            nullptr, conn.get(), tree.get(), batchOnly, def, QStringLiteral("Objekte"), form, nullptr, ds.get());
        shown = player.shown;
        return result;
    }
    // Chooses the export source and the file, and clicks OK.
    Step exportTo(const char *source, const QString &file, const QString &mode = QStringLiteral("6"))
    {
        // Captures by value, as the step runs later, when the arguments of this call are gone.
        return [source, file, mode](TfrmTransie &dlg) {
            dlg.findChild<QRadioButton *>(QString::fromLatin1(source))->setChecked(true);
            dlg.edFile->setText(file);
            dlg.edImportMode->SetValue(mode);
            ok(dlg);
        };
    }
    // Exports the templates of vis_s1711 in TRS mode with the batch file Batch.
    bool exportTemplatesInTrsMode(const QString &batch)
    {
        open(QStringLiteral("select * from vis_s1711 order by sid"));
        return show({ [&](TfrmTransie &dlg) {
            dlg.rb0->setChecked(true);
            // A real click, because setChecked would not send the clicked signal. It aims at the
            // upper left, where the box is drawn; the middle of a wide widget can lie beside its
            // text, where a click does nothing.
            QTest::mouseClick(dlg.chkTRS_Modus, Qt::LeftButton, {}, QPoint(5, 5));
            dlg.edTRSFile->setText(batch);
            ok(dlg);
        } },
            QStringLiteral("vis_s1711 sid"), QStringLiteral("frmVorlagen"));
    }
    // The ids of the blocks' rows in the file, in order, by importing it into an empty copy of t_obj.
    QString importedIds(const QString &file)
    {
        // The objects are set aside in t_orig and t_obj is emptied, so the rows found after the
        // import can come from the file alone. t_orig is created on the first call and emptied on
        // later ones.
        db->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS t_orig AS SELECT * FROM t_obj WITH NO DATA;"
                                "TRUNCATE t_orig; INSERT INTO t_orig SELECT * FROM t_obj; TRUNCATE t_obj"));
        const bool imported
            = TransportImport(conn.get(), nullptr, file, -2, nullptr, false, nullptr, false, true, QString());
        // Sorted by id, so the result tells which rows the file holds and not their order in it.
        // Without rows string_agg gives NULL, which becomes an empty text here.
        const QString ids
            = db->scalar(QStringLiteral("SELECT coalesce(string_agg(id, ',' ORDER BY id), '') FROM t_obj"));
        // Puts the objects back even when the import failed, so a test can go on exporting
        // afterwards.
        db->exec(QStringLiteral("TRUNCATE t_obj; INSERT INTO t_obj SELECT * FROM t_orig"));
        // A failed import gets a text of its own, to tell it from a file that was imported but
        // held no row.
        return imported ? ids : QStringLiteral("(nicht importiert)");
    }
    QString stored(const char *ident) const
    {
        // Tells a parameter that was not stored from one stored as an empty text.
        return host->storedParam("Formulare", "frmObjekte", ident).value_or(QStringLiteral("(fehlt)"));
    }
    QStringList files(const QString &sub = QStringLiteral("out")) const
    {
        // Hidden files are listed too, so a temporary file left behind by a run shows up in the
        // comparisons. The order is by name with capitals first: "Bericht_11.trp" comes before
        // "a_b_12.trp".
        return QDir(dir.filePath(sub)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    std::unique_ptr<TovkDatasource> ds;
    std::unique_ptr<TovkDBTreeList> tree;
    QString target;
    int shown = 0;
};

// --- The dialog and its rules ----------------------------------------------------------------------------------

TEST_F(TransieDialog, TheDialogShowsItsControlsWithTheirTextsAndHints)
{
    show({ [](TfrmTransie &dlg) {
        EXPECT_EQ(dlg.windowTitle(), "Transport-Replikation");
        EXPECT_EQ(dlg.panelVon->title(), "Export von");
        EXPECT_EQ(dlg.panelExp->title(), "Export nach");
        EXPECT_EQ(QStringList({ dlg.rb0->text(), dlg.rb1->text(), dlg.rb2->text(), dlg.rb3->text() }),
            QStringList(
                { "alle Einträge", "aktueller Eintrag mit Untereinträgen", "nur aktueller Eintrag", "Stapeldatei" }));
        EXPECT_EQ(dlg.labelFile->text(), "Transportdatei...................");
        EXPECT_EQ(dlg.labelFile->buddy(), dlg.edFile);
        EXPECT_EQ(dlg.Label1->text(), "Importmodus..................");
        EXPECT_EQ(dlg.laTRSFile->text(), "Stapeldatei...................");
        EXPECT_EQ(dlg.chkTRS_Modus->text(), "Daten im Stapel-Modus exportieren ");
        EXPECT_EQ(dlg.chkTRS_Modus->toolTip(), "Daten im TRS-Modus exportieren");
        EXPECT_EQ(dlg.chkAppend->toolTip(), "Falls die Datei bereits existiert werden die Daten am Ende angehängt");
        EXPECT_EQ(dlg.chkAutoZip->toolTip(), "Datei nach dem Export automatisch packen");
        EXPECT_EQ(dlg.chkAutoEMail->toolTip(), "Datei nach dem Export automatisch senden");
        EXPECT_EQ(dlg.chkAutoOpen->text(), "öffnen");
        EXPECT_EQ(dlg.edImportMode->Value(), "6");
        EXPECT_EQ(dlg.edImportMode->text(), "Vorhandene aktualisieren (immer), restliche anhängen");
        // A value other than the preset one brings up its own text from the list of modes.
        dlg.edImportMode->SetValue(QStringLiteral("9"));
        EXPECT_EQ(dlg.edImportMode->text(), "*** vorhandene immer aktualisieren; nicht vorhandene anhängen");
        // At least 310 high, and higher where fonts and style need more room for the layout.
        EXPECT_EQ(dlg.height(), std::max(310, dlg.minimumSizeHint().height()));
        EXPECT_EQ(QApplication::focusWidget(), dlg.edFile);
        // Without a tree list the current entry has no sub-entries to choose.
        EXPECT_FALSE(dlg.rb1->isEnabled());
        EXPECT_TRUE(dlg.rb0->isChecked());
        cancel(dlg);
    } });
    EXPECT_EQ(shown, 1);
}

TEST_F(TransieDialog, TheControlRulesFollowEachAction)
{
    struct Case {
        // Stored as isTAVEK before the dialog opens; it decides whether the TRS controls can be
        // used.
        bool maker;
        QList<const char *> clicks;
        const char *states; // edFile btnFileOpen edStapel btnStapel append zip mail open trs laTRS edTRS btnTRS
    };
    // Append and zip exclude each other: checking one disables the other. Mail switches zip on as
    // well, so the clicks open, append, mail end with zip and mail checked, append off and
    // disabled, and open cleared. A batch file (rb3) swaps the enabled file edit and turns zip and
    // mail off, and going back to rb2 undoes that. The TRS mode disables both file edits and
    // leaves just open among the options.
    const Case cases[] = {
        { false, {}, "E E - - Eo Eo Eo Eo -o - - -" },
        { false, { "rb3" }, "- - E E Eo -o -o Eo -o - - -" },
        { false, { "chkAutoZip", "chkAutoEMail", "rb3" }, "- - E E Eo -o -o Eo -o - - -" },
        { false, { "rb3", "rb2" }, "E E - - Eo Eo Eo Eo -o - - -" },
        { false, { "chkAppend" }, "E E - - Ex -o Eo Eo -o - - -" },
        { false, { "chkAppend", "chkAppend" }, "E E - - Eo Eo Eo Eo -o - - -" },
        { false, { "chkAutoZip" }, "E E - - -o Ex Eo Eo -o - - -" },
        { false, { "chkAutoOpen", "chkAppend", "chkAutoEMail" }, "E E - - -o Ex Ex Eo -o - - -" },
        { true, {}, "E E - - Eo Eo Eo Eo Eo E - -" },
        { true, { "chkAppend", "chkTRS_Modus" }, "- - - - -o -o -o Eo Ex E E E" },
        { true, { "chkTRS_Modus", "chkTRS_Modus" }, "E E - - Eo Eo Eo Eo Eo E - -" },
    };
    for (const Case &c : cases) {
        setGlo("isTAVEK", c.maker ? QStringLiteral("1") : QStringLiteral("0"));
        QString seen;
        QString fileAfter;
        show({ [&](TfrmTransie &dlg) {
            for (const char *name : c.clicks)
                QTest::mouseClick(
                    dlg.findChild<QAbstractButton *>(QString::fromLatin1(name)), Qt::LeftButton, {}, QPoint(5, 5));
            // Copied out before the cancel, as the dialog may no longer exist once show has
            // returned.
            seen = states(dlg);
            fileAfter = dlg.edFile->text();
            cancel(dlg);
        } });
        EXPECT_EQ(seen, c.states) << c.maker << " "
                                  << QStringList(c.clicks.begin(), c.clicks.end()).join(u' ').toStdString();
        if (c.clicks.contains("chkTRS_Modus") && c.clicks.size() == 2 && c.clicks.first() == QByteArray("chkAppend")) {
            EXPECT_EQ(fileAfter, "");
        }
    }
}

TEST_F(TransieDialog, AMakerGetsTheTrsModeExceptOnTheFormFrms17InAnyCase)
{
    setGlo("isTAVEK", QStringLiteral("1"));
    for (const auto &[form, trs] :
        { std::pair { "frmObjekte", true }, { "frms17", false }, { "FRMS17", false }, { "FrmS17", false } }) {
        // The captured copy is needed because trs is a structured binding. The TRS label follows
        // the check box here, while its edit needs the mode to be switched on.
        show({ [trs = trs](TfrmTransie &dlg) {
            EXPECT_EQ(dlg.TransiType, trs ? ttTRSAktive : ttNormal);
            EXPECT_EQ(dlg.chkTRS_Modus->isEnabled(), trs);
            EXPECT_EQ(dlg.laTRSFile->isEnabled(), trs);
            cancel(dlg);
        } },
            QStringLiteral("t_obj id"), QString::fromLatin1(form));
    }
    setGlo("isTAVEK", QStringLiteral("0"));
    // Without the maker setting the same form that had the mode above gets the normal type.
    show({ [](TfrmTransie &dlg) {
        EXPECT_EQ(dlg.TransiType, ttNormal);
        cancel(dlg);
    } });
}

TEST_F(TransieDialog, LeavingTheBatchEditWithAnExistingFileChoosesBatchMode)
{
    const QString batch = dir.filePath(QStringLiteral("stapel.trs"));
    writeFile(batch, "[Files]\r\n");
    buildTree();
    show({ [&](TfrmTransie &dlg) {
        // The batch edit is disabled while another source is chosen, and a disabled edit cannot
        // take the focus that it is meant to lose.
        dlg.edStapel->setEnabled(true);
        dlg.edStapel->setFocus();
        dlg.edStapel->setText(dir.filePath(QStringLiteral("fehlt.trs")));
        // Moving the focus is what triggers the check. The file named here does not exist, so the
        // chosen source stays as it was.
        dlg.edFile->setFocus();
        EXPECT_TRUE(dlg.rb0->isChecked());
        dlg.edStapel->setEnabled(true);
        dlg.edStapel->setFocus();
        dlg.edStapel->setText(batch);
        dlg.edFile->setFocus();
        // This time the file exists, and leaving the edit switches the source to the batch file.
        EXPECT_TRUE(dlg.rb3->isChecked());
        cancel(dlg);
    } });
}

TEST_F(TransieDialog, BatchOnlyChoosesTheBatchFileAndFocusesItsEdit)
{
    buildTree();
    show({ [](TfrmTransie &dlg) {
        EXPECT_TRUE(dlg.rb3->isChecked());
        // The other three sources are locked, so the user cannot leave the batch mode by choosing
        // one of them.
        EXPECT_FALSE(dlg.rb0->isEnabled());
        EXPECT_FALSE(dlg.rb1->isEnabled());
        EXPECT_FALSE(dlg.rb2->isEnabled());
        cancel(dlg);
    } },
        QStringLiteral("t_obj id"), QStringLiteral("frmObjekte"), true);
}

// --- File selections -------------------------------------------------------------------------------------------

TEST_F(TransieDialog, F2OpensEachFileSelectionWithItsFilterAndProposal)
{
    setGlo("isTAVEK", QStringLiteral("1"));
    const QString chosenTrp = dir.filePath(QStringLiteral("gewählt.trp"));
    const QString batch = dir.filePath(QStringLiteral("stapel.trs"));
    writeFile(batch, "[Files]\r\n");
    QStringList seen;
    // Arms the reaction to the next file dialog; it must be called before F2, because the key
    // press blocks until that dialog is closed. It notes the filters and the preselected name as
    // "filters|name". An empty choice rejects the dialog, another one is selected and accepted.
    const auto record = [&seen](const QString &choice) {
        onNextDialog([&seen, choice](QDialog *dialog) {
            auto *files = qobject_cast<QFileDialog *>(dialog);
            ASSERT_NE(files, nullptr);
            seen << files->nameFilters().join(u';') + u'|' + QFileInfo(files->selectedFiles().value(0)).fileName();
            if (choice.isEmpty()) {
                files->reject();
                return;
            }
            files->selectFile(choice);
            // accept is protected in QFileDialog, so it is called through the meta object.
            QMetaObject::invokeMethod(files, "accept");
        });
    };
    show({ [&](TfrmTransie &dlg) {
        // With an empty edit the proposed name comes from the description Objekte that show
        // passes.
        dlg.edFile->clear();
        dlg.edFile->setFocus();
        record(QString());
        // F2 with Shift must open nothing. If it did, it would use up the armed reaction and add
        // an entry to seen, and the count of four below would not hold.
        QTest::keyClick(dlg.edFile, Qt::Key_F2, Qt::ShiftModifier);
        QTest::keyClick(dlg.edFile, Qt::Key_F2);
        // A rejected selection leaves the edit as it was.
        EXPECT_EQ(dlg.edFile->text(), "");
        record(chosenTrp);
        QTest::keyClick(dlg.edFile, Qt::Key_F2);
        EXPECT_EQ(dlg.edFile->text(), chosenTrp);

        dlg.edStapel->setEnabled(true);
        dlg.edStapel->setFocus();
        record(batch);
        QTest::keyClick(dlg.edStapel, Qt::Key_F2);
        EXPECT_EQ(dlg.edStapel->text(), batch);
        // Taking a batch file from the selection also chooses the batch source, as leaving the
        // edit does.
        EXPECT_TRUE(dlg.rb3->isChecked());

        QTest::mouseClick(dlg.chkTRS_Modus, Qt::LeftButton, {}, QPoint(5, 5));
        dlg.edTRSFile->setFocus();
        record(QString());
        QTest::keyClick(dlg.edTRSFile, Qt::Key_F2);
        cancel(dlg);
    } });
    // One entry per opened dialog: the transport file rejected and then chosen, the batch file,
    // and the TRS file.
    ASSERT_EQ(seen.size(), 4);
    EXPECT_TRUE(seen[0].startsWith("Transport-Dateien (*.trp)")) << seen[0].toStdString();
    EXPECT_TRUE(seen[0].endsWith("|Objekte.trp")) << seen[0].toStdString();
    EXPECT_TRUE(seen[2].startsWith("Transportstapel-Dateien (*.trs *.tsx *.trsx)")) << seen[2].toStdString();
    EXPECT_TRUE(seen[3].startsWith("Stapel-Dateien (*.trs)")) << seen[3].toStdString();
    EXPECT_TRUE(seen[3].endsWith("|Objekte.trs")) << seen[3].toStdString();
}

// --- Stored choices --------------------------------------------------------------------------------------------

TEST_F(TransieDialog, TheProposedFileIsTheStoredFoldersDescriptionFile)
{
    // The folder comes from the stored file and the name from the description; the old name
    // alt.trp is dropped. Without a stored file the bare name remains.
    EXPECT_EQ(TfrmTransie::proposedFile(QStringLiteral("C:/Export/alt.trp"), QStringLiteral("Hilfethemen")),
        "C:/Export/Hilfethemen.trp");
    EXPECT_EQ(TfrmTransie::proposedFile(QString(), QStringLiteral("Hilfethemen")), "Hilfethemen.trp");
    // A description never leads out of the folder.
    EXPECT_EQ(TfrmTransie::proposedFile(QStringLiteral("/x/alt.trp"), QStringLiteral("a/../b")), "/x/a_b.trp");
}

TEST_F(TransieDialog, TheChoicesAreStoredPerFormAndComeBack)
{
    buildTree();
    // Another form's mode is stored first. If the dialog read it, rb2 and not rb0 would be checked
    // below.
    host->setParam("Formulare", "frmAndere", "TransRep_Mode", "2");
    show({ [&](TfrmTransie &dlg) {
        EXPECT_TRUE(dlg.rb0->isChecked());
        EXPECT_EQ(dlg.edFile->text(), "Objekte.trp");
        dlg.rb2->setChecked(true);
        dlg.edFile->setText(target);
        QTest::mouseClick(dlg.chkAppend, Qt::LeftButton, {}, QPoint(5, 5));
        ok(dlg);
    } });
    EXPECT_EQ(stored("TransRep_LastFile"), target);
    // The mode is the number of the radio button, here 2 for rb2, and the check boxes are stored
    // as 1 or 0.
    EXPECT_EQ(stored("TransRep_Mode"), "2");
    EXPECT_EQ(stored("TransRep_Append"), "1");
    EXPECT_EQ(stored("TransRep_zip"), "0");
    EXPECT_EQ(stored("TransRep_email"), "0");
    EXPECT_EQ(stored("TransRep_TRSMode"), "0");
    EXPECT_EQ(host->storedParam("Formulare", "frmAndere", "TransRep_Mode"), std::optional<QString>("2"));

    show({ [&](TfrmTransie &dlg) {
        EXPECT_TRUE(dlg.rb2->isChecked());
        // What comes back is the stored folder with the name of the description: objekte.trp was
        // stored, Objekte.trp is proposed.
        EXPECT_EQ(dlg.edFile->text(), dir.filePath(QStringLiteral("out/Objekte.trp")));
        EXPECT_TRUE(dlg.chkAppend->isChecked());
        // Zip is locked because append came back checked, so the control rules also apply to
        // restored choices.
        EXPECT_FALSE(dlg.chkAutoZip->isEnabled());
        cancel(dlg);
    } });

    setGlo("isTAVEK", QStringLiteral("1"));
    // Written straight into the parameters. A stored TRS mode then wins over the stored file and
    // the stored append choice: the file edit is empty and append is off, although the run above
    // stored both.
    host->setParam("Formulare", "frmObjekte", "TransRep_TRSMode", "1");
    host->setParam("Formulare", "frmObjekte", "TransRep_LastTRSFile", "/x/stapel.trs");
    show({ [&](TfrmTransie &dlg) {
        EXPECT_TRUE(dlg.chkTRS_Modus->isChecked());
        EXPECT_EQ(dlg.edTRSFile->text(), "/x/stapel.trs");
        EXPECT_EQ(dlg.edFile->text(), "");
        EXPECT_FALSE(dlg.chkAppend->isChecked());
        cancel(dlg);
    } });
}

// --- OK runs ---------------------------------------------------------------------------------------------------

TEST_F(TransieDialog, EachExportSourceWritesItsObjects)
{
    struct Case {
        bool withTree;
        const char *source;
        const char *ids;
    };
    // A is the focused or first entry. With its sub-entries B and C come along but D'7 does not.
    // The pair rb1 without a tree is missing because that button is disabled then.
    const Case cases[] = {
        { true, "rb0", "A,B,C,D'7" },
        { true, "rb1", "A,B,C" },
        { true, "rb2", "A" },
        { false, "rb0", "A,B,C,D'7" },
        { false, "rb2", "A" },
    };
    for (const Case &c : cases) {
        // The tree goes before open replaces the data source it points to.
        tree.reset();
        open(QStringLiteral("select * from t_obj order by sid"));
        if (c.withTree)
            buildTree();
        // Without an old file there is no overwrite question, for which no answer is prepared
        // here.
        QFile::remove(target);
        EXPECT_TRUE(show({ exportTo(c.source, target) })) << c.source << c.withTree;
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(importedIds(target), c.ids) << c.source << c.withTree;
        EXPECT_TRUE(QFileInfo::exists(md5FileName(target)));
        EXPECT_EQ(io.texts("Info").value(0), "Die Datei " + target + " wurde erstellt.");
        // Emptied so that the first message of the next case is its own.
        io.clear();
    }
    // The borrowed data set is back with its owner.
    EXPECT_TRUE(ds->DataSet()->Active());
}

TEST_F(TransieDialog, ThreeObjectsGoIntoOneFileAfterWhatTheAppendChoiceKeeps)
{
    for (const bool append : { true, false }) {
        // The old file holds D'7.
        buildTree(4);
        // Removed so that the file holds D'7 alone, even though the append choice stored by the
        // round before comes back with the dialog.
        QFile::remove(target);
        ASSERT_TRUE(show({ exportTo("rb2", target) }));
        // The focus moves from D'7 to A, so the second export brings A, B and C and none of what
        // the file already holds.
        buildTree(1);
        if (!append)
            io.answer(ovkIO_AnswerOkYes);
        EXPECT_TRUE(show({ [&](TfrmTransie &dlg) {
            // Set here because exportTo does not touch it; the step of exportTo is then run on the
            // same dialog.
            dlg.chkAppend->setChecked(append);
            exportTo("rb1", target)(dlg);
        } }));
        EXPECT_EQ(importedIds(target), append ? "A,B,C,D'7" : "A,B,C") << append;
        // Appending replaces nothing, so it asks nothing. Without append the one overwrite
        // question comes.
        EXPECT_EQ(io.questions().size(), append ? 0 : 1);
        io.clear();
    }
}

TEST_F(TransieDialog, ABlankNameKeepsTheDialogWithItsMessage)
{
    setGlo("isTAVEK", QStringLiteral("1"));
    show({ [](TfrmTransie &dlg) {
        dlg.edFile->clear();
        ok(dlg);
        // The run is stopped before it starts, and the focus goes to the edit that lacks a name.
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), dlg.edFile);
        // In TRS mode the name of the TRS file is the one required, and the empty transport file
        // no longer matters.
        QTest::mouseClick(dlg.chkTRS_Modus, Qt::LeftButton, {}, QPoint(5, 5));
        dlg.edTRSFile->clear();
        ok(dlg);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), dlg.edTRSFile);
        cancel(dlg);
    } });
    EXPECT_EQ(io.texts("Info"),
        QStringList({ "Geben Sie bitte einen Dateinamen an.", "Geben Sie bitte einen Dateinamen an." }));
}

TEST_F(TransieDialog, AnOverwriteAnsweredNoKeepsTheFileAndYesReplacesItWithoutDeletingFirst)
{
    buildTree();
    // The content is a marker: the comparison below shows whether the file was touched.
    writeFile(target, "ALT");
    // Answers are laid in before the question comes up. No leads back to the open dialog, so the
    // step has to cancel it.
    io.answer(ovkIO_AnswerNo);
    EXPECT_FALSE(show({ [&](TfrmTransie &dlg) {
        exportTo("rb2", target)(dlg);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), dlg.edFile);
        cancel(dlg);
    } }));
    ASSERT_EQ(io.questions().size(), 1);
    EXPECT_EQ(io.questions().first().text, "Wollen Sie die bestehende Datei " + target + " überschreiben?");
    EXPECT_EQ(readFile(target), "ALT");

    io.answer(ovkIO_AnswerOkYes);
    EXPECT_TRUE(show({ exportTo("rb2", target) }));
    EXPECT_EQ(importedIds(target), "A");
    // The transport file and its checksum file are the whole content of the folder, so the
    // replacement leaves no helper file behind.
    EXPECT_EQ(files(), QStringList({ "objekte.trp", "objekte.trp.md5" }));
}

TEST_F(TransieDialog, AMissingKeyFieldCancelsWithItsText)
{
    // The query gives no id, the key named by the definition. The run ends with the message, and
    // the dialog is not shown again.
    open(QStringLiteral("select sid, bez from t_obj order by sid"));
    EXPECT_FALSE(show({ exportTo("rb0", target) }));
    EXPECT_EQ(io.texts("Info"),
        QStringList({ "Das Schlüsselfeld MAIN_ID/ID ist nicht in der Abfrage enthalten. Der Export kann nicht "
                      "durchgeführt werden." }));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(TransieDialog, AnObjectFailingKeepsTheOldFileAndShowsTheDialogAgain)
{
    buildTree();
    // A valid old pair of file and checksum, so that a change to either one would be noticed.
    writeFile(target, "ALT");
    writeMd5File(target);
    const QByteArray side = readFile(md5FileName(target));
    for (const bool append : { false, true }) {
        if (!append)
            io.answer(ovkIO_AnswerOkYes);
        // The definition names v_obj, so A is exported first and B then fails by the division by
        // zero. The dialog comes up a second time, for which cancel is the second step.
        EXPECT_FALSE(show({ [&](TfrmTransie &dlg) {
                               dlg.chkAppend->setChecked(append);
                               exportTo("rb1", target)(dlg);
                           },
                              cancel },
            QStringLiteral("v_obj id")))
            << append;
        EXPECT_EQ(shown, 2) << append;
        EXPECT_EQ(readFile(target), "ALT") << append;
        EXPECT_EQ(readFile(md5FileName(target)), side) << append;
        // The part that was written for A before the failure must not remain in the folder,
        // whether the run was to append or to replace.
        EXPECT_EQ(files(), QStringList({ "objekte.trp", "objekte.trp.md5" })) << append;
        ASSERT_FALSE(io.texts("Info").isEmpty());
        EXPECT_TRUE(io.texts("Info").last().contains("division by zero")) << io.texts("Info").last().toStdString();
        io.clear();
    }
}

TEST_F(TransieDialog, ACancelAtTheSecondOfThreeObjectsKeepsTheOldFileAndClosesTheDialog)
{
    buildTree();
    writeFile(target, "ALT");
    writeMd5File(target);
    const QByteArray side = readFile(md5FileName(target));
    // The second object comes into view: the clerk clicks the progress window's cancel.
    ds->DataSet()->AfterScroll = [](TDataSet *rows) {
        // The hook runs inside the export loop as it moves to B. The cancel click therefore comes
        // after A was handled and before the end, and the question about it takes the second
        // prepared answer.
        if (rows->FieldByName(QStringLiteral("ID"))->AsString() == QLatin1String("B"))
            if (TovkProgressWindow *window = TfrmProgressDlg::instance().form())
                window->btnCancel->click();
    };
    io.answer(ovkIO_AnswerOkYes); // overwrite
    io.answer(ovkIO_AnswerOkYes); // cancel
    EXPECT_FALSE(show({ exportTo("rb1", target) }));
    // The lambda is taken off again once the run is over, so later moves in the data set do not
    // click anything.
    ds->DataSet()->AfterScroll = nullptr;
    // A cancel by the user closes the dialog, unlike a failed object, which shows it again.
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(io.questions().size(), 2);
    EXPECT_EQ(io.questions().last().text, "Wollen Sie den Transport-Export abbrechen?");
    EXPECT_EQ(readFile(target), "ALT");
    EXPECT_EQ(readFile(md5FileName(target)), side);
    EXPECT_EQ(files(), QStringList({ "objekte.trp", "objekte.trp.md5" }));
}

TEST_F(TransieDialog, ABatchFileOfTheNewFormsIsNotAvailable)
{
    // The spelling in capitals checks that the ending is recognised in either case.
    for (const char *name : { "stapel.tsx", "stapel.TRSX" }) {
        const QString batch = dir.filePath(QString::fromLatin1(name));
        writeFile(batch, "[Files]\r\n");
        EXPECT_FALSE(show({ [&](TfrmTransie &dlg) {
                               dlg.rb3->setChecked(true);
                               dlg.edStapel->setText(batch);
                               ok(dlg);
                           },
            cancel }))
            << name;
        // Exactly one message of whatever kind; the test leaves open whether it is an info, a
        // warning or an error. The second step above closes the dialog, which comes up again.
        EXPECT_EQ(io.texts("Info").size() + io.texts("Error").size() + io.texts("Warn").size(), 1) << name;
        io.clear();
    }
}

// --- TRS mode --------------------------------------------------------------------------------------------------

TEST_F(TransieDialog, TrsModeWritesAFilePerTemplateAndItsBatchLines)
{
    setGlo("isTAVEK", QStringLiteral("1"));
    // The second description contains a path and must be turned into a plain name: "a/../b" with
    // the key 12 gives a_b_12.trp.
    db->exec(
        QStringLiteral("INSERT INTO vis_s1711 (sid, code, bez) VALUES (11, 'R1', 'Bericht'), (12, 'R2', 'a/../b')"));
    const QString batch = dir.filePath(QStringLiteral("out/vorlagen.trs"));
    EXPECT_TRUE(exportTemplatesInTrsMode(batch));
    EXPECT_EQ(io.texts("Info"), QStringList({ "Export im TRS-Modus abgeschlossen." }));
    // A checksum file accompanies each transport file but not the batch file.
    EXPECT_EQ(files(),
        QStringList({ "Bericht_11.trp", "Bericht_11.trp.md5", "a_b_12.trp", "a_b_12.trp.md5", "vorlagen.trs" }));
    TMemIniFile ini(batch);
    // A line names the file and, after the semicolon, the section that holds its statement. The
    // section is the file name without its ending.
    EXPECT_EQ(ini.ReadString("FILES", "1", ""), "Bericht_11.trp ; Bericht_11");
    EXPECT_EQ(ini.ReadString("FILES", "2", ""), "a_b_12.trp ; a_b_12");
    EXPECT_EQ(ini.ReadString("Bericht_11", "SQL", ""), "SELECT * FROM VIS_S1711 WHERE SID = 11");
    EXPECT_EQ(ini.ReadString("a_b_12", "SQL", ""), "SELECT * FROM VIS_S1711 WHERE SID = 12");
    EXPECT_EQ(host->storedParam("Formulare", "frmVorlagen", "TransRep_LastTRSFile"), std::optional<QString>(batch));
}

// The batch file's reader takes a line up to "--" and trims the name: a description holding "--" or beginning with a
// blank must still name the file that was written.
TEST_F(TransieDialog, TrsModeBatchLinesNameTheWrittenFilesWhateverTheDescription)
{
    setGlo("isTAVEK", QStringLiteral("1"));
    db->exec(QString::fromUtf8("INSERT INTO vis_s1711 (sid, code, bez) VALUES (13, 'R3', 'Gaststätte -- alt'),"
                               " (14, 'R4', ' Bericht'), (15, 'R5', 'Kontrolle --')"));
    const QString batch = dir.filePath(QStringLiteral("out/vorlagen.trs"));
    EXPECT_TRUE(exportTemplatesInTrsMode(batch));
    QStringList written;
    // files() gives the names in order, so written is already sorted and just listed has to be
    // sorted before the comparison.
    for (const QString &file : files())
        if (file.endsWith(QLatin1String(".trp")))
            written << dir.filePath("out/" + file);
    // Three templates must give three different files; a clash of names would make this number
    // smaller.
    EXPECT_EQ(written.size(), 3);
    // Read with the program's own batch reader, so a name cut at "--" or trimmed by it would
    // differ from the file on disk.
    QStringList listed = transportBatchFiles(batch);
    listed.sort();
    EXPECT_EQ(listed, written);
}

// The batch file of a TRS run names each template's section, which holds its statement: run as a batch, it writes
// the same files again, also where the section's name is no table name (an umlaut, a leading digit).
TEST_F(TransieDialog, TheBatchFileOfATrsRunExportsItsTemplatesAgainInBatchMode)
{
    setGlo("isTAVEK", QStringLiteral("1"));
    // Without a description the key takes its place, so template 14 gets a name that begins with a
    // digit.
    db->exec(QString::fromUtf8("INSERT INTO vis_s1711 (sid, code, bez) VALUES (11, 'R1', 'Bericht'), (13, 'R3', "
                               "'Gaststätte'), (14, 'R4', NULL)"));
    const QString batch = dir.filePath(QStringLiteral("out/vorlagen.trs"));
    ASSERT_TRUE(exportTemplatesInTrsMode(batch));
    const QStringList written = files();
    // Three transport files, their three checksum files and the batch file.
    ASSERT_EQ(written.size(), 7) << written.join(u',').toStdString();
    const auto batchRun = [&](TfrmTransie &dlg) {
        dlg.rb3->setChecked(true);
        dlg.edStapel->setText(batch);
        ok(dlg);
    };
    EXPECT_TRUE(show({ batchRun }, QStringLiteral("vis_s1711 sid"), QStringLiteral("frmVorlagen")));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(io.texts("Error"), QStringList());
    // The batch run finds its sections by name and writes over the same files, so the list of
    // names is unchanged.
    EXPECT_EQ(files(), written);
}

TEST_F(TransieDialog, TrsModeQuotesATextKeyAndKeepsItsFileInTheFolder)
{
    setGlo("isTAVEK", QStringLiteral("1"));
    // Focuses D'7, the object whose key holds a quote.
    buildTree(4);
    const QString batch = dir.filePath(QStringLiteral("out/objekte.trs"));
    EXPECT_TRUE(show({ [&](TfrmTransie &dlg) {
        dlg.rb2->setChecked(true);
        QTest::mouseClick(dlg.chkTRS_Modus, Qt::LeftButton, {}, QPoint(5, 5));
        dlg.edTRSFile->setText(batch);
        ok(dlg);
    } }));
    const QString file = trsObjectFileName(QStringLiteral("t_obj"), QStringLiteral("Dora"), QStringLiteral("D'7"));
    EXPECT_EQ(files(), QStringList({ file, file + ".md5", "objekte.trs" }));
    TMemIniFile ini(batch);
    const QString section = RemoveFileExt(file);
    EXPECT_EQ(ini.ReadString("FILES", "1", ""), file + " ; " + section);
    // The quote is doubled inside the SQL text, and the key is put in quotes because it is a text.
    // The numeric keys of the templates stand without them.
    EXPECT_EQ(ini.ReadString(section, "SQL", ""), "SELECT * FROM T_OBJ WHERE ID = 'D''7'");
    EXPECT_EQ(importedIds(dir.filePath("out/" + file)), "D'7");
}

TEST_F(TransieDialog, ATrsRunWithAFailingObjectLeavesNoFileAndTheBatchFileAsItWas)
{
    setGlo("isTAVEK", QStringLiteral("1"));
    buildTree();
    const QString batch = dir.filePath(QStringLiteral("out/objekte.trs"));
    // An older batch file with a line of its own, so that a partly added entry would be noticed as
    // a change.
    writeFile(batch, "[FILES]\r\n1 = alt.trp ; alt\r\n");
    const QByteArray before = readFile(batch);
    EXPECT_FALSE(show({ [&](TfrmTransie &dlg) {
                           dlg.rb1->setChecked(true);
                           QTest::mouseClick(dlg.chkTRS_Modus, Qt::LeftButton, {}, QPoint(5, 5));
                           dlg.edTRSFile->setText(batch);
                           ok(dlg);
                       },
                          cancel },
        QStringLiteral("v_obj id")));
    EXPECT_EQ(shown, 2);
    // A was exported before B failed, yet its file is gone as well: the run leaves either its full
    // result or nothing.
    EXPECT_EQ(files(), QStringList({ "objekte.trs" }));
    EXPECT_EQ(readFile(batch), before);
}

TEST_F(TransieDialog, TrsFileNamesStayInTheirFolder)
{
    for (const auto &[table, bez, key, name] :
        { std::tuple { "VIS_S1711", "a/../b", "5", "a_b_5.trp" }, { "vis_s1711", "", "6", "6_6.trp" },
            { "T_OBJ", "x", "../../etc", "VORLAGE_etc.trp" }, { "T_OBJ", "x", "A\\B", "VORLAGEA_B.trp" } }) {
        // The names are built from description and key for the first two and from VORLAGE and key
        // for T_OBJ. Separators become underscores and leading steps upwards disappear: the key
        // ../../etc gives VORLAGE_etc.trp. An empty description is replaced by the key, so 6 gives
        // 6_6.trp.
        const QString made
            = trsObjectFileName(QString::fromLatin1(table), QString::fromLatin1(bez), QString::fromLatin1(key));
        EXPECT_TRUE(isConfinedFileName(made)) << made.toStdString();
        EXPECT_EQ(made, name);
    }
}

// --- Into a second database ------------------------------------------------------------------------------------

TEST_F(TransieDialog, AFileOfTheDialogImportsIntoASecondDatabaseWithEqualRows)
{
    // A with its positions, B without any, C with one: the dependents follow their objects.
    buildTree();
    // The second part of the definition links t_pos to its object through obj_id, so the positions
    // are exported with the objects chosen in the tree.
    EXPECT_TRUE(show({ exportTo("rb1", target) }, QStringLiteral("t_obj id;t_pos id obj_id=t_obj.id")));
    TestDatabase second;
    second.exec(QStringLiteral("CREATE TABLE t_obj (id varchar(20) PRIMARY KEY, sid integer, tv_own integer,"
                               " tv_pos integer, bez varchar(40), menge integer);"
                               "CREATE TABLE t_pos (id varchar(20) PRIMARY KEY, obj_id varchar(20), txt varchar(40))"));
    TovkODACConnection other;
    QTemporaryDir otherDir;
    // The second connection gets a folder of its own, apart from that of the first one.
    logOnTo(other, second.conninfo(), user, otherDir.path());
    ASSERT_TRUE(TransportImport(&other, nullptr, target, -2, nullptr, false, nullptr, false, true, QString()));
    // The same statement runs on both databases, and each row becomes one text with its columns
    // joined by bars. Comparing the two results therefore compares the columns and not just the
    // keys.
    const char *objects = "SELECT string_agg(concat_ws('|', id, sid, tv_own, tv_pos, bez, menge), ';' ORDER BY id)"
                          " FROM t_obj WHERE id IN ('A', 'B', 'C')";
    const char *positions
        = "SELECT string_agg(concat_ws('|', id, obj_id, txt), ';' ORDER BY id) FROM t_pos WHERE obj_id IN ('A', 'C')";
    EXPECT_EQ(second.scalar(QString::fromLatin1(objects)), db->scalar(QString::fromLatin1(objects)));
    EXPECT_EQ(second.scalar(QString::fromLatin1(positions)), db->scalar(QString::fromLatin1(positions)));
    // The counts show that nothing else came along: D'7 and its position P4 were not among the
    // chosen objects.
    EXPECT_EQ(second.scalar(QStringLiteral("SELECT count(*) FROM t_obj")), "3");
    EXPECT_EQ(second.scalar(QStringLiteral("SELECT count(*) FROM t_pos")), "3");
}

TEST_F(TransieDialog, WithoutADefinitionTheTableOfTheDataSetIsExportedByItsKey)
{
    buildTree(3);
    // With an empty definition the table and its key are taken from the data set itself, and the
    // focused entry C is exported.
    EXPECT_TRUE(show({ exportTo("rb2", target) }, QString()));
    EXPECT_EQ(importedIds(target), "C");
}

TEST_F(TransieDialog, TheCatalogueFormExportsTheCatalogueOfItsEntry)
{
    open(QStringLiteral("select * from t_kat order by id"));
    // No tree is built, so the current entry is the first row, K1. It names t_werte with skz 1,
    // and what is exported is those rows of t_werte and not the row of t_kat.
    EXPECT_TRUE(show({ exportTo("rb2", target) }, QStringLiteral("t_kat id"), QStringLiteral("frmKat")));
    db->exec(QStringLiteral("CREATE TABLE t_werte_alt AS SELECT * FROM t_werte; TRUNCATE t_werte"));
    EXPECT_TRUE(TransportImport(conn.get(), nullptr, target, -2, nullptr, false, nullptr, false, true, QString()));
    // W3 belongs to skz 2 and so stays out of the file.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(id, ',' ORDER BY id) FROM t_werte")), "W1,W2");
    // SetUp does not refill t_werte, so the test restores the rows itself and drops its copy.
    db->exec(QStringLiteral("TRUNCATE t_werte; INSERT INTO t_werte SELECT * FROM t_werte_alt; DROP TABLE t_werte_alt"));
}

// --- Batch mode ------------------------------------------------------------------------------------------------

TEST_F(TransieDialog, BatchModeRunsTheBatchFilesExportAfterAMissingFileWasNamed)
{
    const QString batch = dir.filePath(QStringLiteral("out/objekte.trs"));
    const QString missing = dir.filePath(QStringLiteral("fehlt.trs"));
    // The line under Files names the file to write and the section with its statement. The name
    // has no folder; the file is found below beside the batch file in out.
    writeFile(batch,
        "[Files]\r\n1 = teil.trp;t_obj\r\n[t_obj]\r\nSql = select * from t_obj where id in ('A', 'C')\r\n"
        "[options]\r\nNoTransReplicaDef=1\r\n");
    // The first step names a missing file, which is reported as an error and brings the dialog up
    // again with the batch source still chosen. The second step names the existing file and
    // completes the run.
    EXPECT_TRUE(show({ [&](TfrmTransie &dlg) {
                          dlg.rb3->setChecked(true);
                          dlg.edStapel->setText(missing);
                          ok(dlg);
                      },
        [&](TfrmTransie &dlg) {
            EXPECT_TRUE(dlg.rb3->isChecked());
            dlg.edStapel->setText(batch);
            ok(dlg);
        } }));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(io.texts("Error").value(0), "Die Datei " + missing + " wurde nicht gefunden.");
    // The file of the completed run is the one stored, not the missing one entered first, and the
    // mode 3 stands for rb3.
    EXPECT_EQ(stored("TransRep_LastBatch"), batch);
    EXPECT_EQ(stored("TransRep_Mode"), "3");
    EXPECT_EQ(importedIds(dir.filePath(QStringLiteral("out/teil.trp"))), "A,C");
}

} // namespace
