#pragma once

// The framework's one-line text edit: a line edit with the edit companion. Leaving it clears the selection; a text
// pasted with the keyboard or the form's paste command goes in up to its first line break.

#include <QLineEdit>

class TovkEditControl;

class TovkEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TovkEdit(QWidget *parent = nullptr);

    TovkEditControl *EditControl() const { return m_editControl; }
    // The companion's enabling of this edit, bKeepEnableState passed on.
    void enable(bool bEnable, bool bKeepEnableState);

public Q_SLOTS:
    // Hides the line edit's paste, which the form's paste command calls by name.
    void paste();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // False when the text has no line break or the edit is read-only: then the line edit pastes.
    bool pasteFirstLine();

    TovkEditControl *m_editControl;
};
