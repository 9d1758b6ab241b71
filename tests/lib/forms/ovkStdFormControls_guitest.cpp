// Preparing a standard form's components when it is opened: each class gets what it needs of the form, a
// descendant may take a component over, the grids finish loading with the form's icons and, except the list, keep
// no option set of their own, and the tree lists may save their layouts.
#include "lib/controls/ovkImageList.h"
#include "lib/controls/ovkLabel.h"
#include "lib/controls/ovkSplitter.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/forms/ovkStdForm.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/grid/ovkDBTreeList.h"
#include "lib/source/ovkDatasource.h"
#include "tests/lib/forms/StdFormDatabase.h"
#include "tests/support/QtPrinters.h"

#include <QLineEdit>

namespace {

// The component is created as a child of AOwner, which deletes it, so callers never free the
// result. Its object name is what part() later searches for and what the form's preparation hook
// compares.
template <class T, class Owner> T *make(Owner *AOwner, const char *Name)
{
    auto *component = new T(AOwner);
    component->setObjectName(QString::fromLatin1(Name));
    return component;
}

// A form whose components start with values that differ from the expected result, so each test can
// tell a value that initialising changed from one it left alone.
class TfrmTeile : public TfrmovkStdForm {
public:
    explicit TfrmTeile(const char *Name)
    {
        setObjectName(QString::fromLatin1(Name));
        setFont(QFont(QStringLiteral("Liberation Serif")));
        // The flag is raised on all five grids beforehand; a grid that still has it after init()
        // was not touched in this respect, one without it had it cleared.
        for (const char *grid : { "gList", "gMatchFilterGrid", "gMatch", "gDaten", "gEigen" })
            make<TovkDBGrid>(this, grid)->bChangeColumnNamesWhenSaveLayout = true;
        make<TovkDBTreeList>(this, "tvDaten");
        make<TovkDatasource>(this, "dsMain");
        make<TovkSplitter>(this, "splLinks");
        // A file name set in advance must survive init(), while splLinks, left without one, takes
        // the global name.
        make<TovkSplitter>(this, "splFest")->IniFileName = QStringLiteral("fest.ini");
        auto *frame = make<TFrame>(this, "frUnten");
        // Qt::StrongFocus includes Qt::TabFocus, so there is a Tab bit for init() to remove.
        frame->setFocusPolicy(Qt::StrongFocus);
        make<TovkSplitter>(frame, "splUnten");
        make<TovkLabel>(this, "lblName")->setFrameShape(QFrame::Box);
        make<QLabel>(this, "lblPlain");
        make<QLineEdit>(this, "edName")->setMinimumWidth(150);
        make<TovkClientDataSet>(this, "cdsDaten");
        // This data set gets no name on purpose: it must end up without a remote server, unlike
        // cdsDaten.
        new TovkClientDataSet(this);
    }

    // Setting bDone reports the component as handled, and the form then skips its own preparation
    // of it. The assignment also writes false for every other component, so those get the standard
    // treatment.
    void setFormControlsControl(QObject *ctrl, bool &bDone) override
    {
        // The descendant prepares this grid itself.
        bDone = ctrl->objectName() == u"gEigen" || ctrl->objectName() == u"tvEigen";
    }

    // The search is recursive, so it also finds splUnten inside frUnten. It gives null for an
    // unknown name or a wrong type, and the tests mostly dereference the result directly.
    template <class T> T *part(const char *Name) const { return findChild<T *>(QString::fromLatin1(Name)); }
};

class StdFormControls : public StdFormDatabase {
protected:
    static void SetUpTestSuite()
    {
        createDatabase("INSERT INTO vis_s5200 (sid, code, bez) VALUES (30, 'TEIL', 'Teile');");
    }

    // Initialises the form for the object code TEIL, the one inserted by SetUpTestSuite(), and
    // returns the form's result, 0 on success. The fields are assigned after InitCallParams() so
    // that its initial values cannot replace them.
    int init(TfrmovkStdForm &Form, TovkImageList *Icons = nullptr)
    {
        TovkCallParams params;
        InitCallParams(params);
        params.IconsKlein = Icons;
        params.Conn = conn.get();
        params.sObjectCode = QStringLiteral("TEIL");
        return Form.FormInitParams(params);
    }
};

TEST_F(StdFormControls, eachClassGetsWhatItNeedsOfTheForm)
{
    // The global must be set before init(), which hands it to the splitters.
    setGlo("GloInifile", QStringLiteral("tavek.ini"));
    TfrmTeile form("frmTeile");
    ASSERT_EQ(init(form), 0);
    EXPECT_EQ(form.part<TovkDatasource>("dsMain")->ObjektCode(), QStringLiteral("TEIL"));
    EXPECT_EQ(form.part<TovkSplitter>("splLinks")->IniFileName, QStringLiteral("tavek.ini"));
    EXPECT_EQ(form.part<TovkSplitter>("splFest")->IniFileName, QStringLiteral("fest.ini"));
    EXPECT_EQ(form.part<TovkSplitter>("splUnten")->CompName, QStringLiteral("frUnten.splUnten"));
    EXPECT_EQ(form.part<TovkLabel>("lblName")->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(form.part<TovkLabel>("lblName")->font().family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(form.part<QLabel>("lblPlain")->font().family(), QStringLiteral("Liberation Serif"));
    // Only the Tab bit is tested; the frame may still take the focus by a click.
    EXPECT_FALSE(form.part<TFrame>("frUnten")->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(form.part<QLineEdit>("edName")->minimumWidth(), 0);
    const auto *named = form.part<TovkClientDataSet>("cdsDaten");
    EXPECT_EQ(named->RemoteServer(), conn.get());
    EXPECT_EQ(named->ProviderName(), QStringLiteral("p0"));
    // The null name matches data sets of every name, so the loop picks out the unnamed ones
    // itself.
    for (const TovkClientDataSet *dataSet : form.findChildren<TovkClientDataSet *>(QString())) {
        if (dataSet->objectName().isEmpty()) {
            EXPECT_EQ(dataSet->RemoteServer(), nullptr) << "an unnamed data set is left alone";
        }
    }
}

TEST_F(StdFormControls, everyGridButTheListLoadsAllRecords)
{
    const struct {
        const char *form;
        const char *grid;
        // False covers two situations: the form's list grid, and a grid the descendant took over.
        // Which grid is the list depends on the form's name: gMatch is one on frmMatchDlg but
        // loads everything on frmTeile.
        bool loadsAll;
    } cases[] = {
        { "frmTeile", "gList", false },
        { "frmTeile", "gMatchFilterGrid", false },
        { "frmTeile", "gDaten", true },
        { "frmTeile", "gMatch", true },
        { "frmMatchDlg", "gMatch", false },
        { "frmMatchDlg", "gDaten", true },
        // Taken over by the descendant.
        { "frmTeile", "gEigen", false },
    };
    for (const auto &c : cases) {
        TfrmTeile form(c.form);
        ASSERT_EQ(init(form), 0);
        const TovkDBGrid *grid = form.part<TovkDBGrid>(c.grid);
        const std::string at = std::string(c.form) + " " + c.grid;
        EXPECT_EQ(grid->ovkGridOptions().testFlag(ovkLoadAllRecords), c.loadsAll) << at;
        // The constructor raised this flag, so gDaten (loadsAll true) must have lost it, while
        // gList and the untouched gEigen (both false) keep it.
        EXPECT_EQ(grid->bChangeColumnNamesWhenSaveLayout, !c.loadsAll) << at;
        // Separates the taken-over grid from the lists, which are prepared although they do not
        // load all records.
        const bool prepared = QByteArray(c.grid) != "gEigen";
        EXPECT_EQ(grid->bCanSaveLayout, prepared) << at;
        EXPECT_EQ(form.alControlsGrid.contains(grid), prepared) << at;
        EXPECT_EQ(grid->gridAction(QStringLiteral("actovkGridKontextMenu")) != nullptr, prepared)
            << at << ": the grid finished loading";
    }
}

TEST_F(StdFormControls, gridsAndTreeListsTakeTheFormsSmallIconsAndMaySaveTheirLayouts)
{
    // Declared before the form, so it is destroyed after it: the form's grids and trees hold
    // pointers to this list.
    TovkImageList icons;
    icons.Add(QPixmap(16, 16));
    TfrmTeile form("frmTeile");
    // Added before init(), since components are prepared there; its name is one that
    // setFormControlsControl() claims.
    make<TovkDBTreeList>(&form, "tvEigen");
    ASSERT_EQ(init(form, &icons), 0);
    const auto *tree = form.part<TovkDBTreeList>("tvDaten");
    EXPECT_TRUE(tree->bCanSaveLayout);
    // Comparing addresses shows that the tree shares the caller's list instead of holding a copy.
    EXPECT_EQ(tree->ovkImageList, &icons);
    EXPECT_EQ(form.part<TovkDBGrid>("gDaten")->ovkImageList(), &icons);
    const auto *own = form.part<TovkDBTreeList>("tvEigen");
    EXPECT_FALSE(own->bCanSaveLayout) << "taken over by the descendant";
    EXPECT_EQ(own->ovkImageList, nullptr);
}

} // namespace
