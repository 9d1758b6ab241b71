#pragma once

// The framework's one-line text edit: a line edit with the edit companion. Leaving it clears the selection; a text
// pasted with the keyboard goes in up to its first line break.

#include <QLineEdit>

class TovkEditControl;

class TovkEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TovkEdit(QWidget *parent = nullptr);

    TovkEditControl *EditControl() const { return m_editControl; }
    // The companion's enabling of this edit, bKeepEnableState passed on.
    void enable(bool bEnable, bool bKeepEnableState);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    TovkEditControl *m_editControl;
};
