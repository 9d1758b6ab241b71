// The text editor's construction, opening, OK and cancel.
#include "lib/editors/ovkMemoEditForm.h"

#include "lib/controls/EventGuard.h"
#include "lib/controls/FormSettings.h"
#include "lib/controls/ovkMemoBasic.h"
#include "lib/controls/ovkSynEditWrapper.h"
#include "lib/data/GloParams.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/editors/TextBlockCatalogue.h"
#include "lib/forms/StdFormName.h"
#include "lib/foundation/FileNames.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/grid/ovkDBTreeList.h"
#include "lib/macros/UserParams.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/DataSet.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// prepare copies this into sFontOrig at the start of each call, before any mode applies its font.
const QString kDefaultFont = QStringLiteral("Courier New;8;;;;;-16777208;");

// The modal results of the form.
constexpr int mrOk = 1;
// closeWith hands these two values to setResultValue; execute reports m_accepted instead.
constexpr int mrCancel = 2;

} // namespace

// The three steps depend on their order: the alias is compared with the name as given, the global
// name fills in only for a blank one, and stdFormName comes last so that it also reduces a name
// taken from the global parameter.
QString memoEditFormName(const QString &FormName)
{
    QString name = FormName;
    if (name == QLatin1String("frmD010104"))
        name = QStringLiteral("frmD0101");
    if (name.trimmed().isEmpty())
        name = gloText(QStringLiteral("GloObjFormname"));
    return stdFormName(name, QString());
}

// The build order matters: buildActions connects to the buttons and the tree that buildControls
// creates, and buildMenusAndToolBars distributes the finished actions and adds to the layout. The
// form is still neutral afterwards; prepare gives it mode, text and rights.
TfrmovkMemoEditForm::TfrmovkMemoEditForm(QWidget *AOwner)
    : TfrmovkStdForm(AOwner)
    , dsKatData(new TovkDatasource(this))
{
    setObjectName(QStringLiteral("frmovkMemoEditForm"));
    ovkStdFormParamsObj()->Title = QStringLiteral("Textbausteine");
    setWindowTitle(QStringLiteral("Text-Editor"));
    bEnableS0141 = false;
    dsKatData->setObjectName(QStringLiteral("dsKatData"));
    buildControls();
    buildActions();
    buildMenusAndToolBars();
    connect(Editor, &QPlainTextEdit::textChanged, this, [this] { refreshStatus(); });
    connect(Editor, &QPlainTextEdit::cursorPositionChanged, this, [this] { refreshStatus(); });
    // textEdited reports only the user's typing, so a description set by code does not reach
    // refreshOkCaption through this connection.
    connect(edBeschreibung, &QLineEdit::textEdited, this, [this] { refreshOkCaption(); });
    resize(960, 560);
}

// The tree lets go of the data source here because the child objects are deleted only later, in
// the base class destructor, when this class's own members are already gone.
TfrmovkMemoEditForm::~TfrmovkMemoEditForm()
{
    tv0->setDataSource(nullptr);
    // The data set may outlive the form's members for a moment; it must not call back into them.
    if (TDataSet *data = dsKatData->DataSet()) {
        data->BeforeScroll = nullptr;
        data->AfterScroll = nullptr;
    }
}

// Builds the controls for all modes at once: title, tree beside the editor area, buttons, status
// line. Which of them are seen is decided later by prepare and its helpers, so a control added
// here needs a decision there as well.
void TfrmovkMemoEditForm::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    pnlTitle = new QWidget(this);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    pnlTitle->setAutoFillBackground(true);
    auto *titleLayout = new QHBoxLayout(pnlTitle);
    lblTitle = new QLabel(QStringLiteral("Text-Editor"), pnlTitle);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    // It names a caption or a block from the catalogue: a tag in it is text, not markup.
    lblTitle->setTextFormat(Qt::PlainText);
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    // A label has no double-click signal, so the form watches its events; eventFilter then shows
    // the full caption.
    lblTitle->installEventFilter(this);
    titleLayout->addWidget(lblTitle);

    pnlBeschreibung = new QWidget(this);
    pnlBeschreibung->setObjectName(QStringLiteral("pnlBeschreibung"));
    auto *descriptionLayout = new QHBoxLayout(pnlBeschreibung);
    descriptionLayout->setContentsMargins(0, 0, 0, 0);
    auto *descriptionLabel = new QLabel(QStringLiteral("Bezeichnung........."), pnlBeschreibung);
    edBeschreibung = new QLineEdit(pnlBeschreibung);
    edBeschreibung->setObjectName(QStringLiteral("edBeschreibung"));
    descriptionLabel->setBuddy(edBeschreibung);
    descriptionLayout->addWidget(descriptionLabel);
    descriptionLayout->addWidget(edBeschreibung, 1);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    tv0 = new TovkDBTreeList(Splitter1);
    tv0->setObjectName(QStringLiteral("tv0"));
    // The tree gets its nesting from the rows themselves: an entry lies below the one whose SID
    // its TV_OWN holds.
    tv0->setKeyField(QStringLiteral("SID"));
    tv0->setParentField(QStringLiteral("TV_OWN"));
    auto *editorArea = new QWidget(Splitter1);
    auto *editorLayout = new QVBoxLayout(editorArea);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    editorLayout->addWidget(pnlBeschreibung);
    Editor = new TovkMemoBasic(editorArea);
    Editor->setObjectName(QStringLiteral("Editor"));
    Editor->installEventFilter(this);
    editorLayout->addWidget(Editor, 1);
    // Pane 1 is the editor area: it takes the additional width when the form grows, while the tree
    // in pane 0 keeps its own.
    Splitter1->setStretchFactor(1, 1);

    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("Textbaustein einfügen (F2)"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Textbaustein speichern (F4)"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // Abbrechen is no cancel button. The text keeps Return for its line breaks.
    setDialogButtons(btnOk, nullptr);
    btnCancel = new QPushButton(QStringLiteral("A&bbrechen"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    auto *statusBar = new QWidget(this);
    auto *statusLayout = new QHBoxLayout(statusBar);
    statusLayout->setContentsMargins(2, 0, 2, 0);
    // The loop variable is a reference to the pointer, so each new label lands in the member array
    // and not in a copy.
    for (QLabel *&panel : statusPanels) {
        panel = new QLabel(statusBar);
        panel->setFrameShape(QFrame::StyledPanel);
        statusLayout->addWidget(panel, 1);
    }

    layout->addWidget(pnlTitle);
    layout->addWidget(Splitter1, 1);
    layout->addLayout(buttons);
    layout->addWidget(statusBar);
}

// Makes the one path by which menus, tool bars, buttons and keys run a command: whatever triggers
// the action, Work runs inside runGuarded under the caption's name. The caption is also the object
// name, so changing a caption changes both.
QAction *TfrmovkMemoEditForm::addAction(const QString &Caption, const QKeySequence &Key, std::function<void()> Work)
{
    auto *action = new QAction(Caption, this);
    action->setObjectName(Caption);
    if (!Key.isEmpty()) {
        action->setShortcut(Key);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    // The form itself must own the action for its shortcut to work even where no visible menu or
    // tool bar carries it. The qualified name is needed because this class's addAction hides the
    // one of QWidget.
    QWidget::addAction(action);
    connect(action, &QAction::triggered, this, [this, Caption, Work] { runGuarded(this, Caption, Work); });
    return action;
}

void TfrmovkMemoEditForm::buildActions()
{
    actOK = addAction(QStringLiteral("OK"), {}, [this] { ok(); });
    // Ctrl+Enter is OK, as in every data form: Return is a line break in the text, and Tab a tab there.
    actOK->setShortcuts({ QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter) });
    // addAction was given no key for this action and therefore set no shortcut context, so it is
    // set here together with the two keys.
    actOK->setShortcutContext(Qt::WindowShortcut);
    acttb = addAction(QStringLiteral("Textbaustein einfügen"), Qt::Key_F2, [this] { insertTextBlock(); });
    actsavetb = addAction(QStringLiteral("Textbaustein speichern"), Qt::Key_F4, [this] { saveAsTextBlock(); });
    actFileOpen = addAction(QStringLiteral("Datei öffnen"), {}, [this] { loadFile(); });
    actSaveAs = addAction(QStringLiteral("Speichern unter..."), {}, [this] { saveFileAs(); });
    actPrint = addAction(QStringLiteral("Text drucken"), {}, [this] { printText(); });
    actClose = addAction(QStringLiteral("Fenster schließen"), {}, [this] { cancel(); });
    // In the source-text modes the editing commands act on the source editor.
    actCut
        = addAction(QStringLiteral("Ausschneiden"), {}, [this] { SynEdit ? SynEdit->editor()->cut() : Editor->cut(); });
    // These lambdas read SynEdit when the action fires. At this point it is still null;
    // prepareSourceMode may create it later, and the commands then follow without being connected
    // again.
    actCopy
        = addAction(QStringLiteral("Kopieren"), {}, [this] { SynEdit ? SynEdit->editor()->copy() : Editor->copy(); });
    actPaste
        = addAction(QStringLiteral("Einfügen"), {}, [this] { SynEdit ? SynEdit->editor()->paste() : Editor->paste(); });
    actUndo
        = addAction(QStringLiteral("Rückgängig"), {}, [this] { SynEdit ? SynEdit->editor()->undo() : Editor->undo(); });
    actSelectAll = addAction(QStringLiteral("Alles markieren"), {},
        [this] { SynEdit ? SynEdit->editor()->selectAll() : Editor->selectAll(); });
    actFind = addAction(QStringLiteral("Suchen"), {}, [this] {
        if (SynEdit)
            SynEdit->SearchText();
        else
            Editor->findText_m(true);
    });
    actFindNext = addAction(QStringLiteral("Weitersuchen"), {}, [this] {
        if (SynEdit)
            SynEdit->ContinueSearch();
        else
            Editor->findTextNext_m();
    });
    actFont = addAction(QStringLiteral("Schrifteinstellungen ändern"), {}, [this] { changeFont(); });
    actFontReset = addAction(QStringLiteral("Schrifteinstellungen wiederherstellen"), {}, [this] { restoreFont(); });
    actWordWrap = addAction(QStringLiteral("Zeilenumbruch"), {}, [this] { toggleWordWrap(); });
    actWordWrap->setCheckable(true);
    actHelp = addAction(QStringLiteral("&Vademekum"), {}, [this] { doHelp(); });
    actManual = addAction(QStringLiteral("Handbuch"), {}, [this] { doManual(true); });
    actNew = addAction(QStringLiteral("&Neuen Eintrag"), {}, [this] { newEntry(newSibling); });
    actNewChild = addAction(QStringLiteral("Neuer Untereintrag"), {}, [this] { newEntry(newChild); });
    actNewFolder = addAction(QStringLiteral("Neuen Ordner"), {}, [this] { newEntry(newFolder); });
    actSave = addAction(QStringLiteral("Speichern"), {}, [this] { saveBlock(); });
    actDelete = addAction(QStringLiteral("&Löschen"), {}, [this] { deleteEntry(); });
    actFirst = addAction(QStringLiteral("Erster Eintrag"), {}, [this] { navigate(&TovkDatasource::first); });
    actPrior = addAction(QStringLiteral("Vorheriger Eintrag"), {}, [this] { navigate(&TovkDatasource::prior); });
    actNext = addAction(QStringLiteral("Nächster Eintrag"), {}, [this] { navigate(&TovkDatasource::next); });
    actLast = addAction(QStringLiteral("Letzter Eintrag"), {}, [this] { navigate(&TovkDatasource::last); });
    connect(btnOk, &QPushButton::clicked, actOK, &QAction::trigger);
    // The button calls cancel directly and not through actClose, so it needs its own guard. It
    // also stays usable where applyToolBars hides actClose.
    connect(btnCancel, &QPushButton::clicked, this,
        [this] { runGuarded(this, QStringLiteral("btnCancel"), [this] { cancel(); }); });
    connect(BitBtn1, &QPushButton::clicked, acttb, &QAction::trigger);
    // The changed signal keeps the button in step with its action, so other code enables or
    // disables only the action. Hiding is not carried over, which is why applyToolBars hides the
    // buttons separately.
    connect(acttb, &QAction::changed, BitBtn1, [this] { BitBtn1->setEnabled(acttb->isEnabled()); });
    connect(actsavetb, &QAction::changed, BitBtn2, [this] { BitBtn2->setEnabled(actsavetb->isEnabled()); });
    // A double click on a row goes through actOK, so it meets the same checks in ok() as the
    // button and the keys.
    connect(tv0->view(), &QAbstractItemView::doubleClicked, actOK, &QAction::trigger);
    connect(BitBtn2, &QPushButton::clicked, actsavetb, &QAction::trigger);
}

// Menus and tool bars share the same action objects. Hiding or disabling an action once therefore
// affects each place that shows it, which prepareEditMode and applyToolBars rely on.
void TfrmovkMemoEditForm::buildMenusAndToolBars()
{
    auto *menuBar = new QMenuBar(this);
    mnuDatei = menuBar->addMenu(QStringLiteral("&Datei"));
    mnuDatei->addActions({ actFileOpen, actSaveAs, actPrint });
    mnuDatei->addSeparator();
    mnuDatei->addAction(actClose);
    // Alt+B belongs to "A&bbrechen".
    mnuBearbeiten = menuBar->addMenu(QStringLiteral("B&earbeiten"));
    mnuBearbeiten->addActions({ actCut, actCopy, actPaste, actUndo, actSelectAll });
    mnuBearbeiten->addSeparator();
    mnuBearbeiten->addActions({ actFind, actFindNext });
    mnuBearbeiten->addSeparator();
    mnuBearbeiten->addActions({ acttb, actsavetb });
    mnuExtras = menuBar->addMenu(QStringLiteral("E&xtras"));
    mnuExtras->addActions({ actFont, actFontReset, actWordWrap });

    tbText = new QToolBar(this);
    tbText->setObjectName(QStringLiteral("tbText"));
    tbText->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tbText->addActions({ actFileOpen, actSaveAs });
    tbText->addSeparator();
    tbText->addActions({ actCut, actCopy, actPaste, actUndo, actSelectAll });
    tbText->addSeparator();
    tbText->addActions({ acttb, actsavetb, actClose, actHelp });
    tbCatalogue = new QToolBar(this);
    tbCatalogue->setObjectName(QStringLiteral("tbCatalogue"));
    tbCatalogue->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tbCatalogue->addActions({ actNew, actNewChild, actNewFolder, actSave, actDelete });
    tbCatalogue->addSeparator();
    tbCatalogue->addActions({ actFirst, actPrior, actNext, actLast, actManual });
    // A tool button shows its action's text without the accelerator and takes no key; given as its text, the caption's
    // key ("&Neuen Eintrag") presses the button as on any button, while it is shown and enabled.
    for (const QToolBar *bar : { tbText, tbCatalogue })
        for (QAction *action : bar->actions())
            if (!QKeySequence::mnemonic(action->text()).isEmpty())
                action->setIconText(action->text());

    // The cast holds because buildControls installed a QVBoxLayout on the form. Inserting at 0 and
    // then at 1 puts the text bar first and the catalogue bar second, and the title moves from
    // place 0 to place 2.
    auto *outer = static_cast<QVBoxLayout *>(layout());
    outer->setMenuBar(menuBar);
    outer->insertWidget(0, tbText);
    outer->insertWidget(1, tbCatalogue);
}

// --- Opening -----------------------------------------------------------------------------------------------------

bool TfrmovkMemoEditForm::prepare(int State, const QString &Caption, const QString &Text, bool Editable,
    bool TextBlocks, const QString &FormName, int MaxLength)
{
    // The mode is checked before anything is stored, so a refused call leaves the form as it was.
    // State 2, for example, ends here with false, and runEditor returns without showing the form.
    if (State != stateEdit && State != stateCatalogue && State != stateSQL && State != stateINI && State != stateXML) {
        IntWarning(QStringLiteral("TfrmovkMemoEditForm: Modus %1 wird nicht unterstützt").arg(State), this);
        return false;
    }
    FState = State;
    m_textGiven = Text;
    sFormName = FormName;
    m_editable = Editable;
    m_textBlocks = TextBlocks;
    // The connection has to be in place before the mode is prepared, because prepareCatalogueMode
    // opens the catalogue on Fconnection.
    formSetConnection(this, GetDefaultConnection());
    sFontOrig = kDefaultFont;
    iMaxTextLength = MaxLength;
    bMaxTextLengthWarnung = true;
    pnlBeschreibung->hide();
    if (FState == stateEdit)
        prepareEditMode(Text);
    else if (FState == stateCatalogue)
        prepareCatalogueMode();
    else
        prepareSourceMode(Text);
    setCaptionText(Caption);
    if (!Editable)
        applyReadOnly();
    applyToolBars(TextBlocks, Editable);
    btnOk->setText(QStringLiteral("Ok"));
    applyWordWrap(StrToBool01(getUserParam(
        QStringLiteral("Formulare"), QStringLiteral("Memoedit"), QStringLiteral("Wordwrap"), QStringLiteral("0"))));
    // The baseline is read back from the editor and not taken from Text, because the memo changes
    // line ends: "a\nb" comes back as "a\r\nb", and compared with Text it would count as changed
    // without a keystroke. It must follow the mode's preparation, which fills the editor.
    sTextOrig = editorText();
    refreshStatus();
    return true;
}

// Also the first step of the source modes, which need the same reduction to a single text without
// a catalogue. The catalogue actions are disabled as well as hidden.
void TfrmovkMemoEditForm::prepareEditMode(const QString &Text)
{
    applyFont();
    tv0->hide();
    for (QAction *action :
        { actNew, actNewChild, actNewFolder, actSave, actDelete, actFirst, actPrior, actNext, actLast, actManual }) {
        action->setVisible(false);
        action->setEnabled(false);
    }
    tbCatalogue->hide();
    Editor->setText(Text);
}

// The source editor fills the memo's place, with the settings of the folder the configuration names.
void TfrmovkMemoEditForm::prepareSourceMode(const QString &Text)
{
    // The memo gets an empty text because it stays hidden in these modes; the real text goes into
    // the source editor below.
    prepareEditMode(QString());
    Editor->hide();
    pnlSynEdit = new QWidget(Editor->parentWidget());
    pnlSynEdit->setObjectName(QStringLiteral("pnlSynEdit"));
    Editor->parentWidget()->layout()->addWidget(pnlSynEdit);
    static_cast<QVBoxLayout *>(Editor->parentWidget()->layout())->setStretchFactor(pnlSynEdit, 1);
    // From here on a non-null SynEdit is the switch: editorText, focusEditor, applyReadOnly and
    // the editing actions all turn to the source editor because of it.
    SynEdit = new TovkSynEditWrapper(pnlSynEdit);
    // Without a GlobalContext there is no configuration to ask, so the folder from GetAppDir is
    // used directly.
    const QString folder = GlobalContext
        ? GlobalContext->GetConfig(QStringLiteral("PATH"), QStringLiteral("EDITOR_TEMPLATES"), GetAppDir())
        : GetAppDir();
    SynEdit->LoadSettingsFromFile(IncludeBackslash(folder) + QStringLiteral("synedit_conf.xml"));
    SynEdit->setText(Text);
    // prepare lets only modes 7, 8 and 9 get this far, so what is neither SQL nor INI is XML. A
    // further source mode would need its own case here.
    SynEdit->setActiveHighlighter(FState == stateSQL ? hlmSQL : FState == stateINI ? hlmINI : hlmXML);
    for (QAction *action : { actPrint, actFont, actFontReset }) {
        action->setVisible(false);
        action->setEnabled(false);
    }
    // Connected after setText, so loading the text triggers no refresh; prepare calls
    // refreshStatus itself once everything is set. Unlike in the memo, a mere cursor move here
    // refreshes the position only.
    connect(SynEdit->editor(), &QsciScintilla::textChanged, this, [this] { refreshStatus(); });
    connect(SynEdit->editor(), &QsciScintilla::cursorPositionChanged, this, [this] { refreshPosition(); });
}

QString TfrmovkMemoEditForm::editorText() const
{
    return SynEdit ? SynEdit->Text() : Editor->Text();
}

void TfrmovkMemoEditForm::focusEditor()
{
    if (SynEdit)
        SynEdit->editor()->setFocus();
    else
        Editor->setFocus();
}

void TfrmovkMemoEditForm::prepareCatalogueMode()
{
    applyFont();
    pnlBeschreibung->show();
    tv0->show();
    // Inserting and storing blocks belong to the editor that sits in front of the catalogue.
    // Disabling the actions also greys BitBtn1 and BitBtn2 through their changed signals.
    acttb->setEnabled(false);
    actsavetb->setEnabled(false);
    actDelete->setEnabled(true);
    actNew->setEnabled(true);
    dsKatData->setConnection(Fconnection);
    dsKatData->SetDataMode(dm_Default);
    // Opening moves the data set, and m_busy marks these moves as the form's own. It is cleared
    // before positionOnLastSID, so that step starts without the mark.
    m_busy = true;
    const int opened = openTextBlockCatalogue(Fconnection, dsKatData, sFormName);
    m_busy = false;
    // Zero is the only result on which the columns are set up; the positioning below runs in
    // either case.
    if (opened == 0)
        showCatalogueColumns();
    positionOnLastSID();
}

// The original is kept with its line breaks for the double click on the title, while window title
// and label get a single line. Each break character becomes one space, so "Name\r\nOrt" is shown
// with two spaces between the words.
void TfrmovkMemoEditForm::setCaptionText(const QString &Caption)
{
    sCaptionOrig = Caption;
    QString flat = Caption;
    flat.replace(u'\r', u' ').replace(u'\n', u' ');
    setWindowTitle(flat);
    lblTitle->setText(u' ' + flat);
}

// Hiding btnOk does not stop the keys of actOK or a double click in the tree, so ok() tests
// m_editable itself. Opening a file is hidden because it would replace the text.
void TfrmovkMemoEditForm::applyReadOnly()
{
    Editor->setReadOnly(true);
    if (SynEdit)
        SynEdit->editor()->setReadOnly(true);
    btnOk->hide();
    btnCancel->setText(QStringLiteral("&Schließen"));
    actFileOpen->setVisible(false);
}

// There are three cases. Without text blocks only saving to a file remains, whether the text is
// editable or not. With blocks but read-only, the text bar is cut down to the commands that leave
// the text alone. With both, nothing is taken away.
void TfrmovkMemoEditForm::applyToolBars(bool TextBlocks, bool Editable)
{
    if (!TextBlocks || !Editable) {
        acttb->setEnabled(false);
        actsavetb->setEnabled(false);
    }
    if (!TextBlocks) {
        tbText->hide();
        tbCatalogue->hide();
        mnuBearbeiten->menuAction()->setVisible(false);
        mnuExtras->menuAction()->setVisible(false);
        // The menu's own actions include the separator, which is hidden here along with the other
        // commands. Closing then remains with btnCancel and the window frame.
        for (QAction *action : mnuDatei->actions())
            action->setVisible(action == actSaveAs);
        BitBtn1->hide();
        BitBtn2->hide();
        return;
    }
    if (!Editable) {
        for (QAction *action : tbText->actions())
            action->setVisible(
                action == actSaveAs || action == actPrint || action == actClose || action->isSeparator());
        mnuBearbeiten->setEnabled(false);
        mnuExtras->setEnabled(false);
        BitBtn1->hide();
        BitBtn2->hide();
    }
}

// Clears what an earlier run left, then waits in ShowModal until the form is closed. Only
// closeWith(true) sets m_accepted, so closing by the window frame counts as cancelling.
bool TfrmovkMemoEditForm::execute()
{
    m_accepted = false;
    m_result.clear();
    ShowModal();
    return m_accepted;
}

void TfrmovkMemoEditForm::showEvent(QShowEvent *event)
{
    TfrmovkStdForm::showEvent(event);
    // This waits for the show event because finishShow asks isVisible and the splitter's width;
    // before the form is shown, its children report themselves as not visible.
    runGuarded(this, QStringLiteral("showEvent"), [this] { finishShow(); });
}

void TfrmovkMemoEditForm::finishShow()
{
    if (FState == stateCatalogue)
        tv0->view()->setFocus();
    else
        focusEditor();
    if (Splitter1->isVisible() && tv0->isVisible()) {
        const int position
            = getUserParam(sFormName, QStringLiteral("Textbausteine"), QStringLiteral("SplitterPos"), QString())
                  .toInt();
        // A missing or unreadable setting converts to 0 and so fails this test, as does a tree too
        // narrow to use; the default division then stays. With a splitter width of 900 a stored
        // 250 gives 250 and 650. A stored 1200 would leave a negative rest, which qMax raises to
        // 1.
        if (position > 30)
            Splitter1->setSizes({ position, qMax(1, Splitter1->width() - position) });
    }
}

// --- OK, cancel, closing ---------------------------------------------------------------------------------------------

void TfrmovkMemoEditForm::ok()
{
    if (!m_editable)
        return;
    if (FState == stateCatalogue) {
        // When pendingChanges returns false, the form stays open and nothing is remembered or
        // returned.
        if (!pendingChanges(false))
            return;
        // Two keys of the same row are used: SID, the tree's key, is remembered for this user and
        // form, while ID is what the caller receives.
        setUserParam(sFormName, QStringLiteral("Textbausteine"), QStringLiteral("LastSID"),
            dsKatData->asString(QStringLiteral("SID")));
        m_result = dsKatData->asString(QStringLiteral("ID"));
    } else {
        // Untouched, the text goes back as given: the memo shows every line end as CR LF.
        m_result = textChanged() ? editorText() : m_textGiven;
    }
    closeWith(true);
}

void TfrmovkMemoEditForm::cancel()
{
    closeWith(false);
}

// m_accepted must be set before close(), because close() runs closeEvent, which reads it to decide
// whether to ask about changes. If the user then chooses to stay, it is still false and a later OK
// works as usual.
void TfrmovkMemoEditForm::closeWith(bool Accepted)
{
    m_accepted = Accepted;
    setResultValue(Accepted ? mrOk : mrCancel);
    close();
}

// The comparison is by content, not by a modified flag: a character typed and deleted again leaves
// the text unchanged.
bool TfrmovkMemoEditForm::textChanged() const
{
    return editorText() != sTextOrig;
}

void TfrmovkMemoEditForm::closeEvent(QCloseEvent *event)
{
    // Stays false unless the user declines to discard the changes. The tree's width is saved only
    // when the form really closes, and only if the tree is showing and there is a form name to
    // store it under; finishShow reads the same setting back.
    bool keepOpen = false;
    runGuarded(this, QStringLiteral("closeEvent"), [this, &keepOpen] {
        if (!m_accepted && textChanged() && !AskYesNo(QStringLiteral("Wollen Sie die Änderungen verwerfen?")))
            keepOpen = true;
        else if (Splitter1->isVisible() && tv0->isVisible() && !sFormName.isEmpty())
            setUserParam(sFormName, QStringLiteral("Textbausteine"), QStringLiteral("SplitterPos"),
                QString::number(Splitter1->sizes().value(0)));
    });
    if (keepOpen) {
        event->ignore();
        return;
    }
    TfrmovkStdForm::closeEvent(event);
}

bool TfrmovkMemoEditForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == lblTitle) {
            // Shows the caption with the line breaks that the one-line title had to drop.
            // Returning true afterwards ends the event here.
            runGuarded(this, QStringLiteral("lblTitle"), [this] { ShowPlainText(sCaptionOrig, sCaptionOrig); });
            return true;
        }
        if (watched == Editor && m_textBlocks && m_editable && FState == stateEdit
            && gloBool(QStringLiteral("EditOnDblClick"))) {
            runGuarded(this, QStringLiteral("Editor"), [this] { insertTextBlock(); });
            return true;
        }
    }
    if (watched == Editor && (event->type() == QEvent::KeyRelease || event->type() == QEvent::MouseButtonRelease))
        refreshStatus();
    return TfrmovkStdForm::eventFilter(watched, event);
}

// --- Entry routines --------------------------------------------------------------------------------------------------

namespace {

bool runEditor(int State, const QString &Caption, const QString &Text, QString &Result, bool Editable, bool TextBlocks,
    const QString &FormName, int MaxLength)
{
    TfrmovkMemoEditForm form;
    // The form is a local variable: if closing deleted it, resultText below would read a destroyed
    // object and the scope's end would destroy it again.
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    if (!form.prepare(State, Caption, Text, Editable, TextBlocks, memoEditFormName(FormName), MaxLength))
        return false;
    if (!form.execute())
        return false;
    Result = form.resultText();
    return true;
}

} // namespace

bool MemoEditText(const QString &Caption, const QString &Text, QString &Result, bool Editable, bool, bool TextBlocks,
    const QString &FormName, const QString &, const QString &, TTextSaveMode, bool, int MaxLength)
{
    // Set beforehand because runEditor writes Result only after OK; a cancelled or refused call
    // thus leaves the caller with the original text.
    Result = Text;
    return runEditor(TfrmovkMemoEditForm::stateEdit, Caption, Text, Result, Editable, TextBlocks, FormName, MaxLength);
}

// The caller's flags are ignored in favour of editable and with text blocks: a read-only form
// would make ok() return at once, and without text blocks the catalogue's tool bar would be
// hidden. Unlike in MemoEditText, Result keeps its earlier value after cancelling.
bool SelectTextBlock(const QString &Caption, const QString &Text, QString &Result, bool, bool, bool,
    const QString &FormName, const QString &, const QString &)
{
    return runEditor(TfrmovkMemoEditForm::stateCatalogue, Caption, Text, Result, true, true, FormName, 0);
}

// Neither the result nor the form name matters here: ok() does nothing on a read-only form, and
// without text blocks no catalogue is looked up.
void ShowPlainText(const QString &Caption, const QString &Text)
{
    TfrmovkMemoEditForm form;
    if (form.prepare(TfrmovkMemoEditForm::stateEdit, Caption, Text, false, false, QString(), 0))
        form.execute();
}

void InstallMemoEditor()
{
    // Memos reach the editor through this hook, as CallMemoEditor does with callMemoEditText, and
    // so need not know this form. The lambda captures nothing, so it depends on no object's
    // lifetime.
    setMemoEditTextHook([](const MemoEditRequest &Request, QString &Result) {
        return MemoEditText(Request.Caption, Request.Text, Result, Request.Editable, Request.NoWordWrap,
            Request.TextBlocks, Request.FormName, Request.Text1, Request.Text2, Request.SaveMode, Request.FixedFont,
            Request.MaxLength);
    });
}
