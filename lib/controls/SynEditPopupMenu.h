/*
 * Declares a popup menu with one method for each editing or search command, plus raw pointers to
 * the editor and the search object, both of which can be exchanged later.
 */
#pragma once

// The text editor's popup menu: the clipboard, undo and the search functions.

#include <QMenu>

class QsciScintilla;
class TovkSynEditSearchReplace;

class TOvkSynEditPopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit TOvkSynEditPopupMenu(QsciScintilla *Editor);

    QsciScintilla *Editor() const { return FEditor; }
    void setEditor(QsciScintilla *value) { FEditor = value; }
    TovkSynEditSearchReplace *SearchReplace() const { return FSearchReplace; }
    void setSearchReplace(TovkSynEditSearchReplace *value) { FSearchReplace = value; }

    void Cut();
    void Copy();
    void Paste();
    void Delete();
    void SelectAll();
    void Undo();
    void Redo();
    void Search();
    void ContinueSearch();
    void Replace();

private:
    QsciScintilla *FEditor = nullptr;
    // Null by default; the constructor takes only the editor, so this comes in through the setter.
    TovkSynEditSearchReplace *FSearchReplace = nullptr;
};
