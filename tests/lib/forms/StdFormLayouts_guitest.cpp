// The stored control layouts of a standard form on the real cluster: splitter lines saved, loaded (never the
// form's own splitter, names without a control skipped) and cleared on reset while the feature-tree row stays,
// the grid rows under the form's label, the "Ok" buttons, and the layout names of the designed grid.
#include "lib/forms/ovkStdForm.h"

#include "lib/controls/AlignLayout.h"
#include "lib/controls/ovkBitBtn.h"
#include "lib/controls/ovkSplitter.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/macros/MacroHooks.h"
#include "lib/macros/UserLayouts.h"
#include "tests/lib/source/LendingLookupCache.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"

namespace {

class TfrmKunde : public TfrmovkStdForm {
public:
    explicit TfrmKunde(TovkCustomConnection *Connection)
    {
        setObjectName(QStringLiteral("frmKunde"));
        Fconnection = Connection;
        stdFormParamsObj->Formname_Label = QStringLiteral("frmKunde_10");
        stdFormParamsObj->sObjektSID = QStringLiteral("10");
        resize(600, 400);
        splitter(QStringLiteral("splitterLinks"), alLeft);
        splitter(QStringLiteral("splitterForm"), alTop);
        grid = new TovkDBGrid(this);
        grid->setObjectName(QStringLiteral("gKunden"));
        setControlAlign(grid, alClient);
        ok = new TovkBitBtn(this);
        ok->setObjectName(QStringLiteral("btnOk"));
        ok->setText(QStringLiteral("Ok"));
    }
    void splitter(const QString &Name, TAlign Side)
    {
        auto *neighbour = new QWidget(this);
        neighbour->resize(120, 120);
        setControlAlign(neighbour, Side);
        auto *splitter = new TovkSplitter(this);
        splitter->setObjectName(Name);
        splitter->setAlign(Side);
    }
    int position(const char *Name) const { return findChild<TovkSplitter *>(QString::fromLatin1(Name))->Position(); }
    void setPosition(const char *Name, int Value) const
    {
        findChild<TovkSplitter *>(QString::fromLatin1(Name))->setPosition(Value);
    }

    TovkDBGrid *grid;
    TovkBitBtn *ok;
};

class StdFormLayouts : public RequestFixture {
protected:
    static void SetUpTestSuite() { createDatabase(""); }
    void SetUp() override
    {
        RequestFixture::SetUp();
        SetDefaultConnection(conn.get());
        before = installMacroHooks();
        setGlo("GloUserSID", QStringLiteral("5"));
        setGlo("GloS5010_SQL", QStringLiteral("select * from vis_s5010 where deleted = 0"));
        db->exec(QStringLiteral("DELETE FROM vis_s5010"));
        cache = std::make_unique<LendingLookupCache>(conn.get());
        form = std::make_unique<TfrmKunde>(conn.get());
    }
    void TearDown() override
    {
        form.reset();
        cache.reset();
        installDataRequestHooks(before);
        SetDefaultConnection(nullptr);
        RequestFixture::TearDown();
    }
    QString row(const QString &code) const
    {
        return getUserLayout(conn.get(), 5, code, QStringLiteral("-"), QStringLiteral("10"), QString(), QString(),
            QStringLiteral("layout"));
    }
    void store(const QString &code, const QString &text) const
    {
        ASSERT_TRUE(saveUserLayout(conn.get(), 5, code, text, QStringLiteral("10"), QString()));
    }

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

    store(QStringLiteral("frmKunde_10.Splitter"),
        QStringLiteral("splitterLinks=210\r\nsplitterForm=40\r\nsplitterFehlt=10\r\nohne Wert"));
    ASSERT_TRUE(form->loadFormControls(false));
    EXPECT_EQ(form->position("splitterLinks"), 210);
    EXPECT_EQ(form->position("splitterForm"), 90);
    EXPECT_EQ(form->ok->text(), QStringLiteral("OK"));
}

TEST_F(StdFormLayouts, resetClearsGridsAndSplittersButKeepsTheFeatureTrees)
{
    store(QStringLiteral("frmKunde_10.Splitter"), QStringLiteral("splitterLinks=210"));
    store(QStringLiteral("frmKunde_10.SplitterMB"), QStringLiteral("mbKunde=80"));
    store(QStringLiteral("frmKunde_10.gKunden"), QStringLiteral("[frmKunde.gKunden]"));
    ASSERT_TRUE(form->resetFormControls());
    EXPECT_EQ(row(QStringLiteral("frmKunde_10.Splitter")), QStringLiteral("-"));
    EXPECT_EQ(row(QStringLiteral("frmKunde_10.gKunden")), QStringLiteral("-"));
    EXPECT_EQ(row(QStringLiteral("frmKunde_10.SplitterMB")), QStringLiteral("mbKunde=80"));
}

TEST_F(StdFormLayouts, theSelectionDialogKeepsNoFormLayouts)
{
    form->setObjectName(QStringLiteral("frmMatchDlg"));
    ASSERT_TRUE(form->saveFormControls());
    ASSERT_TRUE(form->resetFormControls());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM vis_s5010")), QStringLiteral("0"));
}

TEST(StdFormGridLayout, theDesignedGridNameBecomesTheFormsComponent)
{
    QObject form;
    form.setObjectName(QStringLiteral("frmKunde"));
    EXPECT_EQ(
        TfrmovkStdForm::convertGridLayout(&form,
            QStringLiteral("[DlgGridLayout.gGridLayout_TableView]\r\n[dlggridlayout.GGRIDLAYOUT_TABLEVIEW_Col_a]"),
            QStringLiteral("tvKunden")),
        QStringLiteral("[frmKunde.tvKunden]\r\n[frmKunde.tvKunden_Col_a]"));
}
