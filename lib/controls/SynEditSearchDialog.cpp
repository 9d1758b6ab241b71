/*
 * Builds and runs a two-tab dialog that collects a search text, an optional replacement and the
 * search options. The search field and the options panel exist once and are moved onto whichever
 * tab is current by pageChanged, while each tab keeps its own pair of buttons. An action button
 * ends in closeWith, which records the mode, updates the histories and accepts; a cancel button
 * just rejects. The caller loads the fields through the setters, runs the dialog and reads them
 * back through the getters.
 */
#include "lib/controls/SynEditSearchDialog.h"

#include "platform/core/LineBreak.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Used both when a history is read out and when a new entry is added, so the stored string and the
// drop-down list stay within the same limit.
constexpr int kHistoryLength = 10;

// Rows of a page's grid: the search field, the replace field, the options, the buttons.
enum { RowSearch = 0, RowReplace = 1, RowOptions = 2, RowButtons = 3 };

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption, const QString &hint)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    return b;
}

// NoInsert keeps Qt from adding the typed text to the list when Enter is pressed; entries come in
// only through setHistory and addToHistory.
QComboBox *makeCombo(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumContentsLength(30);
    return c;
}

// The limit is applied here as well because setHistory takes over however many lines it is given.
// There is no line break after the last entry, and an empty list gives an empty string.
QString historyOf(const QComboBox *combo)
{
    QStringList entries;
    for (int i = 0; i < std::min(combo->count(), kHistoryLength); ++i)
        entries << combo->itemText(i);
    return entries.join(CRLF);
}

// Replaces the list but keeps what stands in the edit field: clear() empties the field and the
// first item added would fill it, so the text is saved first and put back last.
void setHistory(QComboBox *combo, const QString &history)
{
    const QString text = combo->currentText();
    combo->clear();
    for (QString line : history.split(u'\n', Qt::SkipEmptyParts)) {
        // Splitting at LF and dropping a trailing CR accepts both line endings: "a\r\nb" gives "a"
        // and "b".
        if (line.endsWith(u'\r'))
            line.chop(1);
        // A line holding only a CR gets past SkipEmptyParts and is empty only after the chop,
        // hence this second test.
        if (!line.isEmpty())
            combo->addItem(line);
    }
    combo->setEditText(text);
}

// A new text goes in front, a known one moves there; an empty one is not kept.
void addToHistory(QComboBox *combo)
{
    // Copied before the list is touched, since removing or inserting items can change the edit
    // field; it is set again at the end.
    const QString text = combo->currentText();
    if (text.isEmpty())
        return;
    // The two flags together compare the whole text with its case, so "Foo" and "foo" are separate
    // entries. With a, b, c in the list, searching for c gives c, a, b.
    const int known = combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (known >= 0)
        combo->removeItem(known);
    combo->insertItem(0, text);
    // Drops the oldest entries, which are at the end because new ones are inserted at 0.
    while (combo->count() > kHistoryLength)
        combo->removeItem(combo->count() - 1);
    combo->setEditText(text);
}

// Needs a group that already has a layout, as makeRadioGroup returns it. Sharing the group as
// parent is what makes its radio buttons exclude each other.
QRadioButton *addRadio(QGroupBox *group, const QString &caption)
{
    auto *r = new QRadioButton(caption, group);
    group->layout()->addWidget(r);
    return r;
}

QGroupBox *makeRadioGroup(QWidget *parent, const char *name, const QString &caption)
{
    auto *g = new QGroupBox(caption, parent);
    g->setObjectName(QLatin1String(name));
    new QVBoxLayout(g);
    return g;
}

} // namespace

// The order matters: the shared widgets and the buttons must exist before the pages are built, and
// both pages before pageChanged can distribute the shared widgets.
TfmSynEditSearchReplace::TfmSynEditSearchReplace(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Suchen"));
    lblSearch = new QLabel(QStringLiteral("&Suche nach:"), this);
    lblSearch->setObjectName(QStringLiteral("lblSearch"));
    cbSearchText = makeCombo(this, "cbSearchText");
    lblSearch->setBuddy(cbSearchText);
    buildOptions();

    btnSearch = makeButton(this, "btnSearch", QStringLiteral("&Suchen"), QStringLiteral("Starte Suche"));
    btnCancel = makeButton(this, "btnCancel", QStringLiteral("&Abbrechen"), QStringLiteral("Suchen abbrechen"));
    btnReplace = makeButton(this, "btnReplace", QStringLiteral("&Ersetzen"), QStringLiteral("Starte Ersetzen"));
    btnCancel2 = makeButton(this, "btnCancel2", QStringLiteral("&Abbrechen"), QStringLiteral("Ersetzen abbrechen"));
    // The two action buttons differ only in the mode they pass on; that mode is what ReplaceMode
    // returns after the dialog is accepted.
    connect(btnSearch, &QPushButton::clicked, this, [this] { closeWith(false); });
    connect(btnReplace, &QPushButton::clicked, this, [this] { closeWith(true); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCancel2, &QPushButton::clicked, this, &QDialog::reject);

    pcSearchReplace = new QTabWidget(this);
    pcSearchReplace->setObjectName(QStringLiteral("pcSearchReplace"));
    tsSearch = buildPage(btnSearch, btnCancel);
    tsSearch->setObjectName(QStringLiteral("tsSearch"));
    tsReplace = buildPage(btnReplace, btnCancel2);
    tsReplace->setObjectName(QStringLiteral("tsReplace"));
    lblReplace = new QLabel(QStringLiteral("&Ersetzten mit:"), tsReplace);
    cbReplaceText = makeCombo(tsReplace, "cbReplaceText");
    lblReplace->setBuddy(cbReplaceText);
    // The cast relies on buildPage giving each page a QGridLayout. The replace row is filled only
    // here, so on the search page it stays empty and takes no height.
    auto *replaceGrid = static_cast<QGridLayout *>(tsReplace->layout());
    replaceGrid->addWidget(lblReplace, RowReplace, 0);
    replaceGrid->addWidget(cbReplaceText, RowReplace, 1);
    pcSearchReplace->addTab(tsSearch, QStringLiteral("Suchen"));
    pcSearchReplace->addTab(tsReplace, QStringLiteral("Ersetzen"));
    // Connected after both tabs are added, so the signal sent for the first tab is not handled;
    // the explicit call at the end does the first layout instead.
    connect(pcSearchReplace, &QTabWidget::currentChanged, this, &TfmSynEditSearchReplace::pageChanged);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcSearchReplace);
    pageChanged();
}

// Creates the panel that both pages share. It belongs to the dialog at first and gets its place in
// a page from pageChanged.
void TfmSynEditSearchReplace::buildOptions()
{
    pnSearchOptions = new QWidget(this);
    pnSearchOptions->setObjectName(QStringLiteral("pnSearchOptions"));
    const auto check = [this](const char *name, const QString &caption) {
        auto *c = new QCheckBox(caption, pnSearchOptions);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    cbSearchCaseSensitive = check("cbSearchCaseSensitive", QStringLiteral("Groß-/Kleinschreibung"));
    cbSearchFromCursor = check("cbSearchFromCursor", QStringLiteral("Suc&he ab Cursor"));
    cbSearchSelectedOnly = check("cbSearchSelectedOnly", QStringLiteral("Nur &selektierter Text"));
    cbSearchWholeWords = check("cbSearchWholeWords", QStringLiteral("Nur ganze &Wörter"));
    btnReset = makeButton(pnSearchOptions, "btnReset", QStringLiteral("&Zurücksetzten"), QString());
    connect(btnReset, &QPushButton::clicked, this, &TfmSynEditSearchReplace::reset);
    rgSearchDirection = makeRadioGroup(pnSearchOptions, "rgSearchDirection", QStringLiteral("Surchrichtung"));
    rbForward = addRadio(rgSearchDirection, QStringLiteral("Vorwärts"));
    rbBackward = addRadio(rgSearchDirection, QStringLiteral("Rückwärts"));
    rgSearchMode = makeRadioGroup(pnSearchOptions, "rgSearchMode", QStringLiteral("Surchmodus"));
    rbNormal = addRadio(rgSearchMode, QStringLiteral("Normal"));
    rbRegex = addRadio(rgSearchMode, QStringLiteral("Reguläre Ausdrücke"));

    auto *checks = new QVBoxLayout;
    // The element type is spelled out because check boxes and a push button have no common type
    // that the compiler would deduce.
    for (QWidget *w : std::initializer_list<QWidget *> {
             cbSearchCaseSensitive, cbSearchFromCursor, cbSearchSelectedOnly, cbSearchWholeWords, btnReset })
        checks->addWidget(w, 0, Qt::AlignLeft);
    // Takes up the spare height, so the check boxes stay together at the top beside the taller
    // radio groups.
    checks->addStretch();
    auto *groups = new QVBoxLayout;
    groups->addWidget(rgSearchDirection);
    groups->addWidget(rgSearchMode);
    auto *layout = new QHBoxLayout(pnSearchOptions);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(checks, 1);
    layout->addLayout(groups, 1);
    // Sets the starting values through the same code as the reset button; it must come last
    // because it touches the check boxes and radio buttons created above.
    reset();
}

// The page has no parent until addTab takes it over. The buttons were created as children of the
// dialog and become children of the page when their row is added to its grid.
QWidget *TfmSynEditSearchReplace::buildPage(QPushButton *action, QPushButton *cancel)
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(action);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, RowButtons, 0, 1, 2);
    return page;
}

// Moves the shared widgets to the current page and adapts title, default button and tab order.
// Running it twice for the same page gives the same result, which setReplaceMode relies on.
void TfmSynEditSearchReplace::pageChanged()
{
    QWidget *page = pcSearchReplace->currentWidget();
    const bool replacePage = page == tsReplace;
    QWidget *other = replacePage ? tsSearch : tsReplace;
    // Taken out of the other page's grid first, since a widget can be in only one layout. On the
    // first call they are in neither grid and the removal does nothing.
    for (QWidget *shared : { static_cast<QWidget *>(lblSearch), static_cast<QWidget *>(cbSearchText), pnSearchOptions })
        other->layout()->removeWidget(shared);
    auto *grid = static_cast<QGridLayout *>(page->layout());
    // Adding a widget to the grid also makes it a child of the page, so it shows on that tab.
    grid->addWidget(lblSearch, RowSearch, 0);
    grid->addWidget(cbSearchText, RowSearch, 1);
    grid->addWidget(pnSearchOptions, RowOptions, 0, 1, 2);
    setWindowTitle(pcSearchReplace->tabText(pcSearchReplace->currentIndex()));

    QPushButton *action = replacePage ? btnReplace : btnSearch;
    QPushButton *cancel = replacePage ? btnCancel2 : btnCancel;
    // Enter has to trigger the action of the visible page, so the default moves along with the
    // tab.
    btnSearch->setDefault(!replacePage);
    btnReplace->setDefault(replacePage);
    // Tab goes from the texts straight to the buttons and only then through the options. The chain
    // is set anew each time because the shared widgets have changed their parent and the replace
    // field belongs to one page only.
    QList<QWidget *> order { cbSearchText };
    if (replacePage)
        order << cbReplaceText;
    order << action << cancel << cbSearchCaseSensitive << cbSearchFromCursor << cbSearchSelectedOnly
          << cbSearchWholeWords << btnReset << rbForward << rbBackward << rbNormal << rbRegex;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    cbSearchText->setFocus();
}

// The mode follows the button pressed, not the mode the dialog was opened in, because the user may
// have changed tabs meanwhile. The histories are updated before accept(), so the caller already
// reads the new entry at the front.
void TfmSynEditSearchReplace::closeWith(bool replaceMode)
{
    FReplaceMode = replaceMode;
    addToHistory(cbSearchText);
    if (replaceMode)
        addToHistory(cbReplaceText);
    accept();
}

// Restores the options only; the texts and their histories stay. Searching from the cursor is the
// one check box that ends up set.
void TfmSynEditSearchReplace::reset()
{
    cbSearchCaseSensitive->setChecked(false);
    cbSearchFromCursor->setChecked(true);
    cbSearchSelectedOnly->setChecked(false);
    rbNormal->setChecked(true);
    rbForward->setChecked(true);
    cbSearchWholeWords->setChecked(false);
}

void TfmSynEditSearchReplace::setReplaceMode(bool value)
{
    FReplaceMode = value;
    pcSearchReplace->setCurrentWidget(value ? tsReplace : tsSearch);
    // Called explicitly because setCurrentWidget sends no signal when the page is already current,
    // and the focus must return to the search field each time the dialog is opened.
    pageChanged();
}

bool TfmSynEditSearchReplace::SearchBackwards() const
{
    return rbBackward->isChecked();
}
// Checks one of the two buttons instead of unchecking the other: in an exclusive group the checked
// button is released by checking its neighbour.
void TfmSynEditSearchReplace::setSearchBackwards(bool value)
{
    (value ? rbBackward : rbForward)->setChecked(true);
}
bool TfmSynEditSearchReplace::SearchCaseSensitive() const
{
    return cbSearchCaseSensitive->isChecked();
}
void TfmSynEditSearchReplace::setSearchCaseSensitive(bool value)
{
    cbSearchCaseSensitive->setChecked(value);
}
bool TfmSynEditSearchReplace::SearchFromCursor() const
{
    return cbSearchFromCursor->isChecked();
}
void TfmSynEditSearchReplace::setSearchFromCursor(bool value)
{
    cbSearchFromCursor->setChecked(value);
}
bool TfmSynEditSearchReplace::SearchInSelectionOnly() const
{
    return cbSearchSelectedOnly->isChecked();
}
void TfmSynEditSearchReplace::setSearchInSelectionOnly(bool value)
{
    cbSearchSelectedOnly->setChecked(value);
}
bool TfmSynEditSearchReplace::SearchWholeWords() const
{
    return cbSearchWholeWords->isChecked();
}
void TfmSynEditSearchReplace::setSearchWholeWords(bool value)
{
    cbSearchWholeWords->setChecked(value);
}
bool TfmSynEditSearchReplace::SearchRegularExpression() const
{
    return rbRegex->isChecked();
}
// Works like the direction setter: checking one button of the pair releases the other.
void TfmSynEditSearchReplace::setSearchRegularExpression(bool value)
{
    (value ? rbRegex : rbNormal)->setChecked(true);
}

QString TfmSynEditSearchReplace::SearchText() const
{
    return cbSearchText->currentText();
}
void TfmSynEditSearchReplace::setSearchText(const QString &value)
{
    cbSearchText->setEditText(value);
}
QString TfmSynEditSearchReplace::ReplaceText() const
{
    return cbReplaceText->currentText();
}
void TfmSynEditSearchReplace::setReplaceText(const QString &value)
{
    cbReplaceText->setEditText(value);
}
QString TfmSynEditSearchReplace::SearchTextHistory() const
{
    return historyOf(cbSearchText);
}
void TfmSynEditSearchReplace::setSearchTextHistory(const QString &value)
{
    setHistory(cbSearchText, value);
}
QString TfmSynEditSearchReplace::ReplaceTextHistory() const
{
    return historyOf(cbReplaceText);
}
void TfmSynEditSearchReplace::setReplaceTextHistory(const QString &value)
{
    setHistory(cbReplaceText, value);
}
