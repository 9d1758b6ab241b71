#pragma once

// The framework's multi-line text edit: a case-insensitive search in both directions that remembers its text and
// direction, keys for the font size and the search, and the caret moves to the start and the end.

#include <QPlainTextEdit>
#include <QString>

class QTextDocument;

// The characters of a memo's document with LF line ends: its paragraph and line separators (Shift+Enter) are the
// line breaks, and a non-breaking space stays one, where the plain text makes it a blank.
QString memoDocumentText(const QTextDocument &document);

class TovkMemoBasic : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TovkMemoBasic(QWidget *parent = nullptr);

    // The text with CR LF line ends, as the system's texts have them.
    QString Text() const;
    // Offsets handed to the memo count the characters of the text as loaded here (a CR LF counts two).
    void setText(const QString &text);

    // Selects the next occurrence of Search (case ignored) behind the selection, or the nearest one that lies
    // wholly before it; false when there is none.
    bool findText(const QString &search, bool bForward);
    // Asks for the search text (the selection or the last one proposed) and searches; false when cancelled or not
    // found, the latter with an information.
    bool findText_m(bool bForward);
    // Searches the last text again in the last direction; without one it asks as findText_m and gives false.
    bool findTextNext_m();
    void GotoTextStart();
    void GotoTextEnd();

    // The position in the document of an offset into the text as loaded.
    int positionOfOffset(int offset) const;
    // Selects the run of word characters that starts at Position, at least one character.
    void selectWordAt(int position);

    QString sFindText;
    bool bForwardSearch = true;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool KeyDown(QKeyEvent *event);
    void changeFontSize(int points);
    void reportNotFound(const QString &text) const;

    QString m_loadedText;
};
