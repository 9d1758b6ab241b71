/*
 * Builds the common frame of a data form: title and status bar, the named actions with their
 * shortcuts, the popup menus, and the editors grids use for their cells. The constructor does all
 * of this, with the action list first, because member pointers, handlers and menus find their
 * actions in it by object name. Icons follow later, in FormInitParams. At run time cut, copy and
 * paste go to the control that has the focus, the export dialog starts from the user's stored
 * settings and writes them back, and the memo button passes a field's text through an editor into
 * the data set.
 */
#include "lib/forms/ovkStdFormDBCustom.h"

#include "lib/controls/AlignLayout.h"
#include "lib/controls/ControlFocus.h"
#include "lib/controls/ControlState.h"
#include "lib/controls/EventGuard.h"
#include "lib/controls/GridHooks.h"
#include "lib/controls/MemoEditHook.h"
#include "lib/controls/ovkBitBtn.h"
#include "lib/controls/ovkEditRepositoryDateItem.h"
#include "lib/controls/ovkEditStyleController.h"
#include "lib/controls/ovkImageList.h"
#include "lib/controls/ovkLabel.h"
#include "lib/controls/ovkPageControl.h"
#include "lib/controls/ovkPanel.h"
#include "lib/controls/ovkPlainControls.h"
#include "lib/data/GloParams.h"
#include "lib/forms/EditRepositoryItems.h"
#include "lib/forms/FormExportHook.h"
#include "lib/forms/StatusSections.h"
#include "lib/forms/StdFormActions.h"
#include "lib/foundation/ovkStringList.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/grid/CheckBoxColumn.h"
#include "lib/grid/GridColumnEditors.h"
#include "lib/grid/ovkAction.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/macros/UserParams.h"
#include "platform/core/Exception.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

#include <QActionGroup>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QMetaObject>

namespace {

// The module part of the key for the four export settings. doExport reads and writes under the
// same module and chapter, so changing it would make the form forget what users have stored.
const QString ExportModule = QStringLiteral("Formulare");

// Runs the slot when the control has it. A read-only control takes no cut or paste, as it takes none by its keys:
// the line edit's own slots would change its text, which a data-aware edit then writes into its field.
bool invokeEditCommand(QObject *Control, const char *Command)
{
    // The meta-object finds methods by full signature, so "copy" becomes "copy()" here. A control
    // without such a slot gives -1, and the false returned then lets sendEditCommand try an inner
    // line edit instead.
    const QByteArray signature = QByteArray(Command) + "()";
    if (Control->metaObject()->indexOfMethod(signature.constData()) < 0)
        return false;
    // True means the command is dealt with, not that text changed: on a read-only control the
    // search ends here and nothing is invoked. Copy changes no text and goes on. A control without
    // a readOnly property yields an invalid value, which counts as false.
    if (qstrcmp(Command, "copy") != 0 && Control->property("readOnly").toBool())
        return true;
    return QMetaObject::invokeMethod(Control, Command);
}

// The editing control itself, or the line edit inside a combined one (spin box, combo box).
void sendEditCommand(QWidget *Control, const char *Command)
{
    // With no focused control there is nothing to do. When the control takes the command itself,
    // the search for an inner line edit must not run, or one keystroke could act twice.
    if (!Control || invokeEditCommand(Control, Command))
        return;
    // findChild looks through all levels and gives the first line edit it meets. That edit goes
    // through the same read-only check by its own property.
    if (auto *inner = Control->findChild<QLineEdit *>())
        invokeEditCommand(inner, Command);
}

// The actions by name, the first of a name as action() finds it: the form takes about eighty of them by name while
// it is built, each a walk through the whole list otherwise.
QHash<QString, QAction *> actionsByName(const QList<QAction *> &Actions)
{
    // Looking up a name that is not in the hash gives a null pointer, not an error, so the callers
    // depend on correct spelling.
    QHash<QString, QAction *> byName;
    byName.reserve(Actions.size());
    for (QAction *a : Actions) {
        const QString name = a->objectName();
        // QHash::insert would replace an earlier entry. Without this check the last action of a
        // name would win, and the hash would disagree with action(), which returns the first.
        if (!byName.contains(name))
            byName.insert(name, a);
    }
    return byName;
}

} // namespace

// The order of the create calls matters: createActions fills Actionlist1 and the action members,
// which wireActions connects and createPopupMenus puts into the menus. Calling either of them
// earlier would use pointers that are not yet set.
TfrmovkStdFormDBCustom::TfrmovkStdFormDBCustom(QWidget *AOwner, bool CreateContainer)
    : TfrmovkStdForm(AOwner, CreateContainer)
{
    setWindowTitle(QStringLiteral("ovkStdFormDBCustom"));
    ImgList1 = new TovkImageList(this);
    ImgList1->setObjectName(QStringLiteral("ImgList1"));
    imgTree = new TovkImageList(this);
    imgTree->setObjectName(QStringLiteral("imgTree"));
    timerScroll = new TovkTimer(this);
    timerScroll->setObjectName(QStringLiteral("timerScroll"));
    // Fires once per start. Starting it again while it runs begins the interval anew, so a quick
    // series of starts ends in one timeout.
    timerScroll->setSingleShot(true);
    styleCheck = new TovkCheckEditStyleController(this);
    styleEdit = new TovkEditStyleController(this);
    styleEditNew = new TovkEditStyleController(this);
    createTitleAndStatus();
    createActions();
    wireActions();
    createPopupMenus();
    createEditRepository();
}

TfrmovkStdFormDBCustom::~TfrmovkStdFormDBCustom() = default;

// The title sits at the top, the status bar at the bottom; descendants align their panels between them.
void TfrmovkStdFormDBCustom::createTitleAndStatus()
{
    panelTitle = new TovkPanel(this);
    panelTitle->setObjectName(QStringLiteral("panelTitle"));
    labelTitle = new TovkLabel(panelTitle);
    labelTitle->setObjectName(QStringLiteral("labelTitle"));
    // Shown as written: an "&" in a title is no accelerator.
    labelTitle->setTextFormat(Qt::PlainText);
    labelTitle->setText(QStringLiteral("Titel"));
    QFont bold = labelTitle->font();
    bold.setBold(true);
    labelTitle->setFont(bold);
    auto *titleLayout = new QHBoxLayout(panelTitle);
    titleLayout->setContentsMargins(6, 3, 6, 3);
    titleLayout->addWidget(labelTitle);
    panelTitle->setAutoFillBackground(true);
    // Measured after the bold font is set, so that the taller text counts. The layout margins take
    // 3 above and 3 below; with a size hint of 16 the panel is 24 high and the label gets 18.
    panelTitle->setFixedHeight(labelTitle->sizeHint().height() + 8);
    setControlAlign(panelTitle, alTop);

    statusbar1 = new TovkStatusBar(this);
    statusbar1->setObjectName(QStringLiteral("statusbar1"));
    statusbar1->setSizeGripEnabled(false);
    m_sections = new StatusSections(statusbar1);
    // The stretch factor of 1 lets the sections take the free width of the status bar.
    statusbar1->addWidget(m_sections, 1);
    // The height is fixed after the sections are added, so that the size hint includes them.
    statusbar1->setFixedHeight(statusbar1->sizeHint().height());
    setControlAlign(statusbar1, alBottom);
}

void TfrmovkStdFormDBCustom::createActions()
{
    Actionlist1 = new TovkActionList(this);
    Actionlist1->setObjectName(QStringLiteral("Actionlist1"));
    // Has to run before the hash below is built, since the hash is a snapshot and does not see
    // actions added later.
    createStdFormActions(Actionlist1);
    const QHash<QString, QAction *> byName = actionsByName(Actionlist1->Actions());
    // The name must equal the object name given by createStdFormActions. A name that is not found
    // sets the member to null, and actOK and actPrint are used without a check further down, so
    // rename an action in both places.
    const auto bind
        = [&byName](QAction *&Member, const char *Name) { Member = byName.value(QString::fromLatin1(Name)); };
    bind(actNew, "actNew");
    bind(actDel, "actDel");
    bind(actEdit, "actEdit");
    bind(actCut, "actCut");
    bind(actCopy, "actCopy");
    bind(actPaste, "actPaste");
    bind(actSave, "actSave");
    bind(actFind, "actFind");
    bind(actFindNext, "actFindNext");
    bind(actHelp, "actHelp");
    bind(actPrint, "actPrint");
    bind(actPreview, "actPreview");
    bind(actExport, "actExport");
    bind(actImport, "actImport");
    bind(actExit, "actExit");
    bind(actOK, "actOK");
    bind(actCancel, "actCancel");
    bind(actFirst, "actFirst");
    bind(actPrior, "actPrior");
    bind(actNext, "actNext");
    bind(actLast, "actLast");
    bind(actRefresh, "actRefresh");
    bind(actFilter, "actFilter");
    bind(actFilterDel, "actFilterDel");
    bind(actDuplicate, "actDuplicate");
    bind(actReport, "actReport");
    bind(actImportExport, "actImportExport");
    bind(actLayout, "actLayout");
    bind(actLinks, "actLinks");
    bind(actManual, "actManual");
    bind(actHelpUse, "actHelpUse");
    bind(actQMDoc, "actQMDoc");
    bind(actFlatmode, "actFlatmode");
    bind(actCopyGrid, "actCopyGrid");
    bind(actConfig, "actConfig");
    // Either Enter key: the one of the number block is Qt's Key_Enter.
    actOK->setShortcuts({ QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter) });
    actPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    actPrint->setToolTip(QStringLiteral("Aktuelles Dokument auf Standarddrucker drucken"));
    // Shortcuts work while the focus is anywhere in the form.
    addActions(Actionlist1->Actions());
}

// Needs the members bound by createActions. It connects just the commands whose handlers belong to
// this class; an action not listed here gets no handler from it.
void TfrmovkStdFormDBCustom::wireActions()
{
    onActionExecute(actCut, [this] { actCutExecute(); });
    onActionExecute(actCopy, [this] { actCopyExecute(); });
    onActionExecute(actPaste, [this] { actPasteExecute(); });
    onActionExecute(actCopyGrid, [this] { actCopyGridExecute(); });
    onActionExecute(actFlatmode, [this] { actFlatmodeExecute(); });
}

// Searches the list at each call, so it also finds actions added after construction. Returns null
// for an unknown name; with duplicate names the first one counts.
QAction *TfrmovkStdFormDBCustom::action(const QString &Name) const
{
    for (QAction *a : Actionlist1->Actions()) {
        if (a->objectName() == Name)
            return a;
    }
    return nullptr;
}

void TfrmovkStdFormDBCustom::createPopupMenus()
{
    const auto menu = [this](const char *Name) {
        auto *m = new TovkPopupMenu(this);
        m->setObjectName(QString::fromLatin1(Name));
        return m;
    };
    // Items are actions by name; nullptr is a separator.
    const QHash<QString, QAction *> byName = actionsByName(Actionlist1->Actions());
    // The menus hold the same action objects as Actionlist1, not copies. Disabling, checking or
    // renaming an action therefore shows in each menu that contains it.
    const auto fill = [&byName](QMenu *Menu, std::initializer_list<const char *> Items) {
        for (const char *item : Items) {
            if (item)
                Menu->addAction(byName.value(QString::fromLatin1(item)));
            else
                Menu->addSeparator();
        }
    };
    popViewToggle = menu("popViewToggle");
    fill(popViewToggle, { "actViewListe", "actViewDetail", nullptr, "actViewAll" });
    popFind = menu("popFind");
    fill(popFind, { "actFind", "actFindNext" });
    popNewDoc = menu("popNewDoc");
    fill(popNewDoc, { "actNewDoc", nullptr, "actNewDocOpen", nullptr, "actNewDocExtern", "actNewDocDel" });
    popReport = menu("popReport");
    fill(popReport,
        { "actReport", nullptr, "actKontrollabfragen", "actKorrekturScripte", nullptr, "actPrint", "actPreview" });
    popImportExport = menu("popImportExport");
    fill(popImportExport, { "actExport", "actImport", nullptr, "actTransReplicaExp", "actTransReplicaImp" });
    popLayout = menu("popLayout");
    fill(popLayout,
        { "actLayoutDlg", "actLayoutStd", nullptr, "actLayoutSave", "actLayoutSaveAs", "actLayoutEdit", nullptr,
            "actLayoutUserSave" });
    // The restore item says which view it brings back; the action keeps its own caption elsewhere.
    QAction *restore = popLayout->addAction(QStringLiteral("Standard-Tabellenansicht wiederherstellen"));
    restore->setObjectName(QStringLiteral("popLayoutUserRestore"));
    restore->setToolTip(restore->text());
    QAction *restoreAction = byName.value(QStringLiteral("actLayoutUserRestore"));
    // The item is an action of its own, so the enabled state and icon of actLayoutUserRestore do
    // not carry over to it. A click is passed on with trigger(), which does nothing while the
    // target is disabled.
    connect(restore, &QAction::triggered, restoreAction, &QAction::trigger);
    popFilter = menu("popFilter");
    fill(popFilter,
        { "actFilter", "actFilterDel", "actFilterDesc", nullptr, "actFilterDlg", "actFilterSaveAs", "actFilterDelete",
            nullptr, "actFilterEdit", nullptr, "actFilterzeile", nullptr, "actFilterSave", "actFilterStd", nullptr,
            "actFilterMenu0", "actFilterMenu1", "actFilterMenu2", "actFilterMenu3", "actFilterMenu4" });
    // Created without entries here, unlike the menus filled from action names.
    popLinks = menu("popLinks");
    popHelp = menu("popHelp");
    fill(popHelp, { "actHelp", "actQMDoc", nullptr, "actManual", "actHelpUse" });
    QAction *description = popHelp->addAction(QStringLiteral("Beschreibung der Hilfe"));
    description->setObjectName(QStringLiteral("popHelpBeschreibung"));
    connect(description, &QAction::triggered, this,
        [this] { runGuarded(this, QStringLiteral("helpDescriptionClick"), [this] { helpDescriptionClick(); }); });
    createPopStyle();
}

// "Border" and "Button" only move their check; "3D" of "Grids" switches the grids' look; "Flatmode" does nothing.
void TfrmovkStdFormDBCustom::createPopStyle()
{
    popStyle = new TovkPopupMenu(this);
    popStyle->setObjectName(QStringLiteral("popStyle"));
    for (const QString &title : { QStringLiteral("Border"), QStringLiteral("Button") }) {
        QMenu *sub = popStyle->addMenu(title);
        // One group per submenu, exclusive by Qt's default: checking "Flat" under "Border"
        // unchecks "3D" there and leaves the choice under "Button" alone.
        auto *group = new QActionGroup(sub);
        for (const QString &style : { QStringLiteral("3D"), QStringLiteral("Flat"), QStringLiteral("None") }) {
            QAction *item = sub->addAction(style);
            item->setCheckable(true);
            group->addAction(item);
        }
    }
    QMenu *grids = popStyle->addMenu(QStringLiteral("Grids"));
    popStyleGrids3D = grids->addAction(QStringLiteral("3D"));
    popStyleGrids3D->setCheckable(true);
    connect(popStyleGrids3D, &QAction::triggered, this, [this](bool Checked) {
        // The grids are looked up at each click, through all levels of children, so grids created
        // after this menu are reached as well.
        for (QObject *child : findChildren<QObject *>()) {
            if (auto *grid = dynamic_cast<IovkGridControl *>(child))
                grid->setFlatMode(Checked);
        }
    });
    popStyle->addAction(QStringLiteral("Flatmode"));
}

// The repository is the parent of each delegate created here and deletes them with itself, so grid
// columns may use them but must not delete them.
void TfrmovkStdFormDBCustom::createEditRepository()
{
    ovkEditRepository = new TovkEditRepository(this);
    ovkEditRepository->setObjectName(QStringLiteral("ovkEditRepository"));
    // Returns the base type QStyledItemDelegate. Anything that belongs to a derived delegate has
    // to be set before the pointer passes through here.
    const auto item = [this](QStyledItemDelegate *Delegate, const char *Name) {
        Delegate->setObjectName(QString::fromLatin1(Name));
        return Delegate;
    };
    ovkEditRepositoryDateItem = item(new TovkEditRepositoryDateItem(ovkEditRepository), "ovkEditRepositoryDateItem");
    ovkEditRepositoryCheckBoxItem = item(new TovkCheckBoxColumn(ovkEditRepository), "ovkEditRepositoryCheckBoxItem");
    ovkEditRepositoryDateTimeItem
        = item(new TovkEditRepositoryDateTimeItem(ovkEditRepository), "ovkEditRepositoryDateTimeItem");
    ovkEditRepositoryMemoItem_OhneButton = item(
        createGridColumnEditor(GridColumnEditorKind::Memo, ovkEditRepository), "ovkEditRepositoryMemoItem_OhneButton");
    ovkEditRepositoryCurrencyItem
        = item(new TovkEditRepositoryCurrencyItem(ovkEditRepository), "ovkEditRepositoryCurrencyItem");
    // Held under its own type first, because OnButtonClick is not a member of the base type that
    // item() returns.
    auto *memo = new TovkEditRepositoryMemoButtonItem(ovkEditRepository);
    memo->OnButtonClick = [this](QWidget *Editor, int AButtonIndex) {
        runGuarded(this, QStringLiteral("ovkEditRepositoryMemoItemButtonClick"),
            [&] { memoItemButtonClick(Editor, AButtonIndex); });
    };
    ovkEditRepositoryMemoItem = item(memo, "ovkEditRepositoryMemoItem");
}

// --- Initialisation --------------------------------------------------------------------------------------------------

int TfrmovkStdFormDBCustom::FormInitParams(TovkCallParams &CallParams)
{
    // Only a missing list is filled in, so an image list that was set before initialisation stays.
    // This happens ahead of the base call, which can then already find a list.
    if (!imgListStandard)
        imgListStandard = ImgList1;
    const int result = TfrmovkStdForm::FormInitParams(CallParams);
    // Runs whatever the base returned, and the base result is handed on unchanged.
    takeSmallIcons();
    return result;
}

// Actions and popup menus show the parameter object's small icons.
void TfrmovkStdFormDBCustom::takeSmallIcons()
{
    const TovkImageList *icons = smallIcons();
    if (!icons)
        return;
    for (QAction *a : Actionlist1->Actions()) {
        // The static_cast checks nothing: Actionlist1 may hold TovkAction objects only, as a plain
        // QAction would be read as something it is not. A negative ImageIndex stands for no
        // picture and leaves the action's icon as it is.
        const int index = static_cast<TovkAction *>(a)->ImageIndex;
        if (index >= 0)
            a->setIcon(QIcon(icons->image(index)));
    }
}

// --- Commands --------------------------------------------------------------------------------------------------------

bool TfrmovkStdFormDBCustom::doExport(QWidget *gList, TDataSource *dsGrid)
{
    const QString chapter = stdFormParamsObj->Formname_Label;
    const auto param = [&chapter](const char *Ident, const QString &Default) {
        return getUserParam(ExportModule, chapter, QString::fromLatin1(Ident), Default);
    };
    const QString file = param("ExportFile", QString());
    const QString path = param("ExportPath", QString());
    bool open = StrToBool01(param("ExportOpen", QStringLiteral("0")));
    int mode = StrToIntSafe(param("ExportMode", QStringLiteral("0")));
    QString chosen;
    // The dialog gets file and path as suggestions and hands back the full name in chosen; mode
    // and open go in with the stored values and are stored again below.
    if (!RunFormExportDialog(this, gList, dsGrid, mode, file, path, chosen, open))
        return false;
    const QFileInfo info(chosen);
    const auto store = [&chapter](const char *Ident, const QString &Value) {
        setUserParam(ExportModule, chapter, QString::fromLatin1(Ident), Value);
    };
    // Name and folder are kept apart: "/tmp/list.csv" gives ExportFile "list.csv" and ExportPath
    // "/tmp". An empty part does not overwrite the stored one.
    if (!IsEmptyText(info.fileName()))
        store("ExportFile", info.fileName());
    // chosen is tested too, so that an empty choice never stores a folder. A bare "list.csv" is
    // not empty, and Qt gives "." as its path, which is stored.
    if (!IsEmptyText(info.path()) && !IsEmptyText(chosen))
        store("ExportPath", info.path());
    store("ExportOpen", BoolToStr01(open));
    store("ExportMode", QString::number(mode));
    return true;
}

// Throws instead of returning null, so callers can use the result without a check but must expect
// an exception while no connection is set.
TovkCustomConnection *TfrmovkStdFormDBCustom::getConnection() const
{
    if (!Fconnection)
        throw Exception(QStringLiteral("TfrmovkStdFormDBCustom.getConnection: Connection ist nil"));
    return Fconnection;
}

// Goes through the children of all levels that exist at the time of the call; controls created
// later need another call. Each object is handled by the first branch that fits, with grids tested
// first.
void TfrmovkStdFormDBCustom::setflatStyle(bool bFlat)
{
    for (QObject *child : findChildren<QObject *>()) {
        if (auto *grid = dynamic_cast<IovkGridControl *>(child)) {
            grid->setFlatMode(bFlat);
        } else if (auto *button = qobject_cast<TovkBitBtn *>(child)) {
            button->setOvkFlatmode(bFlat);
            button->update();
        } else if (auto *pages = qobject_cast<TovkPageControl *>(child)) {
            // Document mode is switched on for tabs at the top only. With bFlat true and the tabs
            // at the bottom it is switched off, just as for bFlat false.
            pages->setDocumentMode(bFlat && pages->tabPosition() == QTabWidget::North);
        }
    }
    zenorSetFlatmode(bFlat);
}

void TfrmovkStdFormDBCustom::actCutExecute()
{
    sendEditCommand(formGetActiveControl(this), "cut");
}

// Tries the cells of a grid first and the text of an edit second.
void TfrmovkStdFormDBCustom::actCopyExecute()
{
    QWidget *control = formGetActiveControl(this);
    // A grid or tree list (the focus is in its view) copies its selected cells itself.
    for (QWidget *w = control; w && w != this; w = w->parentWidget()) {
        // The focus usually sits on an inner widget of the grid, so the walk climbs from there and
        // stops below the form. The first widget that copies its cells ends the command; otherwise
        // the focused control gets a plain text copy.
        if (ctrlCopyGridCells(w))
            return;
    }
    sendEditCommand(control, "copy");
}

void TfrmovkStdFormDBCustom::actPasteExecute()
{
    sendEditCommand(formGetActiveControl(this), "paste");
}

void TfrmovkStdFormDBCustom::helpDescriptionClick()
{
    // The two parts are joined without a separator, so GloHelpPath has to end with one:
    // "/srv/help/" gives "/srv/help/hilfe_beschreibung.pdf".
    const QString file = gloText(QStringLiteral("GloHelpPath")) + QStringLiteral("hilfe_beschreibung.pdf");
    if (CheckFileExists(file))
        ShellOpen(file);
}

// Opens the text of the focused cell in the memo editor and writes the result back to the field.
// Buttons with an index above 0 are ignored here.
void TfrmovkStdFormDBCustom::memoItemButtonClick(QWidget *Editor, int AButtonIndex)
{
    if (AButtonIndex > 0 || !Editor)
        return;
    TovkDBGrid *grid = nullptr;
    // Climbs from the cell editor to the nearest TovkDBGrid around it. An editor outside such a
    // grid leaves grid null, and the method ends without a dialog.
    for (QWidget *w = Editor->parentWidget(); w && !grid; w = w->parentWidget())
        grid = qobject_cast<TovkDBGrid *>(w);
    TField *field = grid ? grid->focusedField() : nullptr;
    if (!field)
        return;
    HourglassScope hourglass;
    MemoEditRequest request;
    request.Caption = QStringLiteral("Texteingabe");
    request.Text = field->AsString();
    // In other grid modes the text is still shown, but the request marks it as not editable.
    request.Editable = grid->ovkGridModus() == ovkEditGrid;
    request.FormName = objectName();
    QString text;
    // On false the method ends before the data set is touched, so the record does not enter edit
    // state.
    if (!callMemoEditText(request, text))
        return;
    // A field takes a value only while its data set is editing or inserting. Calling Edit just
    // when neither holds keeps a new record in insert state. The change is not posted here; the
    // record stays open for the form's save or cancel.
    TDataSet *data = field->DataSet();
    if (data->State() != TDataSetState::dsEdit && data->State() != TDataSetState::dsInsert)
        data->Edit();
    field->setAsString(text);
}

// Paints the title in the colours of an active window caption. doOnExit sets the same two colours
// back to inactive, so a colour added to one belongs in the other too.
void TfrmovkStdFormDBCustom::doOnEnter()
{
    setControlColor(panelTitle, clActiveCaption);
    setControlFontColor(labelTitle, clCaptionText);
}

void TfrmovkStdFormDBCustom::doOnExit()
{
    setControlColor(panelTitle, clInactiveCaption);
    setControlFontColor(labelTitle, clInactiveCaptionText);
}
