// The stored control layouts of a standard form on the real cluster: splitter and feature-tree lines saved, loaded
// (never the form's own splitter, names without a control skipped) and cleared on reset while the feature-tree row
// stays, the grid and tree-list rows under the form's label and only for lists that may save them, the selection
// dialog's list under its match definition, the user's own list layout, the "Ok" buttons, and the layout names of
// the designed grid.
#include "lib/forms/ovkStdForm.h"

#include "lib/controls/AlignLayout.h"
#include "lib/controls/FeatureTreeHooks.h"
#include "lib/controls/ovkBitBtn.h"
#include "lib/controls/ovkSplitter.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/grid/ovkDBTreeList.h"
#include "lib/macros/MacroHooks.h"
#include "lib/macros/UserLayouts.h"
#include "platform/dataset/DataSource.h"
#include "tests/lib/source/LendingLookupCache.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/platform/dataset/DataSetFixture.h"
#include "tests/support/QtPrinters.h"

#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

#include <functional>

namespace {

// A feature tree as the form sees it: a name and the height of its description area.
class TestFeatureTree : public QWidget, public IovkFeatureTree {
public:
    // The owner becomes the Qt parent, which deletes the tree and lets findChild reach it by name.
    TestFeatureTree(QWidget *Owner, const char *Name, int Height)
        : QWidget(Owner)
        , height(Height)
    {
        setObjectName(QString::fromLatin1(Name));
    }
    int HeightBeschreibung() const override { return height; }
    void setHeightBeschreibung(int Value) override { height = Value; }
    int height;
};

// The object name and the label differ on purpose: rows are stored under the label, as in
// frmKunde_10.Splitter, while the section inside a layout text uses the object name, as in
// [frmKunde.gKunden].
class TfrmKunde : public TfrmovkStdForm {
public:
    explicit TfrmKunde(TovkCustomConnection *Connection)
    {
        setObjectName(QStringLiteral("frmKunde"));
        Fconnection = Connection;
        stdFormParamsObj->Formname_Label = QStringLiteral("frmKunde_10");
        // The same object SID is passed by row() and store(); with another one they would miss the
        // rows the form writes.
        stdFormParamsObj->sObjektSID = QStringLiteral("10");
        resize(600, 400);
        splitter(QStringLiteral("splitterLinks"), alLeft);
        // This name marks the form's own splitter: its position is saved like the other's, but
        // loading must leave it alone.
        splitter(QStringLiteral("splitterForm"), alTop);
        grid = new TovkDBGrid(this);
        grid->setObjectName(QStringLiteral("gKunden"));
        setControlAlign(grid, alClient);
        ok = new TovkBitBtn(this);
        ok->setObjectName(QStringLiteral("btnOk"));
        // Written in mixed case so that a test can see the caption become "OK" when the controls
        // are loaded.
        ok->setText(QStringLiteral("Ok"));
        new TestFeatureTree(this, "mbKunde", 70);
        // The second feature tree sits inside a frame, so saving and loading must search below the
        // form's direct children. It is created after mbKunde, and the stored lines are expected
        // in that order.
        auto *frame = new TFrame(this);
        frame->setObjectName(QStringLiteral("frPruefung"));
        new TestFeatureTree(frame, "mbPruefung", 30);
    }
    // The neighbour is created and aligned first, so that the splitter on the same side lies next
    // to it and has something to resize.
    void splitter(const QString &Name, TAlign Side)
    {
        auto *neighbour = new QWidget(this);
        neighbour->resize(120, 120);
        setControlAlign(neighbour, Side);
        auto *splitter = new TovkSplitter(this);
        splitter->setObjectName(Name);
        splitter->setAlign(Side);
    }
    // The search covers nested children too. The name must be one given in the constructor,
    // because the result is used without a check.
    int position(const char *Name) const { return findChild<TovkSplitter *>(QString::fromLatin1(Name))->Position(); }
    int height(const char *Name) const { return findChild<TestFeatureTree *>(QString::fromLatin1(Name))->height; }
    void setPosition(const char *Name, int Value) const
    {
        findChild<TovkSplitter *>(QString::fromLatin1(Name))->setPosition(Value);
    }

    TovkDBGrid *grid;
    TovkBitBtn *ok;
};

// A form with a grid and a tree list (each left out when its name is empty) over one data set.
class TfrmListen : public TfrmovkStdForm {
public:
    TfrmListen(TovkCustomConnection *Connection, TDataSource *Source, const char *Name, const char *GridName,
        const char *TreeName, bool CanSave = true)
    {
        setObjectName(QString::fromLatin1(Name));
        Fconnection = Connection;
        stdFormParamsObj->Formname_Label = QStringLiteral("frmListen_10");
        stdFormParamsObj->sObjektSID = QStringLiteral("10");
        // An empty string leaves the list out and its pointer null. The first character is read
        // directly, so a null name must not be passed.
        if (*GridName) {
            grid = new TovkDBGrid(this);
            grid->setObjectName(QString::fromLatin1(GridName));
            grid->setDataSource(Source);
            grid->bCanSaveLayout = CanSave;
        }
        if (*TreeName) {
            tree = new TovkDBTreeList(this);
            tree->setObjectName(QString::fromLatin1(TreeName));
            // DELETED serves as the parent field, and a row whose value there equals the root
            // value -1 is a node at the top level.
            tree->setKeyField(QStringLiteral("ID"));
            tree->setParentField(QStringLiteral("DELETED"));
            tree->setRootValue(-1);
            tree->setDataSource(Source);
            tree->bCanSaveLayout = CanSave;
        }
    }

    // A list that was left out stays null, which is also how the forms pass "no such list" to the
    // layout methods.
    TovkDBGrid *grid = nullptr;
    TovkDBTreeList *tree = nullptr;
};

// The width of the column NAME in a grid or a tree list, which share no base.
struct ListKind {
    const char *what;
    // These functions use the form's list without a check, so a kind must be applied to a form
    // that has the list of that kind.
    std::function<QHeaderView *(const TfrmListen &)> header;
    std::function<int(const TfrmListen &)> nameColumn;
    std::function<QString(const TfrmListen &, const QString &)> layout;

    // The column is looked up by its field name on each call, so the width is still found after a
    // layout has been loaded.
    int width(const TfrmListen &Form) const { return header(Form)->sectionSize(nameColumn(Form)); }
    void setWidth(const TfrmListen &Form, int Width) const { header(Form)->resizeSection(nameColumn(Form), Width); }
};

// The address of this object identifies the grid kind in listForm, so callers must pass this
// object itself and not a copy.
const ListKind GridKind { "grid", [](const TfrmListen &f) { return f.grid->view()->horizontalHeader(); },
    [](const TfrmListen &f) { return f.grid->FindColumnByFieldName(QStringLiteral("NAME"), true); },
    [](const TfrmListen &f, const QString &section) { return f.grid->getLayout(section); } };
const ListKind TreeKind { "tree list", [](const TfrmListen &f) { return f.tree->view()->header(); },
    [](const TfrmListen &f) { return f.tree->FindColumnByFieldName(QStringLiteral("NAME")); },
    [](const TfrmListen &f, const QString &section) { return f.tree->getLayout(section); } };

// It must differ from the designed width of the column, or a layout that was never applied would
// go unnoticed; the round-trip test asserts this first.
constexpr int ArrangedWidth = 177;

class StdFormLayouts : public RequestFixture {
protected:
    // The database is created once for the suite and shared by its tests, which is why SetUp
    // empties the layout table each time.
    static void SetUpTestSuite() { createDatabase(""); }
    void SetUp() override
    {
        // The base comes first because it provides the connection and database used in the rest of
        // SetUp. The previous hooks are kept so that TearDown can put them back.
        RequestFixture::SetUp();
        SetDefaultConnection(conn.get());
        before = installMacroHooks();
        setGlo("GloUserSID", QStringLiteral("5"));
        // The reading query leaves out rows marked as deleted, so a row that was only marked would
        // look the same to row() as one that is gone.
        setGlo("GloS5010_SQL", QStringLiteral("select * from vis_s5010 where deleted = 0"));
        db->exec(QStringLiteral("DELETE FROM vis_s5010"));
        cache = std::make_unique<LendingLookupCache>(conn.get());
        form = std::make_unique<TfrmKunde>(conn.get());
    }
    void TearDown() override
    {
        // The form and the cache were given the raw connection pointer, so they go before the base
        // fixture is torn down.
        form.reset();
        cache.reset();
        installDataRequestHooks(before);
        SetDefaultConnection(nullptr);
        RequestFixture::TearDown();
    }
    // A "-" comes back when nothing is stored, and the tests compare with it to prove that a row
    // is absent. Kind 5 holds the form's rows, kind 2 those of a match definition.
    QString row(const QString &code, int kind = 5) const
    {
        return getUserLayout(conn.get(), kind, code, QStringLiteral("-"), QStringLiteral("10"), QString(), QString(),
            QStringLiteral("layout"));
    }
    void store(const QString &code, const QString &text, int kind = 5) const
    {
        // A failed ASSERT leaves this helper only, not the calling test, which goes on with the
        // failure recorded.
        ASSERT_TRUE(saveUserLayout(conn.get(), kind, code, text, QStringLiteral("10"), QString()));
    }
    // A form named Name with the list of that kind named ListName, and no list of the other kind.
    std::unique_ptr<TfrmListen> listForm(
        const ListKind &Kind, const char *Name, const char *ListName, bool CanSave = true)
    {
        // The kinds are compared by address, so anything other than GridKind itself yields a form
        // with a tree list.
        const bool grid = &Kind == &GridKind;
        return std::make_unique<TfrmListen>(
            conn.get(), &source, Name, grid ? ListName : "", grid ? "" : ListName, CanSave);
    }
    // To be called before a list form is created, so that its list is bound to a source that
    // already has an open data set.
    void openData()
    {
        data = makeDataSet({ { 1, "Anna", -1, 1.0, {} }, { 2, "Bernd", -1, 2.0, {} } });
        data->Open();
        source.setDataSet(data.get());
    }

    // Declared before the source, so that the source, which refers to it, is destroyed first.
    std::unique_ptr<TDataSet> data;
    TDataSource source;

    DataRequestHooks before;
    std::unique_ptr<LendingLookupCache> cache;
    std::unique_ptr<TfrmKunde> form;
};

} // namespace

TEST_F(StdFormLayouts, splitterLinesRoundTripButNeverMoveTheFormsSplitter)
{
    form->setPosition("splitterLinks", 150);
    form->setPosition("splitterForm", 90);
    ASSERT_TRUE(form->saveFormControls());
    EXPECT_EQ(row(QStringLiteral("frmKunde_10.Splitter")), QStringLiteral("splitterLinks=150\r\nsplitterForm=90"));

    // The stored text mixes usable and unusable lines: one for a splitter that does not exist and
    // one without an equals sign. Neither may make loading fail. Of the other two, splitterLinks
    // moves from 150 to 210, while splitterForm keeps its 90 in spite of the stored 40.
    store(QStringLiteral("frmKunde_10.Splitter"),
        QStringLiteral("splitterLinks=210\r\nsplitterForm=40\r\nsplitterFehlt=10\r\nohne Wert"));
    ASSERT_TRUE(form->loadFormControls(false));
    EXPECT_EQ(form->position("splitterLinks"), 210);
    EXPECT_EQ(form->position("splitterForm"), 90);
    EXPECT_EQ(form->ok->text(), QStringLiteral("OK"));
}

TEST_F(StdFormLayouts, featureTreeHeightsRoundTripInTheFormsOrder)
{
    ASSERT_TRUE(form->saveFormControls());
    EXPECT_EQ(row(QStringLiteral("frmKunde_10.SplitterMB")), QStringLiteral("mbKunde=70\r\nmbPruefung=30"));

    // The lines are in another order than the form writes them and include an unknown name, so the
    // heights must be assigned by name and not by position.
    store(QStringLiteral("frmKunde_10.SplitterMB"), QStringLiteral("mbPruefung=45\r\nmbFehlt=10\r\nmbKunde=120"));
    ASSERT_TRUE(form->loadFormControls(false));
    EXPECT_EQ(form->height("mbKunde"), 120);
    EXPECT_EQ(form->height("mbPruefung"), 45);
}

TEST_F(StdFormLayouts, resetClearsGridsAndSplittersButKeepsTheFeatureTrees)
{
    store(QStringLiteral("frmKunde_10.Splitter"), QStringLiteral("splitterLinks=210"));
    store(QStringLiteral("frmKunde_10.SplitterMB"), QStringLiteral("mbKunde=80"));
    store(QStringLiteral("frmKunde_10.gKunden"), QStringLiteral("[frmKunde.gKunden]"));
    // Reset removes the splitter and grid rows, so reading them gives the "-" default, and it must
    // leave the SplitterMB row untouched.
    ASSERT_TRUE(form->resetFormControls());
    EXPECT_EQ(row(QStringLiteral("frmKunde_10.Splitter")), QStringLiteral("-"));
    EXPECT_EQ(row(QStringLiteral("frmKunde_10.gKunden")), QStringLiteral("-"));
    EXPECT_EQ(row(QStringLiteral("frmKunde_10.SplitterMB")), QStringLiteral("mbKunde=80"));
}

TEST_F(StdFormLayouts, theSelectionDialogKeepsNoFormLayouts)
{
    // The object name alone turns the form into the selection dialog; the label stays frmKunde_10.
    // Both calls still report success although they write nothing.
    form->setObjectName(QStringLiteral("frmMatchDlg"));
    ASSERT_TRUE(form->saveFormControls());
    ASSERT_TRUE(form->resetFormControls());
    // The count runs past the reading query, so a row that was written and then marked as deleted
    // would show up too.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM vis_s5010")), QStringLiteral("0"));
}

TEST_F(StdFormLayouts, listLayoutsRoundTripOnlyForListsThatMaySaveThem)
{
    openData();
    for (const ListKind *kind : { &GridKind, &TreeKind }) {
        SCOPED_TRACE(kind->what);
        const auto saving = listForm(*kind, "frmListen", "lKunden");
        const QString code = QStringLiteral("frmListen_10.lKunden");
        const int designed = kind->width(*saving);
        // If both widths were equal, the check that nothing was applied could not be told from the
        // one that the layout was.
        ASSERT_NE(designed, ArrangedWidth);
        kind->setWidth(*saving, ArrangedWidth);
        ASSERT_TRUE(saving->saveFormControls());
        // Kept as text, so that the later attempt by the refused list can be compared with it
        // character by character. The tree list pass uses the same code and replaces what the grid
        // stored.
        const QString stored = row(code);
        ASSERT_NE(stored, QStringLiteral("-"));

        // A fresh form starts at the designed width, so any change must come from the database and
        // not from the form that saved.
        const auto loading = listForm(*kind, "frmListen", "lKunden");
        ASSERT_TRUE(loading->loadFormControls(false));
        EXPECT_EQ(kind->width(*loading), designed) << "list layouts only when asked for";
        ASSERT_TRUE(loading->loadFormControls(true));
        EXPECT_EQ(kind->width(*loading), ArrangedWidth);

        // This list is barred in both directions: its 60 must not reach the stored row, and the
        // stored 177 must not reach the list.
        const auto refused = listForm(*kind, "frmListen", "lKunden", false);
        kind->setWidth(*refused, 60);
        ASSERT_TRUE(refused->saveFormControls());
        EXPECT_EQ(row(code), stored) << "a list that may not save its layout leaves the stored one";
        ASSERT_TRUE(refused->loadFormControls(true));
        EXPECT_EQ(kind->width(*refused), 60);
    }
}

TEST_F(StdFormLayouts, theSelectionDialogsListTakesTheLayoutOfItsMatchDefinition)
{
    openData();
    const struct {
        const ListKind *kind;
        const char *list;
    } cases[] = { { &GridKind, "gMatch" }, { &TreeKind, "tvMatch" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.list);
        const auto arranged = listForm(*c.kind, "frmListen", c.list);
        const int designed = c.kind->width(*arranged);
        c.kind->setWidth(*arranged, ArrangedWidth);
        const QString layout = c.kind->layout(*arranged, QStringLiteral("s17_Layout"));
        // Stored twice under different codes and kinds. The dialog has to pick the kind 2 row by
        // its match definition; the kind 5 row is a decoy.
        store(QStringLiteral("MD_KUNDE"), layout, 2);
        // A form row of the same name is not the dialog's.
        store(QStringLiteral("frmListen_10.") + QString::fromLatin1(c.list), layout);

        const auto dialog = listForm(*c.kind, "frmMatchDlg", c.list);
        ASSERT_TRUE(dialog->loadFormControls(true));
        EXPECT_EQ(c.kind->width(*dialog), designed) << "without a match definition nothing is applied";
        // The form key names the match definition. Without it even loadFormControls(true) applies
        // nothing; with it the layout is applied even for false, so the flag does not govern the
        // dialog's list.
        dialog->sFormKey = QStringLiteral("MD_KUNDE");
        ASSERT_TRUE(dialog->loadFormControls(false));
        EXPECT_EQ(c.kind->width(*dialog), ArrangedWidth);
        // Restoring deletes the stored row and returns the list to its designed width. That works
        // only if the designed layout was taken before the stored one was applied, so loading has
        // to keep that order.
        dialog->layoutUserRestore(
            conn.get(), dialog->grid, dialog->tree, 2, QStringLiteral("MD_KUNDE"), QStringLiteral("10"), QString());
        EXPECT_EQ(c.kind->width(*dialog), designed) << "the designed layout was taken before";
        EXPECT_EQ(row(QStringLiteral("MD_KUNDE"), 2), QStringLiteral("-"));
    }
}

TEST_F(StdFormLayouts, theUsersListLayoutIsTheVisibleGridsElseTheTreeLists)
{
    openData();
    TfrmListen dialog(conn.get(), &source, "frmMatchDlg", "gMatch", "tvMatch");
    // Hiding the grid makes the tree list the one to save. Only the tree list is widened, and the
    // stored row is compared with its layout.
    dialog.grid->hide();
    TreeKind.setWidth(dialog, ArrangedWidth);
    const QString code = QStringLiteral("MD_KUNDE");
    ASSERT_TRUE(
        dialog.layoutUserSave(conn.get(), dialog.grid, dialog.tree, 2, code, QStringLiteral("10"), QString(), true));
    EXPECT_EQ(row(code, 2), TreeKind.layout(dialog, QStringLiteral("s17_Layout")));
    EXPECT_EQ(io.texts(QStringLiteral("Info")),
        QStringList { QStringLiteral("Die Tabellenansicht wurde als Standard für den aktuellen Nutzer gespeichert.") });

    // Nothing to take a layout from: the stored one stays and the user hears it was not saved.
    io.clear();
    const QString stored = row(code, 2);
    // The grid is still hidden and no tree list is passed, so there is no layout to take. The call
    // must return false and leave the row of the first save as it was.
    EXPECT_FALSE(
        dialog.layoutUserSave(conn.get(), dialog.grid, nullptr, 2, code, QStringLiteral("10"), QString(), true));
    EXPECT_EQ(row(code, 2), stored);
    EXPECT_EQ(io.texts(QStringLiteral("Info")),
        QStringList {
            QStringLiteral("Die Tabellenansicht wurde NICHT als Standard für den aktuellen Nutzer gespeichert.") });
}

TEST(StdFormGridLayout, theDesignedGridNameBecomesTheFormsComponent)
{
    // A plain object is enough, since the conversion is expected to take just the object name from
    // it.
    QObject form;
    form.setObjectName(QStringLiteral("frmKunde"));
    // The designer's prefix is replaced regardless of case, and what follows it is kept:
    // [dlggridlayout.GGRIDLAYOUT_TABLEVIEW_Col_a] becomes [frmKunde.tvKunden_Col_a].
    EXPECT_EQ(
        TfrmovkStdForm::convertGridLayout(&form,
            QStringLiteral("[DlgGridLayout.gGridLayout_TableView]\r\n[dlggridlayout.GGRIDLAYOUT_TABLEVIEW_Col_a]"),
            QStringLiteral("tvKunden")),
        QStringLiteral("[frmKunde.tvKunden]\r\n[frmKunde.tvKunden_Col_a]"));
}
