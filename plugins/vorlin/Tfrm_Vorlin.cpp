/*
 * Runs a modal, four-page dialog that takes one trade notice from the duplicate search to its
 * final processing. The window holds the controls and the current page, while a VorlinWizard
 * object holds the data sets and supplies the pages in use. showVorlinWizard sets the connection,
 * then ShowBTR loads the notice, binds the grids and opens the first page. A page change runs
 * through showPage, PageEntered and refreshGrids, which set buttons, columns and upper panels
 * again. Closing always meets closeEvent, which lets the window go only once m_ending is set.
 */
#include "plugins/vorlin/Tfrm_Vorlin.h"

#include "lib/controls/AlignLayout.h"
#include "lib/controls/ComponentFinding.h"
#include "lib/controls/EventGuard.h"
#include "lib/controls/IconLibrary.h"
#include "lib/controls/ovkImageList.h"
#include "lib/controls/ovkPageControl.h"
#include "lib/controls/ovkPanel.h"
#include "lib/data/GloParams.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/MessageDlgCheck.h"
#include "lib/foundation/qzvFileInfo.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/ActionMenuItem.h"
#include "lib/grid/CheckBoxColumn.h"
#include "lib/grid/ovkAction.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/grid/ovkDBTreeList.h"
#include "lib/macros/GloRoutines.h"
#include "lib/selection/MatchControl.h"
#include "lib/selection/ovkMatchEdit.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "plugins/vorlin/DuplicateTree.h"
#include "plugins/vorlin/VorlinFormChoices.h"
#include "plugins/vorlin/WizardRowLook.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

#include <functional>

namespace {

// No exception leaves a handler: a database error is reported and the window stays as it was.
template <typename Work> void guarded(Work &&work)
{
    // Qt does not support exceptions passing through its event loop, so slots and grid callbacks
    // wrap their work here. The handlers are tried from top to bottom: the program's own Exception
    // first, then standard exceptions with their text, then anything else.
    try {
        work();
    } catch (const Exception &E) {
        ShowException(E);
    } catch (const std::exception &E) {
        ShowError(QString::fromUtf8(E.what()));
    } catch (...) {
        reportEventException(std::current_exception(), nullptr, QStringLiteral("Tfrm_Vorlin"));
    }
}

// A field and the caption it gets. The position in a list of these becomes the position on screen,
// and whether a column is shown is decided without regard to case, so "BEZ" and "bez" are the same
// field.
struct Column {
    const char *field;
    QString caption;
};

// Read-only, because the panels mirror data that ShowDubletten writes into them; nothing is read
// back from these edits.
QLineEdit *panelEdit(QWidget *Parent, const char *Name)
{
    auto *edit = new QLineEdit(Parent);
    edit->setObjectName(QLatin1String(Name));
    edit->setReadOnly(true);
    return edit;
}

QPushButton *button(QWidget *Parent, const char *Name, const QString &Text)
{
    auto *b = new QPushButton(Text, Parent);
    b->setObjectName(QLatin1String(Name));
    return b;
}

// The buddy is more than the target of a mnemonic: ShowDubletten finds the captions of the code
// fields by it and hides them together with their edits.
QLabel *caption(QWidget *Parent, const QString &Text, QWidget *Buddy)
{
    auto *label = new QLabel(Text, Parent);
    label->setBuddy(Buddy);
    return label;
}

// The columns (logical indexes, -1 for a field the data set lacks) take the first places in the given order.
void placeColumns(QHeaderView *Header, const QList<int> &Columns)
{
    // A missing column uses up no place. For the list 4, -1, 2, column 4 moves to place 0 and
    // column 2 to place 1. The visual index is asked anew for each move, since every move shifts
    // other sections.
    int place = 0;
    for (const int column : Columns)
        if (column >= 0)
            Header->moveSection(Header->visualIndex(column), place++);
}

// Only the listed fields are shown, under their captions and in their order.
void showColumns(TovkDBGrid *Grid, TovkDatasource *Source, const QList<Column> &Columns)
{
    TDataSet *rows = Source->DataSet();
    if (!rows)
        return;
    // The caption is stored in the field, so grids that share a data set share it too. A listed
    // field that the data set lacks is passed over.
    for (const Column &c : Columns)
        if (TField *field = rows->FindField(QLatin1String(c.field)))
            field->setDisplayLabel(c.caption);
    // Detaching and attaching the source again lets the grid take up the captions just set. Hiding
    // and ordering come after this, as they work on the columns the grid has then.
    Grid->setDataSource(nullptr);
    Grid->setDataSource(Source);
    // The loop runs over the data set's fields, not over the list, so that fields left out of the
    // list are hidden and those hidden by an earlier call can come back.
    for (int i = 0; i < rows->FieldCount(); ++i) {
        const QString name = rows->Fields(i)->FieldName();
        const bool shown = std::any_of(Columns.begin(), Columns.end(),
            [&](const Column &c) { return name.compare(QLatin1String(c.field), Qt::CaseInsensitive) == 0; });
        const int column = Grid->FindColumnByFieldName(name, false);
        if (column >= 0)
            Grid->view()->setColumnHidden(column, !shown);
    }
    QList<int> order;
    for (const Column &c : Columns)
        order << Grid->FindColumnByFieldName(QLatin1String(c.field), false);
    placeColumns(Grid->view()->horizontalHeader(), order);
    Grid->CalcOptWidthAllColumns();
}

// The grid's edit, delete and double click call the wizard instead of editing the row.
void bindActions(TovkDBGrid *Grid, const std::function<void()> &Edit, const std::function<void()> &Delete,
    const std::function<void()> &DoubleClick)
{
    // Done is set before the work runs, so the grid's own editing stays off even when the wizard
    // call fails and guarded reports it.
    Grid->OnBeforeEditEntry = [Edit](QObject *, bool &Done) {
        Done = true;
        guarded(Edit);
    };
    Grid->OnBeforeDelEntry = [Delete](QObject *, bool &Done) {
        Done = true;
        guarded(Delete);
    };
    // Grid is the context of the connection, so the handler ends with the grid and the captured
    // pointer is not used after it.
    QObject::connect(
        Grid->view(), &QAbstractItemView::doubleClicked, Grid, [Grid, DoubleClick](const QModelIndex &Cell) {
            // On a check box the double click is two clicks of the box.
            if (!IsCheckBoxColumn(Grid, Cell.column()))
                guarded(DoubleClick);
        });
}

// The grid's tool panel is placed by the class library's alignment beside the grid in its parent, so the grid gets
// a holder of its own inside the window's layouts.
template <class GridControl> QWidget *withToolPanel(GridControl *Control, TovkToolbarOptions Buttons)
{
    // The holder takes over the control's present parent, so it must be made before the control
    // moves into it. Callers add the returned holder to their layout and not the control, which is
    // aligned inside the holder.
    auto *holder = new QWidget(Control->parentWidget());
    Control->setParent(holder);
    setControlAlign(Control, alClient);
    Control->ovkToolbarOptions = ovkToolbarEnabled | Buttons;
    return holder;
}

// The hint of a tool button and, when given, its image of the icon library.
void setToolButton(QAction *Action, const QString &Hint, int ImageIndex = -1)
{
    // The action may be null, because the tool actions exist only after the grid has loaded with
    // data. An index of -1 leaves the image as it is.
    if (!Action)
        return;
    Action->setToolTip(Hint);
    if (ImageIndex >= 0)
        Action->setProperty("ImageIndex", ImageIndex);
}

// The check box of a 1/0 column, found by its field once the grid shows its data.
void setCheckColumn(QAbstractItemView *View, int Column, RowCheckColumn *Box)
{
    // In Qt a column's delegate takes precedence over the view's delegate, so the box must bring
    // the row's look with it. A field that was not found gives -1 and is skipped.
    if (Column >= 0)
        View->setItemDelegateForColumn(Column, Box);
}

// The icon library of the grids' tool buttons.
const QString IconLibrary = QStringLiteral("ic42");
constexpr int DetailsImage = 22;
constexpr int AssignDistrictImage = 58;
constexpr int RemoveDistrictImage = 252;

void setText(QLineEdit *Edit, const TovkDatasource *Source, const char *Field)
{
    // A null or closed source empties the edit, so that no text of a previously shown record stays
    // behind.
    Edit->setText(Source && Source->IsActive() ? Source->asString(QLatin1String(Field)) : QString());
}

bool isOne(const QString &Value)
{
    // Blanks around the digit do not matter: " 1 " counts, while "01" and an empty value do not.
    return Value.trimmed() == QLatin1String("1");
}

const QColor Grey(Qt::gray);

// The first control of the page in tab order that takes input; the grids' tool buttons are commands, not inputs.
QWidget *firstInput(const QWidget *Page)
{
    // Visibility is asked relative to the page, not the screen: the first page is set up before
    // the window is shown, when isVisible would still be false for every control.
    for (QWidget *control : tabOrderList(Page))
        if ((control->focusPolicy() & Qt::TabFocus) && control->isVisibleTo(Page) && control->isEnabled()
            && !qobject_cast<QPushButton *>(control))
            return control;
    return nullptr;
}

// Text shown over the view's rows while it has none, as the tree's empty panel.
void showWhenEmpty(QAbstractItemView *View, const QString &Text)
{
    // The label lives in the viewport and therefore covers the rows but not the header.
    auto *label = new QLabel(Text, View->viewport());
    label->setAlignment(Qt::AlignCenter);
    label->setEnabled(false);
    // The tree's menu, which brings the rows back, still opens over the text.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QVBoxLayout(View->viewport());
    layout->addWidget(label);
    const auto update = [View, label] { label->setVisible(View->model() && View->model()->rowCount() == 0); };
    // The signals come from the model the view has at this moment, so the view needs its model
    // before this call. The label is the context, which ends the connections with it.
    QAbstractItemModel *model = View->model();
    QObject::connect(model, &QAbstractItemModel::modelReset, label, update);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, label, update);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, label, update);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, label, update);
    // Sets the first state, as no signal may come before the view is painted.
    update();
}

} // namespace

Tfrm_Vorlin::Tfrm_Vorlin(QWidget *AOwner)
    : TfrmovkStdForm(AOwner)
{
    setObjectName(QStringLiteral("frm_Vorlin"));
    setWindowTitle(QStringLiteral("Gewerbeschnittstelle"));
    pcDetails = new TovkPageControl(this);
    pcDetails->setObjectName(QStringLiteral("pcDetails"));
    // The tab index is the numeric value of WizardPage: showPage casts the page to an index. The
    // four pages must therefore be added in the order of that enumeration, and a new page needs
    // its place in both.
    pcDetails->addTab(buildDuplicatesPage(), QStringLiteral("vorhandene Betreiber inkl. Betriebsstätten"));
    pcDetails->addTab(buildBusinessTypesPage(), QStringLiteral("Betriebsarten (Tätigkeiten)"));
    pcDetails->addTab(buildDistrictsPage(), QStringLiteral("Überwachungsbezirke"));
    pcDetails->addTab(buildSummaryPage(), QStringLiteral("Zusammenfassung"));

    // The catalogue selections run through CatalogueMatch.h; the edits carry their definitions.
    MatchA010108 = new TovkMatchEdit(this);
    MatchA010108->setObjectName(QStringLiteral("MatchA010108"));
    MatchA010108->MatchControl()->setAAMatchDefDDCode(QStringLiteral("A010108"));
    MatchA0150 = new TovkMatchEdit(this);
    MatchA0150->setObjectName(QStringLiteral("MatchA0150"));
    MatchA0150->MatchControl()->setAAMatchDefDDCode(QStringLiteral("A0150"));
    MatchA010108->setVisible(false);
    MatchA0150->setVisible(false);

    // Qt's default tab order follows creation, so the focus goes from cancel to help, back and
    // forward, while the layout below places them in another order.
    btnCancel = button(this, "btnCancel", QStringLiteral("Abb&rechen"));
    btnHelp = button(this, "btnHelp", QStringLiteral("&Beschreibung"));
    btnBack = button(this, "btnBack", QStringLiteral("« &Zurück"));
    btnAhead1 = button(this, "btnAhead1", QStringLiteral("&Weiter »"));
    // Abbrechen is no cancel button: Escape does not end the wizard.
    setDialogButtons(btnAhead1, nullptr);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnBack);
    buttons->addWidget(btnAhead1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildPanels());
    layout->addWidget(pcDetails, 1);
    layout->addLayout(buttons);
    // Wide enough for both grids of the business types page beside their tool panels.
    resize(1200, 700);
    ovkImageList = new TovkImageList(this);

    // Cancel is the result from the start; only a successful save in finishNotice replaces it with
    // mrOk.
    setResultValue(mrCancel);
    // The wizard object is created later, in ShowBTR. ShowWzgColumn checks for it, but the page
    // buttons do not, so the window may be shown only after ShowBTR has run.
    connect(btnAhead1, &QPushButton::clicked, this, [this] { guarded([this] { btnAhead1Click(); }); });
    connect(btnBack, &QPushButton::clicked, this, [this] { guarded([this] { btnBackClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { guarded([this] { btnCancelClick(); }); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { guarded([this] { btnHelpClick(); }); });
    connect(chkWZG_Bez, &QCheckBox::toggled, this, [this] { guarded([this] { ShowWzgColumn(); }); });
}

Tfrm_Vorlin::~Tfrm_Vorlin() = default;

QWidget *Tfrm_Vorlin::buildPanels()
{
    auto *panels = new QWidget(this);
    labelBtrDub = new QLabel(QStringLiteral("zugeordneter Betreiber (Dublette)"), panels);
    labelBtrDub->setObjectName(QStringLiteral("labelBtrDub"));
    labelBtsDub = new QLabel(QStringLiteral("zugeordnete Betriebsstätte (Dublette)"), panels);
    labelBtsDub->setObjectName(QStringLiteral("labelBtsDub"));
    for (QLabel *header : { labelBtrDub, labelBtsDub }) {
        QFont bold = header->font();
        bold.setBold(true);
        header->setFont(bold);
    }
    edCode = panelEdit(panels, "edCode");
    edBez = panelEdit(panels, "edBez");
    edStrasse = panelEdit(panels, "edStrasse");
    edPLZ = panelEdit(panels, "edPLZ");
    edOrt = panelEdit(panels, "edOrt");
    edBtsBez = panelEdit(panels, "edBtsBez");
    edBtsPlz = panelEdit(panels, "edBtsPlz");
    edBtsOrt = panelEdit(panels, "edBtsOrt");
    edBtsStrasse = panelEdit(panels, "edBtsStrasse");
    edBtsCode = panelEdit(panels, "edBtsCode");
    edBtsGewerbenr = panelEdit(panels, "edBtsGewerbenr");
    for (QLineEdit *postcode : { edPLZ, edBtsPlz })
        postcode->setMaximumWidth(70);

    // Rows 0 to 4 describe the operator and rows 5 to 9 the establishment, each with its header in
    // the first row.
    auto *grid = new QGridLayout(panels);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(labelBtrDub, 0, 0, 1, 3);
    grid->addWidget(caption(panels, QStringLiteral("Kennzeichen..........."), edCode), 1, 0);
    grid->addWidget(edCode, 1, 1, 1, 2);
    grid->addWidget(caption(panels, QStringLiteral("Bezeichnung..........................."), edBez), 2, 0);
    grid->addWidget(edBez, 2, 1, 1, 2);
    grid->addWidget(caption(panels, QStringLiteral("Straße/Haus-Nr......................"), edStrasse), 3, 0);
    grid->addWidget(edStrasse, 3, 1, 1, 2);
    grid->addWidget(caption(panels, QStringLiteral("&PLZ/Ort/Ortsteil........."), edPLZ), 4, 0);
    grid->addWidget(edPLZ, 4, 1);
    grid->addWidget(edOrt, 4, 2);
    grid->addWidget(labelBtsDub, 5, 0, 1, 3);
    grid->addWidget(caption(panels, QStringLiteral("Kennzeichen..........."), edBtsCode), 6, 0);
    // Two codes share row 6, so they get a row layout of their own inside the cells of columns 1
    // and 2.
    auto *codes = new QHBoxLayout;
    codes->addWidget(edBtsCode);
    codes->addWidget(caption(panels, QStringLiteral("Gewerbenr."), edBtsGewerbenr));
    codes->addWidget(edBtsGewerbenr);
    grid->addLayout(codes, 6, 1, 1, 2);
    grid->addWidget(caption(panels, QStringLiteral("Standortbezeichn........."), edBtsBez), 7, 0);
    grid->addWidget(edBtsBez, 7, 1, 1, 2);
    grid->addWidget(caption(panels, QStringLiteral("Straße/Haus-Nr......................"), edBtsStrasse), 8, 0);
    grid->addWidget(edBtsStrasse, 8, 1, 1, 2);
    grid->addWidget(caption(panels, QStringLiteral("&PLZ/Ort/Ortsteil........."), edBtsPlz), 9, 0);
    grid->addWidget(edBtsPlz, 9, 1);
    grid->addWidget(edBtsOrt, 9, 2);
    gridD010101 = new TovkDBGrid(panels);
    gridD010101->setObjectName(QStringLiteral("gridD010101"));
    // Starts in row 0 and spans 10 rows, so it stands beside both blocks. ShowDubletten hides it
    // when there are no business types to show.
    grid->addWidget(gridD010101, 0, 3, 10, 1);
    // Only the wide edit column and the grid take extra width, in equal parts; captions and
    // postcodes keep theirs.
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);
    return panels;
}

QWidget *Tfrm_Vorlin::buildDuplicatesPage()
{
    tsBtrDub = new QWidget(this);
    tsBtrDub->setObjectName(QStringLiteral("tsBtrDub"));
    DBTreeBtrDub = new TovkDBTreeList(tsBtrDub);
    DBTreeBtrDub->setObjectName(QStringLiteral("DBTreeBtrDub"));
    popupDubletten = new QMenu(tsBtrDub);
    // An action group is exclusive by default, so choosing one filter clears the mark of the one
    // before.
    auto *filters = new QActionGroup(popupDubletten);
    // The position in the menu is cast to CandidateFilter in the handler, so the list of menu
    // filters must keep the order of that enumeration.
    for (int i = 0; i < candidateMenuFilters().size(); ++i) {
        const CandidateMenuFilter &f = candidateMenuFilters().at(i);
        QAction *item = popupDubletten->addAction(f.caption);
        item->setShortcut(QKeySequence(f.shortcut));
        item->setCheckable(true);
        // The first filter is only marked here. setChecked does not emit triggered, so the handler
        // does not run while there is no wizard yet.
        item->setChecked(i == 0);
        filters->addAction(item);
        // Added to the tree as well as to the menu, so that the shortcut works while the menu is
        // closed.
        DBTreeBtrDub->addAction(item);
        connect(item, &QAction::triggered, this, [this, i] {
            guarded([this, i] {
                m_wizard->filterCandidates(static_cast<VorlinWizard::CandidateFilter>(i));
                // The tree is opened to its first level again after filtering, as ShowBTR does
                // after loading.
                DBTreeBtrDub->ExpandToLevel(1);
            });
        });
    }
    DBTreeBtrDub->PopupMenu = popupDubletten;
    showWhenEmpty(DBTreeBtrDub->view(), QStringLiteral("Keine Dubletten für den Betreiber vorhanden."));
    auto *layout = new QVBoxLayout(tsBtrDub);
    layout->addWidget(withToolPanel(DBTreeBtrDub, ovkToolbarEdit | ovkToolbarDelete | ovkToolbarUser1));
    return tsBtrDub;
}

QWidget *Tfrm_Vorlin::buildBusinessTypesPage()
{
    tsBA = new QWidget(this);
    tsBA->setObjectName(QStringLiteral("tsBA"));
    auto *hint = new QLabel(QStringLiteral(" Hinweis: Es werden nur Betriebsarten (Tätigkeiten) übernommen, die einem "
                                           "TAVEK-Code/Bezeichnung zugeordnet sind."),
        tsBA);
    hint->setWordWrap(true);
    chkWZG_Bez = new QCheckBox(QStringLiteral("WZG-Schlüssel und Bezeichnung anzeigen"), tsBA);
    chkWZG_Bez->setObjectName(QStringLiteral("chkWZG_Bez"));
    gridBA = new TovkDBGrid(tsBA);
    gridBA->setObjectName(QStringLiteral("gridBA"));
    gridA0101_06 = new TovkDBGrid(tsBA);
    gridA0101_06->setObjectName(QStringLiteral("gridA0101_06"));
    auto *grids = new QHBoxLayout;
    // The factors 5 and 4 share the width: of 900 free pixels the business types would get 500 and
    // the departments 400, unless minimum sizes prevent it.
    grids->addWidget(withToolPanel(gridBA, ovkToolbarEdit | ovkToolbarDelete), 5);
    grids->addWidget(withToolPanel(gridA0101_06, ovkToolbarEdit | ovkToolbarDelete), 4);
    auto *layout = new QVBoxLayout(tsBA);
    layout->addWidget(hint);
    layout->addWidget(chkWZG_Bez);
    layout->addLayout(grids, 1);
    return tsBA;
}

QWidget *Tfrm_Vorlin::buildDistrictsPage()
{
    tsUeberwachungsbezirk = new QWidget(this);
    tsUeberwachungsbezirk->setObjectName(QStringLiteral("tsUeberwachungsbezirk"));
    gridUBezirk = new TovkDBGrid(tsUeberwachungsbezirk);
    gridUBezirk->setObjectName(QStringLiteral("gridUBezirk"));
    auto *layout = new QVBoxLayout(tsUeberwachungsbezirk);
    layout->addWidget(
        new QLabel(QStringLiteral("Überwachungsbezirk den Fachbereichen zuordnen"), tsUeberwachungsbezirk));
    layout->addWidget(withToolPanel(gridUBezirk, ovkToolbarEdit | ovkToolbarDelete), 1);
    return tsUeberwachungsbezirk;
}

QWidget *Tfrm_Vorlin::buildSummaryPage()
{
    tsZusammenfassung = new QWidget(this);
    tsZusammenfassung->setObjectName(QStringLiteral("tsZusammenfassung"));
    memoZF = new QPlainTextEdit(tsZusammenfassung);
    memoZF->setObjectName(QStringLiteral("memoZF"));
    memoZF->setReadOnly(true);
    chkDokuverwaltung = new QCheckBox(
        QStringLiteral("Gewerbemeldung nach dem Import in die Dokumentenverwaltung hinzufügen"), tsZusammenfassung);
    chkDokuverwaltung->setObjectName(QStringLiteral("chkDokuverwaltung"));
    ChkBtsAnzeigen = new QCheckBox(QStringLiteral("Betriebsstätte nach dem Import anzeigen"), tsZusammenfassung);
    ChkBtsAnzeigen->setObjectName(QStringLiteral("ChkBtsAnzeigen"));
    auto *layout = new QVBoxLayout(tsZusammenfassung);
    layout->addWidget(memoZF, 1);
    layout->addWidget(chkDokuverwaltung);
    layout->addWidget(ChkBtsAnzeigen);
    return tsZusammenfassung;
}

// Prepares the window for one notice and must run after the connection is set and before the
// window is shown. It runs outside guarded, so an exception while loading goes to the caller and
// the window does not appear.
void Tfrm_Vorlin::ShowBTR(const QString &pBTS_ID)
{
    setWindowTitle(QStringLiteral("Gewerbeschnittstelle ")
        + GetFileVersionStr(gloText(QStringLiteral("GloPlugPath")) + QStringLiteral("libvorlin.so")));
    const VorlinFormChoices choices = loadVorlinFormChoices();
    ChkBtsAnzeigen->setChecked(choices.ShowBetriebsstaette);
    const DocumentChoiceBox box = documentChoiceBox(choices.DokuVerw_hinzufuegen);
    chkDokuverwaltung->setChecked(box.checked);
    chkDokuverwaltung->setEnabled(box.enabled);
    // All tabs are hidden first; showPage then makes just the current one visible, so the user can
    // change pages only with the buttons and their checks.
    for (int i = 0; i < WizardPageCount; ++i)
        pcDetails->setTabVisible(i, false);

    // The wizard must be loaded before bindGrids, which hands its data sets to the grids and
    // captures it in their handlers.
    m_wizard = std::make_unique<VorlinWizard>(Connection());
    m_wizard->load(pBTS_ID);
    bindGrids();
    chkWZG_Bez->setChecked(choices.WZG_BEZ);
    // Called directly, because toggled is emitted only when the state changes: a stored choice
    // equal to the box's present state would otherwise set up no columns.
    ShowWzgColumn();
    showPage(m_wizard->startPage());
    DBTreeBtrDub->ExpandToLevel(1);
    DBTreeBtrDub->CalcOptWidthAllColumns();
}

// Connects the grids to the wizard's data sets, looks and commands. It is meant to run once per
// window: the delegates and signal connections are made anew on each call and would pile up.
void Tfrm_Vorlin::bindGrids()
{
    VorlinWizard &w = *m_wizard;
    // Key, parent and root value are set before the data source, so the tree knows how its rows
    // hang together when the data arrives.
    DBTreeBtrDub->setKeyField(QLatin1String(CandidateKeyField));
    DBTreeBtrDub->setParentField(QLatin1String(CandidateParentField));
    DBTreeBtrDub->setRootValue(QLatin1String(CandidateRoot));
    // The captions also go in before the source is attached. The data set can be null, in which
    // case the column set-up is skipped.
    if (TDataSet *rows = w.dsBtrDub->DataSet())
        for (const CandidateColumn &c : candidateColumns())
            if (TField *field = rows->FindField(c.field))
                field->setDisplayLabel(c.caption);
    DBTreeBtrDub->setDataSource(w.dsBtrDub.get());
    if (TDataSet *rows = w.dsBtrDub->DataSet())
        for (int i = 0; i < rows->FieldCount(); ++i) {
            // Helper fields such as the one for bold text stay in the data set for the look rule;
            // only their columns are hidden.
            const QString name = rows->Fields(i)->FieldName();
            const bool shown = std::any_of(candidateColumns().begin(), candidateColumns().end(),
                [&](const CandidateColumn &c) { return name.compare(c.field, Qt::CaseInsensitive) == 0; });
            if (const int column = DBTreeBtrDub->FindColumnByFieldName(name); column >= 0)
                DBTreeBtrDub->view()->setColumnHidden(column, !shown);
        }
    QList<int> treeOrder;
    for (const CandidateColumn &c : candidateColumns())
        treeOrder << DBTreeBtrDub->FindColumnByFieldName(c.field);
    placeColumns(DBTreeBtrDub->view()->header(), treeOrder);
    // The column is looked up at each call and not kept as a number, so the rules still find their
    // field after the columns have been set up again.
    const ColumnOfField treeColumn
        = [this](const char *Field) { return DBTreeBtrDub->FindColumnByFieldName(QLatin1String(Field)); };
    // The two marks are independent: a row with "bold" 1 and "ReadOnly" 1 is bold and grey. An
    // invalid QColor stands for no colour of its own.
    const RowRule candidateLook = [](const auto &Value) {
        return RowLook { isOne(Value("bold")), isOne(Value("ReadOnly")) ? Grey : QColor() };
    };
    DBTreeBtrDub->view()->setItemDelegate(new RowStyleDelegate(DBTreeBtrDub, treeColumn, candidateLook));
    // The boxes get the same column lookup and look rule as the other cells, or a grey row would
    // differ in its check columns.
    for (const CandidateColumn &c : candidateColumns())
        if (c.check)
            setCheckColumn(DBTreeBtrDub->view(), DBTreeBtrDub->FindColumnByFieldName(c.field),
                new RowCheckColumn(DBTreeBtrDub, treeColumn, candidateLook));
    // Shared by the edit command and the double click. The refresh afterwards is needed because
    // the panels above the pages show the chosen duplicate.
    const auto choose = [this] {
        m_wizard->ChooseDuplicate();
        refreshGrids();
    };
    DBTreeBtrDub->OnBeforeEditEntry = [choose](QObject *, bool &Done) {
        Done = true;
        guarded(choose);
    };
    DBTreeBtrDub->OnBeforeDelEntry = [this](QObject *, bool &Done) {
        Done = true;
        guarded([this] {
            m_wizard->ClearDuplicate();
            refreshGrids();
        });
    };
    connect(DBTreeBtrDub->view(), &QAbstractItemView::doubleClicked, this, [choose] { guarded(choose); });
    DBTreeBtrDub->OnUserAction1 = [this](QObject *, bool &Done) {
        Done = true;
        guarded([this] { m_wizard->ShowDetailsReport(); });
    };
    // Choosing no duplicate stays possible whatever the tree's options say.
    DBTreeBtrDub->AfterCheckActions = [this](QObject *, bool &) {
        if (QAction *none = DBTreeBtrDub->treeAction(QStringLiteral("Del")))
            none->setEnabled(true);
    };
    // Comes after the source and the callbacks are set, and before setUpToolButtons asks for the
    // tree's actions.
    DBTreeBtrDub->Loaded();

    gridBA->view()->setItemDelegate(new RowStyleDelegate(
        gridBA, [this](const char *Field) { return gridBA->FindColumnByFieldName(QLatin1String(Field), false); },
        [](const auto &Value) {
            // Red wins over grey, since this test returns first: a row with code "0699" and FB_OK
            // "0" is red. The code is compared as it is, without trimming, whereas FB_OK is
            // trimmed.
            static const QStringList unusable { "%", "9999999", "0699", "0399" };
            if (unusable.contains(Value("A010108_CODE")))
                return RowLook { false, QColor(Qt::red) };
            return RowLook { false, Value("FB_OK").trimmed() == QLatin1String("0") ? Grey : QColor() };
        }));
    // Edit and double click do the same here; delete drops the business type of the current row.
    bindActions(
        gridBA, [this] { m_wizard->AssignBusinessType(); }, [this] { m_wizard->DropBusinessType(); },
        [this] { m_wizard->AssignBusinessType(); });
    using Action = VorlinWizard::DepartmentAction;
    const ColumnOfField departmentColumn
        = [this](const char *Field) { return gridA0101_06->FindColumnByFieldName(QLatin1String(Field), false); };
    const RowRule departmentLook = [](const auto &Value) {
        return RowLook { false, isOne(Value("readonly")) ? Grey : QColor() };
    };
    gridA0101_06->view()->setItemDelegate(new RowStyleDelegate(gridA0101_06, departmentColumn, departmentLook));
    // A click on the box asks the department rule, as the edit and delete actions do: ticking selects, clearing
    // deselects, and a department of the register establishment refuses.
    m_departmentBox = new RowCheckColumn(
        gridA0101_06, departmentColumn, departmentLook, [this](const QModelIndex &Cell, bool Checked) {
            guarded([this, Cell, Checked] {
                // ToggleDepartment takes no row, so the clicked row is made the current one first;
                // otherwise the command could reach the row selected before.
                gridA0101_06->view()->setCurrentIndex(Cell);
                m_wizard->ToggleDepartment(Checked ? Action::Deselect : Action::Select);
            });
        });
    // Edit only selects and delete only deselects, while the double click switches to the other
    // state.
    bindActions(
        gridA0101_06, [this] { m_wizard->ToggleDepartment(Action::Select); },
        [this] { m_wizard->ToggleDepartment(Action::Deselect); },
        [this] { m_wizard->ToggleDepartment(Action::Toggle); });
    bindActions(
        gridUBezirk, [this] { m_wizard->AssignDistrict(); }, [this] { m_wizard->ClearDistrict(); },
        [this] { m_wizard->AssignDistrict(); });
    // Made once and kept, because the column is set up again each time register business types are
    // shown. It gets no click handler, and its rule returns the default look for every row.
    m_mainTypeBox = new RowCheckColumn(
        gridD010101,
        [this](const char *Field) { return gridD010101->FindColumnByFieldName(QLatin1String(Field), false); },
        [](const auto &) { return RowLook {}; });
    // Loaded makes the tool panels only for a grid that shows data.
    gridD010101->setDataSource(w.dsD010101.get());
    gridBA->setDataSource(w.dsBA.get());
    gridA0101_06->setDataSource(w.dsA0101_06.get());
    // The districts grid uses the departments' data set too, so a row changed or filtered on one
    // page is the same row on the other.
    gridUBezirk->setDataSource(w.dsA0101_06.get());
    for (TovkDBGrid *grid : { gridBA, gridA0101_06, gridUBezirk, gridD010101 })
        grid->Loaded();
    setUpToolButtons();
}

// Runs after the grids are loaded, as their actions are fetched by name. An action that was not
// made is passed over, so a name must match exactly or the button silently keeps its standard
// hint.
void Tfrm_Vorlin::setUpToolButtons()
{
    setToolButton(
        gridBA->gridAction(QStringLiteral("actovkGridEdit")), QStringLiteral("TAVEK - Betriebsart zuordnen."));
    setToolButton(gridBA->gridAction(QStringLiteral("actGrid99Del")), QStringLiteral("Betriebsart nicht übernehmen."));
    setToolButton(
        gridA0101_06->gridAction(QStringLiteral("actovkGridEdit")), QStringLiteral("Fachbereich übernehmen."));
    setToolButton(
        gridA0101_06->gridAction(QStringLiteral("actGrid99Del")), QStringLiteral("Fachbereich nicht übernehmen."));
    setToolButton(gridUBezirk->gridAction(QStringLiteral("actovkGridEdit")),
        QStringLiteral("Überwachungsbezirk zuordnen."), AssignDistrictImage);
    setToolButton(gridUBezirk->gridAction(QStringLiteral("actGrid99Del")),
        QStringLiteral("Überwachungsbezirk entfernen."), RemoveDistrictImage);
    setToolButton(DBTreeBtrDub->treeAction(QStringLiteral("Edit")),
        QStringLiteral("Betreiber / Betriebsstätte als Dublette verwenden."));
    setToolButton(DBTreeBtrDub->treeAction(QStringLiteral("Del")),
        QStringLiteral("Betreiber und Betriebsstätte anlegen. Es werden keine Dubletten verwendet."));
    // This action also gets a text, so it is tested for null here and not only inside
    // setToolButton.
    if (QAction *details = DBTreeBtrDub->treeAction(QStringLiteral("User1"))) {
        details->setText(QStringLiteral("Details anzeigen"));
        setToolButton(details, QStringLiteral("Details anzeigen"), DetailsImage);
    }
    DBTreeBtrDub->CheckMenuActions();
    addDuplicateCommand();

    // The images come last: the buttons take them from their actions' image indices.
    LoadIconFolder(iconLibraryFolder(IconLibrary), ovkImageList);
    for (TovkDBGrid *grid : { gridBA, gridA0101_06, gridUBezirk })
        grid->setovkImageList(ovkImageList);
    DBTreeBtrDub->setovkImageList(ovkImageList);
}

// The tree's menu names the choice of a duplicate with its key, which is found nowhere else.
void Tfrm_Vorlin::addDuplicateCommand()
{
    QAction *edit = DBTreeBtrDub->treeAction(QStringLiteral("Edit"));
    // The name is the mark that the command is already in the menu: a second call finds it and
    // adds neither the item nor another separator.
    if (!edit || popupDubletten->findChild<QAction *>(QStringLiteral("popDubletteVerwenden")))
        return;
    // The first filter is noted before the new item is made, so that the separator goes directly
    // above the filters.
    const QList<QAction *> items = popupDubletten->actions();
    QAction *first = items.isEmpty() ? nullptr : items.first();
    QAction *choose = actionMenuItem(edit, QStringLiteral("popDubletteVerwenden"), popupDubletten, first);
    choose->setText(QStringLiteral("Betreiber / Betriebsstätte als Dublette verwenden"));
    popupDubletten->insertSeparator(first);
}

// The departments' grids share one data set; the districts page names the department "Fachbereich".
void Tfrm_Vorlin::refreshGrids()
{
    VorlinWizard &w = *m_wizard;
    // Only the grid of the current page is set up. Both would write their caption into the same
    // field, "Fachbereich" for one and "Bezeichnung" for the other, and the later call would win
    // for both.
    if (m_page == WizardPage::tsUeberwachungsbezirk)
        showColumns(gridUBezirk, w.dsA0101_06.get(),
            { { "BEZ", QStringLiteral("Fachbereich") }, { "A0150_BEZ", QStringLiteral("Überwachungsbezirk") } });
    else {
        showColumns(gridA0101_06, w.dsA0101_06.get(),
            { { "kurzb", QStringLiteral("Kurzbezeichnung") }, { "bez", QStringLiteral("Bezeichnung") },
                { "auswahl", QStringLiteral("Fachbereich anmelden") } });
        // Set again after showColumns, since attaching the source anew and moving columns may
        // leave the field under another column number.
        setCheckColumn(gridA0101_06->view(), gridA0101_06->FindColumnByFieldName(QStringLiteral("auswahl"), false),
            m_departmentBox);
    }
    ShowWzgColumn();
    ShowDubletten();
}

void Tfrm_Vorlin::ShowWzgColumn()
{
    // The check box can report a change before ShowBTR has created the wizard; there are no rows
    // to show then.
    if (!m_wizard)
        return;
    const bool text = chkWZG_Bez->isChecked();
    // Only one of the two WZG fields is listed, and showColumns hides whatever is not listed. A
    // ticked box thus shows wzg_bez and hides scope, a cleared one the reverse.
    showColumns(gridBA, m_wizard->dsBA.get(),
        { { text ? "wzg_bez" : "scope", text ? QStringLiteral("WZG Bezeichnung") : QStringLiteral("WZG") },
            { "bez", QStringLiteral("Bezeichnung") }, { "a010108_bez", QStringLiteral("TAVEK-Bezeichnung") },
            { "a010108_code", QStringLiteral("TAVEK-Code") }, { "ba_fachb", QStringLiteral("Fachbereiche") } });
}

void Tfrm_Vorlin::showPage(WizardPage Page)
{
    const int index = static_cast<int>(Page);
    // The old page is hidden before the new one is shown. For the start page both may be the same,
    // and in this order it still ends up visible.
    pcDetails->setTabVisible(static_cast<int>(m_page), false);
    // Must be set before PageEntered, because refreshGrids and ShowDubletten choose columns and
    // panels by m_page.
    m_page = Page;
    pcDetails->setTabVisible(index, true);
    pcDetails->setCurrentIndex(index);
    PageEntered(Page);
    // Else the focus falls from the hidden page to the next button, "Abbrechen".
    if (QWidget *input = firstInput(pcDetails->widget(index)))
        input->setFocus(Qt::TabFocusReason);
}

// Direction is 1 for forward and -1 for back. The page is chosen from those the wizard has in use,
// so a step can pass over pages; without a further page nothing changes and the result is false.
bool Tfrm_Vorlin::move(int Direction)
{
    const std::optional<WizardPage> next = pageAfter(m_page, Direction, m_wizard->pages());
    if (!next)
        return false;
    // Painting is held back while one page goes and the next one is filled, so the steps in
    // between are not seen.
    setUpdatesEnabled(false);
    showPage(*next);
    setUpdatesEnabled(true);
    return true;
}

void Tfrm_Vorlin::PageEntered(WizardPage Page)
{
    btnBack->setEnabled(canGoBack(Page, m_wizard->pages()));
    btnAhead1->setText(forwardCaption(Page));
    // Enabled again on every page, since the summary may have switched it off: after going back
    // from a summary that cannot finish, the user must be able to move forward again.
    btnAhead1->setEnabled(true);
    // Called for every page, with false for all but the districts page. The departments page uses
    // the same data set, so the filter has to be lifted on leaving, and before the summary is
    // built.
    m_wizard->filterDistrictDepartments(Page == WizardPage::tsUeberwachungsbezirk);
    if (Page == WizardPage::tsZusammenfassung) {
        // The summary is built anew at each entry, as the user may have gone back and changed a
        // choice.
        const WizardSummary summary = m_wizard->BuildSummary();
        memoZF->setPlainText(summary.text);
        QPalette palette = memoZF->palette();
        // Both colours are set explicitly: red when the notice cannot be finished, and the
        // application's text colour to undo the red of an earlier visit.
        palette.setColor(QPalette::Text, summary.canFinish ? QApplication::palette().color(QPalette::Text) : Qt::red);
        memoZF->setPalette(palette);
        btnAhead1->setEnabled(summary.canFinish);
    }
    // Comes last, so the grids and panels show the data after the filter for this page has been
    // applied.
    refreshGrids();
}

void Tfrm_Vorlin::ShowDubletten()
{
    // The wizard decides what the panels show on this page; the window only copies headers and
    // fields. The sources are borrowed pointers and may be null, which setText turns into empty
    // edits.
    const WizardPanels panels = m_wizard->ShowDubletten(m_page);
    labelBtrDub->setText(panels.operatorHeader);
    // An empty style sheet takes the red away again when the shown record no longer comes from the
    // register.
    labelBtrDub->setStyleSheet(panels.operatorRegister ? QStringLiteral("color: red") : QString());
    labelBtsDub->setText(panels.establishmentHeader);
    labelBtsDub->setStyleSheet(panels.establishmentRegister ? QStringLiteral("color: red") : QString());
    setText(edCode, panels.operatorSource, "code");
    setText(edBez, panels.operatorSource, "bezeichnung");
    setText(edStrasse, panels.operatorSource, "strasse");
    setText(edPLZ, panels.operatorSource, "plz");
    setText(edOrt, panels.operatorSource, "ort");
    setText(edBtsBez, panels.establishmentSource, "zusatzbez");
    setText(edBtsStrasse, panels.establishmentSource, "strasse");
    setText(edBtsPlz, panels.establishmentSource, "plz");
    setText(edBtsOrt, panels.establishmentSource, "ort");
    setText(edBtsCode, panels.establishmentSource, "code");
    setText(edBtsGewerbenr, panels.establishmentSource, "gewerbe_nr");
    // The code fields go with their captions.
    for (QLineEdit *code : { edCode, edBtsCode, edBtsGewerbenr })
        code->setVisible(panels.showCodes);
    // The captions are not kept as members, so they are found among the panel's labels by their
    // buddies. Labels belonging to other fields keep their visibility.
    for (QLabel *label : labelBtrDub->parentWidget()->findChildren<QLabel *>())
        if (label->buddy() == edCode || label->buddy() == edBtsCode || label->buddy() == edBtsGewerbenr)
            label->setVisible(panels.showCodes);
    // The columns are set up before the grid becomes visible, and not at all when it is to be
    // hidden.
    if (panels.showBusinessTypes)
        showRegisterBusinessTypes();
    gridD010101->setVisible(panels.showBusinessTypes);
}

// The register establishment's business types are read when it is chosen, so their columns are set up then.
void Tfrm_Vorlin::showRegisterBusinessTypes()
{
    showColumns(gridD010101, m_wizard->dsD010101.get(),
        { { "A010108_bez", QStringLiteral("Betriebsartenbezeichnung") }, { "angemeldet", QStringLiteral("Anmeldung") },
            { "abgemeldet", QStringLiteral("Abmeldung") }, { "hauptn", QStringLiteral("Haupt-BA") } });
    setCheckColumn(
        gridD010101->view(), gridD010101->FindColumnByFieldName(QStringLiteral("hauptn"), false), m_mainTypeBox);
}

void Tfrm_Vorlin::btnAhead1Click()
{
    // On the last page the button ends the wizard instead of moving on, so this test comes first.
    if (m_page == WizardPage::tsZusammenfassung)
        return finishNotice();
    // The wizard may keep the user on the duplicates page. The question is asked only when moving
    // forward; going back does not pass through here.
    if (m_page == WizardPage::tsBtrDub && !m_wizard->confirmLeavingDuplicates())
        return;
    move(1);
}

void Tfrm_Vorlin::btnBackClick()
{
    move(-1);
}

void Tfrm_Vorlin::finishNotice()
{
    // A "no" returns before anything is saved, and the window stays open on the summary.
    if (!AskYesNo(QStringLiteral("Gewerbemeldung verarbeiten?")))
        return;
    QString error;
    // The result 1 means saved, 0 that the notice was deleted and -1 that it was processed before;
    // for other values the text in error is shown. If the call throws, m_ending stays false and
    // the window remains open.
    const int saved = m_wizard->SaveNotice(error);
    // The choices are kept whatever the save returned, as they belong to the user and not to the
    // notice.
    storeChoices();
    if (saved == 0)
        ShowInfo(QStringLiteral("Die Gewerbemeldung wurde gelöscht und kann nicht mehr verarbeitet werden."));
    else if (saved == -1)
        ShowInfo(QStringLiteral("Die Gewerbemeldung wurde bereits verarbeitet."));
    else if (saved != 1)
        ShowError(error);
    // Every outcome closes the window, but only 1 counts as success: for 0 the user reads the
    // message, the result is mrCancel and showVorlinWizard returns false.
    setResultValue(saved == 1 ? mrOk : mrCancel);
    // Must be set before close, or closeEvent would ask whether to cancel a notice that has just
    // been dealt with.
    m_ending = true;
    close();
}

void Tfrm_Vorlin::btnHelpClick()
{
    openHelpFile(QStringLiteral("Anwenderbeschreibung_Import_Vorlinanzeige"));
}

void Tfrm_Vorlin::btnCancelClick()
{
    if (confirmCancel())
        close();
}

// Shared by the cancel button and closeEvent. A "no" changes nothing; a "yes" sets m_ending, so
// the close that follows the button does not ask a second time.
bool Tfrm_Vorlin::confirmCancel()
{
    if (!AskYesNo(QStringLiteral("Verarbeitung der Gewerbemeldung abbrechen?")))
        return false;
    m_ending = true;
    setResultValue(mrCancel);
    storeChoices();
    return true;
}

void Tfrm_Vorlin::closeEvent(QCloseEvent *event)
{
    // The window's own close button arrives here without a prior question, so it is asked now.
    // m_ending is set before the choices are stored, so if storing throws, the error is reported
    // and the window still closes.
    if (!m_ending)
        guarded([this] { confirmCancel(); });
    // Tested again, because confirmCancel may just have set it. Ignoring the event keeps the
    // window open.
    if (!m_ending) {
        event->ignore();
        return;
    }
    TfrmovkStdForm::closeEvent(event);
}

void Tfrm_Vorlin::storeChoices()
{
    // The values are given by position: establishment display, document filing, WZG text. Their
    // order must match the members of VorlinFormChoices, since three bools in the wrong order
    // would still compile.
    storeVorlinFormChoices({ ChkBtsAnzeigen->isChecked(), chkDokuverwaltung->isChecked(), chkWZG_Bez->isChecked() });
}

// True only when the notice was saved. A cancelled, deleted or already processed notice and a
// failed save all give false, so the caller cannot tell them apart by the result.
bool showVorlinWizard(TovkCustomConnection *Connection, const QString &D_BTS_ID)
{
    Tfrm_Vorlin form;
    // The connection has to be set before ShowBTR, which creates the wizard with it.
    formSetConnection(&form, Connection);
    form.ShowBTR(D_BTS_ID);
    return form.ShowModal() == mrOk;
}
