#include "lib/controls/ovkSynEditWrapper.h"

#include "lib/controls/FindKeys.h"
#include "lib/controls/SynEditPopupMenu.h"
#include "lib/controls/SynEditSearchReplace.h"

#include <QKeyEvent>
#include <QVBoxLayout>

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

    FSearchReplace = new TovkSynEditSearchReplace(this);
    FSearchReplace->setEditor(FEditor);
    FEditor->installEventFilter(this);
    FEditor->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *popup = new TOvkSynEditPopupMenu(FEditor);
    popup->setSearchReplace(FSearchReplace);
    connect(FEditor, &QWidget::customContextMenuRequested, popup,
        [this, popup](const QPoint &at) { popup->popup(FEditor->mapToGlobal(at)); });
    setShowLineNumbers(true);
}

TovkSynEditWrapper::~TovkSynEditWrapper() = default;

QString TovkSynEditWrapper::Text() const
{
    return FEditor->text();
}

void TovkSynEditWrapper::setText(const QString &value)
{
    FEditor->setText(value);
    FEditor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
}

void TovkSynEditWrapper::setShowLineNumbers(bool value)
{
    FShowLineNumbers = value;
    FEditor->setMarginLineNumbers(0, value);
    FEditor->setMarginWidth(0, value ? QStringLiteral("00000") : QString());
}

void TovkSynEditWrapper::setActiveHighlighter(TovkSynEditHighlighterMode value)
{
    QsciLexer *lexer = nullptr;
    switch (value) {
    case hlmSQL:
        lexer = FSqlHighlighter;
        break;
    case hlmXML:
    case hlmXmlGenXML:
        lexer = FXMLHighlighter;
        break;
    case hlmINI:
    case hlmFilterINI:
        lexer = FIniHighlighter;
        break;
    case hlmNone:
        break;
    }
    FEditor->setLexer(lexer);
    FActiveHighlighter = value;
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
    if (FSearchReplace->SearchText().isEmpty())
        FSearchReplace->ShowSearchDialog();
    else
        FSearchReplace->ContinueSearch();
}

bool TovkSynEditWrapper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != FEditor || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    // Consumed, so that nothing is typed.
    if (mods == Qt::ControlModifier && isFindKey(key)) {
        SearchText();
        return true;
    }
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && isFindKey(key)) {
        ContinueSearch();
        return true;
    }
    if (mods == Qt::ControlModifier && key->key() == Qt::Key_H) {
        ReplaceText();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
