/*
 * Ties a QScintilla editor to its lexers, search runner, popup menu and proposals, and filters its
 * key presses so that the shortcuts act before the editor sees them. The editor is a child of the
 * container, while the lexers and the runner belong to the wrapper, so the order of destruction
 * matters. Choosing a highlighter sets the lexer, applies the editor settings again and then sees
 * to the language's proposals. Load brings the text from the data source's field into the editor
 * and Save writes it back; both demand an active source.
 */
#include "lib/controls/ovkSynEditWrapper.h"

#include "lib/controls/FindKeys.h"
#include "lib/controls/SynEditFilterIniLexer.h"
#include "lib/controls/SynEditPopupMenu.h"
#include "lib/controls/SynEditSearchReplace.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/source/ovkDatasource.h"

#include <QFile>
#include <QKeyEvent>
#include <QVBoxLayout>

// Parent must not be null, as its layout is asked for at once. A layout it already has is reused
// and its margins are set to 0, which affects other widgets in it too.
TovkSynEditWrapper::TovkSynEditWrapper(QWidget *Parent)
    : QObject(Parent)
    , FParent(Parent)
{
    FEditor = new QsciScintilla(Parent);
    FEditor->setUtf8(true);
    FEditor->setEolMode(QsciScintilla::EolWindows);
    auto *layout = Parent->layout() ? Parent->layout() : new QVBoxLayout(Parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FEditor);

    FIniHighlighter = new QsciLexerProperties(this);
    FSqlHighlighter = new QsciLexerSQL(this);
    FXMLHighlighter = new QsciLexerXML(this);
    // The filter lexer is handed the INI and SQL lexers, so both have to exist before it.
    FIniFilterHighlighter = new TSynFilterIniLexer(FIniHighlighter, FSqlHighlighter, this);

    FSearchReplace = new TovkSynEditSearchReplace(this);
    FSearchReplace->setEditor(FEditor);
    FEditor->installEventFilter(this);
    FEditor->setContextMenuPolicy(Qt::CustomContextMenu);
    FPopupMenu = new TOvkSynEditPopupMenu(FEditor);
    FPopupMenu->setSearchReplace(FSearchReplace);
    connect(FEditor, &QWidget::customContextMenuRequested, FPopupMenu,
        [this](const QPoint &at) { FPopupMenu->popup(FEditor->mapToGlobal(at)); });
    createProposals();
    // The options a new editor of the class library starts with.
    setOptions({ QStringLiteral("eoAutoIndent"), QStringLiteral("eoDragDropEditing"), QStringLiteral("eoEnhanceEndKey"),
        QStringLiteral("eoScrollPastEol"), QStringLiteral("eoShowScrollHint"), QStringLiteral("eoSmartTabs"),
        QStringLiteral("eoTabsToSpaces"), QStringLiteral("eoSmartTabDelete"), QStringLiteral("eoGroupUndo") });
    // Comes last, when the editor, the lexers and the proposals exist and the options are set.
    applyEditorSettings();
}

// The editor lives on the container, so it goes first, while the lexers and the runner it uses are still there.
TovkSynEditWrapper::~TovkSynEditWrapper()
{
    // The events of the editor's own destruction are not ours: by then it is no longer an editor.
    if (FEditor)
        FEditor->removeEventFilter(this);
    // FEditor is a QPointer: if the container has destroyed the editor first, it is null and the
    // delete does nothing.
    delete FEditor;
}

QString TovkSynEditWrapper::Text() const
{
    return FEditor->text();
}

void TovkSynEditWrapper::setText(const QString &value)
{
    FEditor->setText(value);
    // Otherwise undo could bring back the text that was just replaced.
    FEditor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
}

void TovkSynEditWrapper::setShowLineNumbers(bool value)
{
    FShowLineNumbers = value;
    applyGutter();
}

void TovkSynEditWrapper::setActiveHighlighter(TovkSynEditHighlighterMode value)
{
    QsciLexer *lexer = nullptr;
    QString language;
    switch (value) {
    case hlmSQL:
        lexer = FSqlHighlighter;
        language = QStringLiteral("sql");
        break;
    case hlmXML:
        lexer = FXMLHighlighter;
        language = QStringLiteral("xml");
        break;
    case hlmXmlGenXML:
        lexer = FXMLHighlighter;
        // The lexer is the one of hlmXML; only the language key differs, so the two modes can have
        // proposals of their own.
        language = QStringLiteral("xml_xmlgen");
        break;
    case hlmINI:
        lexer = FIniHighlighter;
        language = QStringLiteral("ini");
        break;
    case hlmFilterINI:
        lexer = FIniFilterHighlighter;
        language = QStringLiteral("ini_filter");
        break;
    case hlmNone:
        break;
    }
    FEditor->setLexer(lexer);
    // Setting a lexer resets the editor's own colours and the margins' font.
    applyEditorSettings();
    // hlmNone empties the proposals. A mode whose language is not in FLanguageList keeps those
    // loaded last.
    if (value == hlmNone)
        clearProposals();
    else if (FLanguageList.contains(language))
        loadLanguage(FLanguageList.value(language));
    FActiveHighlighter = value;
}

bool TovkSynEditWrapper::LoadSettings(QIODevice *SettingStream)
{
    try {
        // A device that is already open is read from its current position. One opened here is not
        // closed again; that is left to its owner.
        if (!SettingStream->isOpen() && !SettingStream->open(QIODevice::ReadOnly)) {
            const auto *file = qobject_cast<QFile *>(SettingStream);
            // Caught below like an error in the content, so a failed opening also ends in the
            // message box and false. For a device that is no file the name stays empty.
            throw EFOpenError(QStringLiteral("Datei \"%1\" kann nicht geöffnet werden. %2")
                                  .arg(file ? file->fileName() : QString(), SettingStream->errorString()));
        }
        // Read completely before anything is applied, so that a file with an error changes nothing.
        applySettings(readSynEditSettings(SettingStream->readAll()));
        return true;
    } catch (const Exception &e) {
        ShowError(QStringLiteral("Laden der Synedit Settings fehlgeschlagen. Fehler: (%1) mit der Meldung: %2")
                      .arg(e.className(), e.message()));
        return false;
    }
}

bool TovkSynEditWrapper::LoadSettingsFromFile(const QString &FileName)
{
    QFile file(FileName);
    // LoadSettings opens the file, and the destructor of the local QFile closes it.
    return LoadSettings(&file);
}

TovkDatasource *TovkSynEditWrapper::Datasource() const
{
    return FDataSource;
}

void TovkSynEditWrapper::setDatasource(TovkDatasource *value)
{
    FDataSource = value;
}

void TovkSynEditWrapper::checkDatasource() const
{
    // The QPointer turns null when the data source is destroyed, so a source that has gone is
    // reported as not assigned.
    if (!FDataSource)
        throw EOvkSynEditWrapperException(QStringLiteral("EOvkSynEditWrapperException: No Datasource assigned."));
    if (!FDataSource->IsActive())
        throw EOvkSynEditWrapperException(QStringLiteral("EOvkSynEditWrapperException: Datasource is not active."));
}

void TovkSynEditWrapper::Load()
{
    // Checked before anything is touched, so the exception leaves the text and the undo history as
    // they were.
    checkDatasource();
    FEditor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    FEditor->setText(FDataSource->asString(FFieldname));
    // With the history empty after the load, undo cannot bring back the text shown before, which a
    // later Save would write into this record's field.
    FEditor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    FEditor->setCursorPosition(0, 0);
    FEditor->SendScintilla(QsciScintillaBase::SCI_VERTICALCENTRECARET);
    // From here on the modified state tells of changes made after the load only.
    FEditor->setModified(false);
}

void TovkSynEditWrapper::Save()
{
    checkDatasource();
    FEditor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    FDataSource->asString(FFieldname, FEditor->text());
    // After a save the user cannot undo back to a state before it.
    FEditor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
}

void TovkSynEditWrapper::SearchText()
{
    FSearchReplace->ShowSearchDialog();
}

void TovkSynEditWrapper::ReplaceText()
{
    FSearchReplace->ShowReplaceDialog();
}

void TovkSynEditWrapper::ContinueSearch()
{
    // Without a search text there is nothing to continue, so the key opens the dialog instead.
    if (FSearchReplace->SearchText().isEmpty())
        FSearchReplace->ShowSearchDialog();
    else
        FSearchReplace->ContinueSearch();
}

namespace {

constexpr Qt::KeyboardModifiers kShortCutModifiers = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;

// The "<" key of a shortcut stands for the key that carries it, which gives ">" with Shift.
bool isShortCut(const QKeyEvent *event, QKeyCombination shortCut)
{
    // The modifiers have to match exactly, since by default search is Ctrl+< and continuing is
    // Ctrl+Shift+<: both come from the same key and only Shift tells them apart.
    if ((event->modifiers() & kShortCutModifiers) != shortCut.keyboardModifiers())
        return false;
    return shortCut.key() == Qt::Key_Less ? isFindKey(event) : event->key() == shortCut.key();
}

} // namespace

// Without "wantTabs" the Tab key leaves the editor as it leaves any other field.
void TovkSynEditWrapper::focusNextField()
{
    // The focus chain is a ring, so the walk ends when it comes back to the editor; if no other
    // widget takes the focus by Tab, it stays where it is. Hidden and disabled widgets are passed
    // over.
    for (QWidget *next = FEditor->nextInFocusChain(); next && next != FEditor; next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool TovkSynEditWrapper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != FEditor || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & kShortCutModifiers;
    // In this order; a shortcut's key is consumed, so that nothing is typed.
    const std::pair<QKeyCombination, void (TovkSynEditWrapper::*)()> shortCuts[] = {
        { FSearchShortCut, &TovkSynEditWrapper::SearchText },
        { FContinueSearch, &TovkSynEditWrapper::ContinueSearch },
        { FReplaceShortCut, &TovkSynEditWrapper::ReplaceText },
        { FAutocompleteShortCut, &TovkSynEditWrapper::ExecuteCodeProposal },
        { FCalltipsShortCut, &TovkSynEditWrapper::ExecuteParamHint },
    };
    // The first match wins: if two functions are given the same key, only the one higher in the
    // table runs.
    for (const auto &[shortCut, run] : shortCuts) {
        if (isShortCut(key, shortCut)) {
            (this->*run)();
            return true;
        }
    }
    // An open list needs Tab for itself, so the key moves on only while none is active. It is
    // consumed even if no other field takes the focus, so no tab gets into the text.
    if (key->key() == Qt::Key_Tab && mods == Qt::NoModifier && !FEditorSettings.WantTabs && !FEditor->isListActive()) {
        focusNextField();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
