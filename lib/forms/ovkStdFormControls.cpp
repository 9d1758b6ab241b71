// Preparing the standard form's components when it is initialised: each class gets what it needs of the form.
#include "lib/forms/ovkStdForm.h"

#include "lib/controls/ComponentFinding.h"
#include "lib/controls/FormSettings.h"
#include "lib/controls/ovkBitBtn.h"
#include "lib/controls/ovkImageList.h"
#include "lib/controls/ovkLabel.h"
#include "lib/controls/ovkPanel.h"
#include "lib/controls/ovkPlainControls.h"
#include "lib/controls/ovkSplitter.h"
#include "lib/data/GloParams.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/grid/ovkDBTreeList.h"
#include "lib/source/ovkDatasource.h"

#include <QLabel>

namespace {

// Walks over the form's components and gives them what they need of it, such as the font family,
// icons, an ini file name or the database connection. setFormControls lists the components and
// offers each to setFormControlsControl; those not claimed there go on to prepareComponent, which
// picks a rule by class. prepareGrid also collects the grids in alControlsGrid, and
// InitAfterLoaded is called on them once the whole list has been prepared. Fconnection must be set
// beforehand, or connectComponent is not reached and data sets keep the connection they have.
void dropSizeConstraints(QWidget *Control)
{
    Control->setMinimumSize(0, 0);
    Control->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// Only the family is taken over: the control's font is copied, changed and set again, so a bold 12
// point label stays bold and 12 point.
void takeFontName(QWidget *Control, const QWidget *Form)
{
    QFont font = Control->font();
    font.setFamily(Form->font().family());
    Control->setFont(font);
}

} // namespace

int TfrmovkStdForm::setFormControls()
{
    TovkComponentList components;
    formListComponents(this, components, true, QString());
    for (int i = 0; i < components.count(); ++i) {
        QObject *component = components.getComponent(i);
        bool bDone = false;
        // The flag starts at false for each component; setting it to true skips both the size
        // reset and prepareComponent for that component.
        setFormControlsControl(component, bDone);
        if (bDone || !component)
            continue;
        auto *control = qobject_cast<QWidget *>(component);
        if (control && !qobject_cast<QMenu *>(control))
            dropSizeConstraints(control);
        prepareComponent(component, components.name(i));
    }
    // Before any stored layout is applied, each grid hooks its view's events.
    for (TovkDBGrid *grid : std::as_const(alControlsGrid))
        grid->InitAfterLoaded();
    return 1;
}

// The first rule of the component's class applies.
void TfrmovkStdForm::prepareComponent(QObject *Component, const QString &ListName)
{
    if (auto *source = qobject_cast<TovkDatasource *>(Component)) {
        source->setObjektCode(stdFormParamsObj->sObjektCode);
    } else if (auto *splitter = qobject_cast<TovkSplitter *>(Component)) {
        // A splitter that already names an ini file keeps it; a name made of blanks counts as
        // none.
        if (splitter->IniFileName.trimmed().isEmpty())
            splitter->IniFileName = gloText(QStringLiteral("GloInifile"));
        splitter->CompName = ListName;
    } else if (auto *grid = qobject_cast<TovkDBGrid *>(Component)) {
        prepareGrid(grid);
    } else if (auto *tree = qobject_cast<TovkDBTreeList *>(Component)) {
        tree->bCanSaveLayout = true;
        tree->ovkImageList = smallIcons();
    } else if (qobject_cast<TovkPopupMenu *>(Component)) {
        // Its icons come from the form (smallIcons) when it shows them.
    } else if (auto *label = qobject_cast<TovkLabel *>(Component)) {
        label->setFrameShape(QFrame::NoFrame);
        takeFontName(label, this);
    } else if (qobject_cast<QLabel *>(Component) || qobject_cast<TovkBitBtn *>(Component)) {
        takeFontName(static_cast<QWidget *>(Component), this);
    } else if (qobject_cast<TovkPanel *>(Component)) {
    } else if (auto *frame = qobject_cast<TFrame *>(Component)) {
        // Clears just the tab bit: a StrongFocus frame (11) becomes 10 and can still be focused by
        // a click.
        frame->setFocusPolicy(Qt::FocusPolicy(frame->focusPolicy() & ~Qt::TabFocus));
    } else if (Fconnection) {
        connectComponent(Component);
    }
}

void TfrmovkStdForm::prepareGrid(TovkDBGrid *Grid)
{
    alControlsGrid.append(Grid);
    Grid->bCanSaveLayout = true;
    Grid->setovkImageList(smallIcons());
    // Its actions, menu and tool panel need the form's icons, so it finishes loading only now.
    Grid->Loaded();
    const QString name = Grid->objectName();
    // The names are compared without regard to case. gMatch counts only on frmMatchDlg; a gMatch
    // on another form gets ovkLoadAllRecords like an ordinary grid.
    const bool keepsOptions = name.compare(QStringLiteral("gList"), Qt::CaseInsensitive) == 0
        || name.compare(QStringLiteral("gMatchFilterGrid"), Qt::CaseInsensitive) == 0
        || (name.compare(QStringLiteral("gMatch"), Qt::CaseInsensitive) == 0
            && getFormname().compare(QStringLiteral("frmMatchDlg"), Qt::CaseInsensitive) == 0);
    if (keepsOptions)
        return;
    Grid->SetovkGridOptions(Grid->ovkGridOptions() | ovkLoadAllRecords);
    Grid->bChangeColumnNamesWhenSaveLayout = false;
}

void TfrmovkStdForm::connectComponent(QObject *Component)
{
    if (auto *dataSet = qobject_cast<TovkClientDataSet *>(Component)) {
        // A client data set without an object name is passed over and is not given the form's
        // connection.
        if (!dataSet->objectName().isEmpty())
            dataSetSetConnection(dataSet, Fconnection);
    } else if (auto *user = dynamic_cast<IovkConnectionUser *>(Component)) {
        user->setConnection(Fconnection);
    }
}
