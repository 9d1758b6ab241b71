/*
 * Gives a source editor a context menu whose entries forward to the editor or to its search and
 * replace helper. The constructor fills the menu from a table, and a click calls the member
 * function named in the entry's row. Every handler first checks the pointers it uses, so without
 * an editor or helper the click does nothing.
 */
#include "lib/controls/SynEditPopupMenu.h"

#include "lib/controls/Qsci.h"
#include "lib/controls/SynEditSearchReplace.h"

TOvkSynEditPopupMenu::TOvkSynEditPopupMenu(QsciScintilla *Editor)
    : QMenu(Editor)
    , FEditor(Editor)
{
    const struct {
        const char *caption;
        void (TOvkSynEditPopupMenu::*action)();
    } items[] = {
        { "Ausschnieden", &TOvkSynEditPopupMenu::Cut },
        { "Kopieren", &TOvkSynEditPopupMenu::Copy },
        { "Einfügen", &TOvkSynEditPopupMenu::Paste },
        { "Löschen", &TOvkSynEditPopupMenu::Delete },
        { "Alles Auswählen", &TOvkSynEditPopupMenu::SelectAll },
        { "-", nullptr },
        { "Rückgänig", &TOvkSynEditPopupMenu::Undo },
        { "Wiederholen", &TOvkSynEditPopupMenu::Redo },
        { "-", nullptr },
        { "Suchen", &TOvkSynEditPopupMenu::Search },
        { "Weiter Suchen ...", &TOvkSynEditPopupMenu::ContinueSearch },
        { "Ersetzen", &TOvkSynEditPopupMenu::Replace },
    };
    for (const auto &item : items) {
        // A null action marks a separator; the caption "-" is not looked at.
        if (!item.action) {
            addSeparator();
            continue;
        }
        // Copied because the lambda outlives the constructor and its local table.
        const auto action = item.action;
        // Some captions hold umlauts, hence the decoding as UTF-8.
        addAction(QString::fromUtf8(item.caption), this, [this, action] { (this->*action)(); });
    }
}

void TOvkSynEditPopupMenu::Cut()
{
    if (FEditor)
        FEditor->cut();
}

void TOvkSynEditPopupMenu::Copy()
{
    if (FEditor)
        FEditor->copy();
}

void TOvkSynEditPopupMenu::Paste()
{
    if (FEditor)
        FEditor->paste();
}

void TOvkSynEditPopupMenu::Delete()
{
    // Unlike cut, this leaves the clipboard as it is.
    if (FEditor)
        FEditor->removeSelectedText();
}

void TOvkSynEditPopupMenu::SelectAll()
{
    if (FEditor)
        FEditor->selectAll();
}

void TOvkSynEditPopupMenu::Undo()
{
    if (FEditor && FEditor->isUndoAvailable())
        FEditor->undo();
}

void TOvkSynEditPopupMenu::Redo()
{
    if (FEditor && FEditor->isRedoAvailable())
        FEditor->redo();
}

void TOvkSynEditPopupMenu::Search()
{
    if (FEditor && FSearchReplace)
        FSearchReplace->ShowSearchDialog();
}

void TOvkSynEditPopupMenu::ContinueSearch()
{
    if (FEditor && FSearchReplace)
        FSearchReplace->ContinueSearch();
}

void TOvkSynEditPopupMenu::Replace()
{
    if (FEditor && FSearchReplace)
        FSearchReplace->ShowReplaceDialog();
}
