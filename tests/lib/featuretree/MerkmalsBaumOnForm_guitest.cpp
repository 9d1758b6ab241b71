// Two feature trees on a standard form on the cluster: the form's stored layouts bring back the heights of their
// description areas, and the form's enabling reaches tree and tool bar.
#include "lib/controls/ControlState.h"
#include "lib/controls/ovkBitBtn.h"
#include "lib/featuretree/ovkMerkmalsBaum.h"
#include "lib/forms/ovkStdForm.h"
#include "lib/macros/MacroHooks.h"
#include "lib/macros/UserLayouts.h"
#include "tests/lib/source/LendingLookupCache.h"
#include "tests/lib/source/RequestFixture.h"

#include <QVBoxLayout>

namespace {

// The two trees share one client-aligned area, so nothing but their object names tells them apart
// in a stored layout.
class TfrmPruefung : public TfrmovkStdForm {
public:
    explicit TfrmPruefung(TovkCustomConnection *Connection)
    {
        setObjectName(QStringLiteral("frmPruefung"));
        Fconnection = Connection;
        // This name with ".SplitterMB" appended is the key under which the description heights are
        // read back below.
        stdFormParamsObj->Formname_Label = QStringLiteral("frmPruefung_10");
        stdFormParamsObj->sObjektSID = QStringLiteral("10");
        resize(600, 700);
        auto *area = new QWidget(this);
        setControlAlign(area, alClient);
        auto *layout = new QVBoxLayout(area);
        for (const char *name : { "mbBetrieb", "mbMaengel" }) {
            auto *tree = new TovkCustomMerkmalsBaum(area);
            // The object name becomes the left side of the stored line, as in "mbBetrieb=70", so
            // it must be unique on the form.
            tree->setObjectName(QString::fromLatin1(name));
            layout->addWidget(tree);
            trees << tree;
        }
    }
    // Not owned here: the trees belong to the area and through it to the form. Index 0 is
    // mbBetrieb, index 1 mbMaengel.
    QList<TovkCustomMerkmalsBaum *> trees;
};

class MerkmalsBaumOnForm : public RequestFixture {
protected:
    static void SetUpTestSuite() { createDatabase(""); }
    void SetUp() override
    {
        RequestFixture::SetUp();
        SetDefaultConnection(conn.get());
        // The hooks that were in place are kept, so that TearDown can put them back for the next
        // test.
        before = installMacroHooks();
        setGlo("GloUserSID", QStringLiteral("5"));
        setGlo("GloS5010_SQL", QStringLiteral("select * from vis_s5010 where deleted = 0"));
        // The database is created once for the whole suite, so the test empties the table instead
        // of relying on what is in it.
        db->exec(QStringLiteral("DELETE FROM vis_s5010"));
        cache = std::make_unique<LendingLookupCache>(conn.get());
        form = std::make_unique<TfrmPruefung>(conn.get());
        form->show();
    }
    void TearDown() override
    {
        // The form goes first, while the lookup cache, the hooks and the default connection it was
        // built with still exist.
        form.reset();
        cache.reset();
        installDataRequestHooks(before);
        SetDefaultConnection(nullptr);
        RequestFixture::TearDown();
    }

    DataRequestHooks before;
    std::unique_ptr<LendingLookupCache> cache;
    std::unique_ptr<TfrmPruefung> form;
};

TEST_F(MerkmalsBaumOnForm, theStoredLayoutsBringBothDescriptionHeightsBack)
{
    form->trees[0]->setHeightBeschreibung(70);
    form->trees[1]->setHeightBeschreibung(40);
    ASSERT_TRUE(form->saveFormControls());
    // One line per tree in the order of creation, separated by CR LF and without a line break at
    // the end.
    EXPECT_EQ(getUserLayout(conn.get(), 5, QStringLiteral("frmPruefung_10.SplitterMB"), QStringLiteral("-"),
                  QStringLiteral("10"), QString(), QString(), QStringLiteral("layout")),
        QStringLiteral("mbBetrieb=70\r\nmbMaengel=40"));
    // 20 differs from both stored heights, so 70 and 40 can only come back through the load.
    form->trees[0]->setHeightBeschreibung(20);
    form->trees[1]->setHeightBeschreibung(20);
    ASSERT_TRUE(form->loadFormControls(false));
    EXPECT_EQ(form->trees[0]->HeightBeschreibung(), 70);
    EXPECT_EQ(form->trees[1]->HeightBeschreibung(), 40);
}

TEST_F(MerkmalsBaumOnForm, enablingTheFormsControlsReachesTreeAndToolBar)
{
    TovkCustomMerkmalsBaum *tree = form->trees[0];
    TovkToolButton *button = tree->ToolButtons().Add();
    // The call names the form, not the tree, so it has to descend through the area to the tree and
    // on to the button in its tool bar.
    ctrlEnableAll(form.get(), false);
    EXPECT_FALSE(tree->CanEdit());
    EXPECT_FALSE(button->Button()->isEnabled());
    ctrlEnableAll(form.get(), true);
    EXPECT_TRUE(tree->CanEdit());
    EXPECT_TRUE(button->Button()->isEnabled());
}

} // namespace
