// The data form: its components, its initialisation, showing, closing and its keys.
#include "lib/forms/ovkStdFormDB.h"

#include "lib/cache/ovkCacheControl.h"
#include "lib/controls/AlignLayout.h"
#include "lib/controls/EventGuard.h"
#include "lib/controls/StandardIcons.h"
#include "lib/controls/ovkDataLink.h"
#include "lib/controls/ovkLabel.h"
#include "lib/controls/ovkPanel.h"
#include "lib/controls/ovkPlainControls.h"
#include "lib/controls/ovkSplitter.h"
#include "lib/data/GloParams.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/forms/InfoDlg.h"
#include "lib/forms/StandAloneRights.h"
#include "lib/forms/StatusSections.h"
#include "lib/forms/StdFormActions.h"
#include "lib/foundation/KeyValueText.h"
#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/ovkAction.h"
#include "lib/macros/GloRoutines.h"
#include "lib/macros/UserIniFile.h"
#include "lib/source/ovkDatasource.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace {

// Builds a data form's menu, tool bars and data objects, and handles its start, messages, keys and
// closing. Menu and tool bars draw on the same set of actions, many of which get their handlers in
// wireDataActions. Row events reach the form through datalink: a scroll calls doAfterScrollTimer,
// a change of the data set starts a timer that refreshes the record counter. FormInitParams has to
// set up stand-alone mode before it reads the ini file name. Leaving by the exit action or the
// window's close button leads to closeEvent, which lets CloseQuery decide.
TovkToolBar *makeToolBar(QWidget *Parent, const char *Name)
{
    auto *bar = new TovkToolBar(Parent);
    bar->setObjectName(QString::fromLatin1(Name));
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return bar;
}

} // namespace

// --- Creation --------------------------------------------------------------------------------------------------------

TfrmovkStdFormDB::TfrmovkStdFormDB(QWidget *AOwner, bool CreateContainer)
    : TfrmovkStdFormDBCustom(AOwner, CreateContainer)
{
    setWindowTitle(QStringLiteral("Standard Form"));
    cds0 = new TovkClientDataSet(this);
    cds0->setObjectName(QStringLiteral("cds0"));
    ds0 = new TovkDatasource(this);
    ds0->setObjectName(QStringLiteral("ds0"));
    ds0->setDataSet(cds0);
    createMainMenu();
    createToolBars();
    Filterentfernen1_ = popFilter->addAction(QStringLiteral("Filter entfernen"));
    Filterentfernen1_->setObjectName(QStringLiteral("Filterentfernen1_"));
    // Made without a parent, so the destructor has to delete it. It must exist before
    // followRowChanges, which hangs its own handler on it, and before DataSource or setDataSource
    // is called.
    datalink = new TovkDataLink;
    datalink->OnDataSetScrolled = [this](TovkDataLink *) {
        runGuarded(this, QStringLiteral("doAfterScrollTimer"), [this] { doAfterScrollTimer(); });
    };
    connect(timerScroll, &QTimer::timeout, this,
        [this] { runGuarded(this, QStringLiteral("timerScroll"), [this] { doAfterScroll(false); }); });
    followRowChanges();
    wireDataActions();
}

// A filter or a refresh changes the rows without a scroll: the counter follows, once the grids have taken the new
// rows and once for a burst of changes (a loop of posts). The details wait for a change of record.
void TfrmovkStdFormDB::followRowChanges()
{
    // A zero-interval timer fires when control returns to the event loop, and start() on a running
    // timer begins it anew. Fifty posts in a loop that processes no events thus call start() fifty
    // times but refreshRecnoCount once.
    auto *counter = new QTimer(this);
    counter->setSingleShot(true);
    counter->setInterval(0);
    connect(counter, &QTimer::timeout, this, [this] {
        // The data source may have been closed between the change and the timeout, so its state is
        // checked now and not when the timer was started.
        runGuarded(this, QStringLiteral("refreshRecnoCount"), [this] {
            if (dataSourceActive())
                refreshRecnoCount();
        });
    });
    datalink->OnDataSetChanged = [counter](TovkDataLink *) { counter->start(); };
}

TfrmovkStdFormDB::~TfrmovkStdFormDB()
{
    // Goes first, while the counter timer that its callback points to still exists: that timer is
    // a child of the form and dies only later, in the QObject destructor.
    delete datalink;
}

// The menu bar on top; its items are the form's actions.
void TfrmovkStdFormDB::createMainMenu()
{
    MainMenu1 = new TovkMainMenu(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // The menus take the same QAction objects as the tool bars: disabling actNew, for instance,
    // greys out both its menu item and its button.
    QMenu *file = MainMenu1->addMenu(QStringLiteral("&Datei"));
    file->addActions({ actNew, actDel });
    file->addSeparator();
    file->addAction(actPrint);
    file->addSeparator();
    file->addAction(actExit);
    file->addSeparator();
    MainMenu1->addMenu(QStringLiteral("&Bearbeiten"))->addActions({ actFirst, actPrior, actNext, actLast });
    QMenu *view = MainMenu1->addMenu(QStringLiteral("&Ansicht"));
    view->addAction(actFlatmode);
    view->addSeparator();
    MainMenu1->addMenu(QStringLiteral("&Extras"));
    // The height is fixed from the size hint, so it is read only after the menus have been added.
    MainMenu1->setFixedHeight(MainMenu1->sizeHint().height());
    setControlAlign(MainMenu1, alTop);
}

// The platform's own picture for a command that the image list leaves without one.
void TfrmovkStdFormDB::defaultIcon(QAction *Action, int Pixmap) const
{
    if (Action->icon().isNull())
        Action->setIcon(cachedStandardIcon(style(), QStyle::StandardPixmap(Pixmap)));
}

// Icons are set first, then the bars are filled in the order of the calls, then laid out in one
// row. The actions and pop-up menus used here must already exist.
void TfrmovkStdFormDB::createToolBars()
{
    const auto icon = [this](QAction *Action, QStyle::StandardPixmap Pixmap) { defaultIcon(Action, Pixmap); };
    icon(actNew, QStyle::SP_FileIcon);
    icon(actSave, QStyle::SP_DialogSaveButton);
    icon(actCancel, QStyle::SP_DialogCancelButton);
    icon(actRefresh, QStyle::SP_BrowserReload);
    icon(actFind, QStyle::SP_FileDialogContentsView);
    icon(actFirst, QStyle::SP_MediaSkipBackward);
    icon(actPrior, QStyle::SP_MediaSeekBackward);
    icon(actNext, QStyle::SP_MediaSeekForward);
    icon(actLast, QStyle::SP_MediaSkipForward);
    icon(actReport, QStyle::SP_FileDialogListView);
    icon(actImportExport, QStyle::SP_DriveNetIcon);
    icon(actFilter, QStyle::SP_FileDialogInfoView);
    icon(actFilterDel, QStyle::SP_DialogResetButton);
    icon(actLayout, QStyle::SP_FileDialogDetailedView);
    icon(actLinks, QStyle::SP_DirLinkIcon);
    icon(actHelp, QStyle::SP_DialogHelpButton);
    icon(actExit, QStyle::SP_DialogCloseButton);

    panelCoolbar = new TovkPanel(this);
    panelCoolbar->setObjectName(QStringLiteral("panelCoolbar"));
    auto *row = new QHBoxLayout(panelCoolbar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    toolbarEdit = makeToolBar(panelCoolbar, "toolbarEdit");
    toolBarForm = makeToolBar(panelCoolbar, "toolBarForm");
    toolBarForm->setWindowTitle(QStringLiteral("toolbarNavigate"));
    toolbarExit = makeToolBar(panelCoolbar, "toolbarExit");
    splitterCoolbar1 = new TovkSplitter(panelCoolbar);
    splitterCoolbar1->setObjectName(QStringLiteral("splitterCoolbar1"));
    splitterCoolbar3 = new TovkSplitter(panelCoolbar);
    splitterCoolbar3->setObjectName(QStringLiteral("splitterCoolbar3"));
    for (TovkSplitter *splitter : { splitterCoolbar1, splitterCoolbar3 })
        splitter->setFixedWidth(4);

    // Adds the action and returns the QToolButton that Qt made for it, so that it can be named and
    // kept in a member. With a menu the button is split: its main part triggers the action, its
    // arrow opens the menu.
    const auto button = [](TovkToolBar *Bar, QAction *Action, const char *Name, QMenu *DropDown = nullptr) {
        Bar->addAction(Action);
        auto *b = qobject_cast<QToolButton *>(Bar->widgetForAction(Action));
        b->setObjectName(QString::fromLatin1(Name));
        if (DropDown) {
            b->setMenu(DropDown);
            b->setPopupMode(QToolButton::MenuButtonPopup);
        }
        return b;
    };
    const auto separator
        = [](TovkToolBar *Bar, const char *Name) { Bar->addSeparator()->setObjectName(QString::fromLatin1(Name)); };
    tbNew = button(toolbarEdit, actNew, "tbNew");
    separator(toolbarEdit, "tbSplitter1");
    tbSave = button(toolbarEdit, actSave, "tbSave");
    tbCancel = button(toolbarEdit, actCancel, "tbCancel");
    separator(toolbarEdit, "tbSplitter3");
    tbReport = button(toolbarEdit, actReport, "tbReport", popReport);
    tbImportExport = button(toolbarEdit, actImportExport, "tbImportExport", popImportExport);
    separator(toolbarEdit, "tbSplitter4");
    tbRefresh = button(toolbarEdit, actRefresh, "tbRefresh");
    separator(toolbarEdit, "tbSplitter5");
    tbFilter = button(toolbarEdit, actFilter, "tbFilter", popFilter);
    tbFilterDel = button(toolbarEdit, actFilterDel, "tbFilterDel");
    separator(toolbarEdit, "tbSplitter7");
    tbListeditor = button(toolbarEdit, actLayout, "tbListeditor", popLayout);
    separator(toolbarEdit, "tbSplitter2");
    tbFind = button(toolbarEdit, actFind, "tbFind");
    tbFirst = button(toolbarEdit, actFirst, "tbFirst");
    tbPrior = button(toolbarEdit, actPrior, "tbPrior");
    tbNext = button(toolbarEdit, actNext, "tbNext");
    tbLast = button(toolbarEdit, actLast, "tbLast");
    // Takes the focus for a moment on saving, so that the edit that had it posts its text; a pixel under the tool
    // bars, so that it can take the focus without being seen.
    edDummy = new QLineEdit(panelCoolbar);
    edDummy->setObjectName(QStringLiteral("edDummy"));
    edDummy->setFrame(false);
    // The edit is not put into the row layout, so this geometry stays as set. setFocus() in code
    // still reaches it, although its policy refuses Tab and clicks.
    edDummy->setGeometry(0, 0, 1, 1);
    edDummy->lower();
    // Hidden from the keyboard too: Tab would leave the focus in a field no one can see.
    edDummy->setFocusPolicy(Qt::NoFocus);
    tbLinks = button(toolBarForm, actLinks, "tbLinks", popLinks);
    separator(toolBarForm, "tbSplitter8");
    tbHelp = button(toolbarExit, actHelp, "tbHelp");
    tbExit = button(toolbarExit, actExit, "tbExit");

    row->addWidget(toolbarEdit);
    row->addWidget(splitterCoolbar1);
    row->addWidget(toolBarForm);
    row->addWidget(splitterCoolbar3);
    // The stretch takes the spare width, which keeps toolbarExit at the right edge.
    row->addStretch();
    row->addWidget(toolbarExit);
    panelCoolbar->setFixedHeight(panelCoolbar->sizeHint().height());
    setControlAlign(panelCoolbar, alTop);
    // The title under the tool bars.
    setControlAlign(panelTitle, alNone);
    setControlAlign(panelTitle, alTop);
}

// Menu item, tool button and a trigger from code all end in the method tied to the action here.
// Actions that have a button but are not listed, such as actReport or actFilter, get no handler
// from this method.
void TfrmovkStdFormDB::wireDataActions()
{
    onActionExecute(actNew, [this] { actNewExecute(); });
    onActionExecute(actDel, [this] { actDelExecute(); });
    onActionExecute(actSave, [this] { actSaveExecute(); });
    onActionExecute(actOK, [this] { actOKExecute(); });
    onActionExecute(actCancel, [this] { actCancelExecute(); });
    onActionExecute(actDuplicate, [this] { actDuplicateExecute(); });
    onActionExecute(actFind, [this] { actFindExecute(); });
    onActionExecute(actFindNext, [this] { actFindNextExecute(); });
    onActionExecute(actPrint, [this] { actPrintExecute(); });
    onActionExecute(actHelp, [this] { actHelpExecute(); });
    onActionExecute(actManual, [this] { doManual(false); });
    onActionExecute(actHelpUse, [this] { doManual(true); });
    onActionExecute(actExit, [this] { actExitExecute(); });
    onActionExecute(actLinks, [this] { actLinksExecute(); });
    onActionExecute(actFirst, [this] { navigate(navFirst); });
    onActionExecute(actPrior, [this] { navigate(navPrior); });
    onActionExecute(actNext, [this] { navigate(navNext); });
    onActionExecute(actLast, [this] { navigate(navLast); });
}

TDataSource *TfrmovkStdFormDB::DataSource() const
{
    return datalink->DataSource();
}

void TfrmovkStdFormDB::setDataSource(TDataSource *Value)
{
    datalink->setDataSource(Value);
}

// --- Initialisation --------------------------------------------------------------------------------------------------

int TfrmovkStdFormDB::FormInitParams(TovkCallParams &CallParams)
{
    // Must come first: it clears bAdminModus in CallParams before the base class sees them, and it
    // sets GloInifile, which is read further down.
    if (gloBool(QStringLiteral("GloStandAlone")))
        initStandAlone(CallParams);
    const int result = TfrmovkStdFormDBCustom::FormInitParams(CallParams);
    // A connection held by the form replaces the default that initStandAlone may have taken from
    // CallParams.
    if (Fconnection)
        SetDefaultConnection(Fconnection);
    stdFormParamsObj->Inifile = gloText(QStringLiteral("GloInifile"));
    return result;
}

// A form started on its own keeps its messages, shows the date and brings its own ini file and lookup cache. The
// administrator rights come only from a log-in (or a developer build).
void TfrmovkStdFormDB::initStandAlone(TovkCallParams &CallParams)
{
    // From now on setStatusMessage writes into the form's own status bar instead of passing the
    // text on.
    stdFormParamsObj->Localmessage = true;
    statusbar1->show();
    CallParams.bAdminModus = false;
    statusSections()->setText(4, TodayStr());
    // completeBaseName cuts at the last dot, so a program file tool.v2.exe gives tool.v2. The name
    // goes to KeyValueGet together with the key IniFile.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    const QString iniName = KeyValueGet(CallParams.sParams, QStringLiteral("IniFile"), program);
    setGloText(QStringLiteral("GloInifile"), getUserIniFile(iniName, false, false));
    grantStandAloneAdmin();
    // Created at most once per form, even if the parameters are initialised again; the form is its
    // parent and deletes it.
    if (!m_standAloneCache) {
        m_standAloneCache = new TovkCacheControl(this);
        m_standAloneCache->setConnection(GetDefaultConnection());
        SetGlobalCacheControl(m_standAloneCache);
    }
    if (CallParams.Conn)
        SetDefaultConnection(CallParams.Conn);
}

int TfrmovkStdFormDB::doForminit()
{
    const int result = TfrmovkStdFormDBCustom::doForminit();
    // Follows the base call, so the action ends up hidden whatever that did. An invisible action
    // also hides its button tbLinks.
    actLinks->setVisible(false);
    return result;
}

void TfrmovkStdFormDB::doActivate()
{
    // The base class goes first, then the filter data is refreshed; doOnEnter runs last and so
    // finds that work done.
    TfrmovkStdFormDBCustom::doActivate();
    refreshFBFilter(QString());
    doOnEnter();
}

void TfrmovkStdFormDB::doDeactivate()
{
    TfrmovkStdFormDBCustom::doDeactivate();
    doOnExit();
}

// The text passed is ignored; each call simply runs setFBDataAdminAll again.
void TfrmovkStdFormDB::refreshFBFilter(const QString &)
{
    setFBDataAdminAll();
}

// --- Showing, closing, keys, size
// -------------------------------------------------------------------------------------

void TfrmovkStdFormDB::showEvent(QShowEvent *event)
{
    TfrmovkStdFormDBCustom::showEvent(event);
    // Qt also sends a show event when a minimised window is restored, so doAfterScroll has to bear
    // being called again for the same record.
    runGuarded(this, QStringLiteral("showEvent"), [this] { doAfterScroll(false); });
}

// Two flags remember a yes: bCloseSaved that the save question is settled, bCloseQuery that the
// whole check is passed. A no changes neither, so the next attempt asks again. If the first call
// is refused and the second accepted, a third returns true without asking.
bool TfrmovkStdFormDB::CloseQuery()
{
    if (bCloseQuery)
        return true;
    bool result = true;
    if (!bCloseSaved) {
        // What is typed into the focused control counts for the question.
        takeFocusedInput();
        result = doSaveJaNein(true, true);
        if (result)
            bCloseSaved = true;
    }
    if (result)
        bCloseQuery = true;
    return result;
}

void TfrmovkStdFormDB::closeEvent(QCloseEvent *event)
{
    // Starts at false, so a CloseQuery that does not run to its end counts as a no and the form
    // stays open.
    bool mayClose = false;
    runGuarded(this, QStringLiteral("CloseQuery"), [this, &mayClose] { mayClose = CloseQuery(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    TfrmovkStdFormDBCustom::closeEvent(event);
}

// Only the drop-down keys and those of the dialog buttons; the base form's own keys are not active in data forms.
void TfrmovkStdFormDB::keyPressEvent(QKeyEvent *event)
{
    bool handled = false;
    // The drop-down keys are tried first; pressDialogButton sees the event only if none of them
    // matched, because || stops at the first true.
    runGuarded(this, QStringLiteral("keyPressEvent"),
        [this, event, &handled] { handled = handleDataFormKey(event) || pressDialogButton(*event); });
    if (handled)
        event->accept();
    else
        TovkForm::keyPressEvent(event);
}

bool TfrmovkStdFormDB::handleDataFormKey(const QKeyEvent *event)
{
    // Other bits, such as the keypad modifier, are masked out before the exact comparison.
    // Ctrl+Alt+L passes; Ctrl+Alt+Shift+L leaves three bits and is turned down.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods != (Qt::ControlModifier | Qt::AltModifier))
        return false;
    QToolButton *target = nullptr;
    switch (event->key()) {
    case Qt::Key_A:
        target = tbReport;
        break;
    case Qt::Key_I:
        target = tbImportExport;
        break;
    case Qt::Key_L:
        target = tbListeditor;
        break;
    case Qt::Key_N:
        target = tbNew;
        break;
    case Qt::Key_T:
        target = tbFilter;
        break;
    default:
        return false;
    }
    // The key counts as handled even if the button has no menu. tbNew gets none in createToolBars,
    // so Ctrl+Alt+N opens nothing unless one is attached later, yet the key goes no further.
    dropDown(target);
    return true;
}

// A button without a menu drops nothing down.
void TfrmovkStdFormDB::dropDown(QToolButton *Button)
{
    if (Button->menu())
        Button->showMenu();
}

void TfrmovkStdFormDB::resizeEvent(QResizeEvent *event)
{
    TfrmovkStdFormDBCustom::resizeEvent(event);
    // The sections are fitted to the bar's width, so they are worked out anew on every resize,
    // after the base class has handled it.
    statusSections()->applyWidths(statusbar1->width());
}

// --- Status and title ------------------------------------------------------------------------------------------------

void TfrmovkStdFormDB::setStatusMessage(int iSection, const QString &sText)
{
    // Without Localmessage the text goes to zenorSetStatusMessage and the form's own bar is left
    // alone.
    if (!stdFormParamsObj->Localmessage) {
        zenorSetStatusMessage(iSection, sText);
        return;
    }
    if (!statusbar1)
        return;
    statusbar1->show();
    statusSections()->setText(iSection, sText);
}

void TfrmovkStdFormDB::setPanelTitle(const QString &s)
{
    labelTitle->setText(s);
}

// --- Other actions ---------------------------------------------------------------------------------------------------

void TfrmovkStdFormDB::actPrintExecute()
{
    ShowInfo(QStringLiteral("Der Drucker druckt..."));
}

void TfrmovkStdFormDB::actHelpExecute()
{
    if (gloBool(QStringLiteral("GloStandAlone")))
        ShowInfoDlg();
}

void TfrmovkStdFormDB::actExitExecute()
{
    // Goes through closeEvent, so CloseQuery is asked just as with the window's own close button.
    close();
}

void TfrmovkStdFormDB::actLinksExecute()
{
    // A click on the main part of the button thus opens the same menu as its arrow.
    dropDown(tbLinks);
}
