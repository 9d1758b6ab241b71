#pragma once

// The debug window: one process-wide, non-modal window that collects text lines. It is the message window of
// the window user-interaction service. Created on first use and kept for the rest of the process; closing it
// only hides it.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QWidget;

class TfrmDebugDlg : public QDialog {
    Q_OBJECT
public:
    TfrmDebugDlg();

    QWidget *Panel1 = nullptr;
    QPushButton *BitBtnClear = nullptr;
    QPushButton *btnCancel = nullptr;
    QPlainTextEdit *MemoDebug = nullptr;
};

// Appends the text as a line, creating the window when needed, and shows it.
void AddDebugMessage(const QString &Text);
// Empties the window; without a window a line goes to the debug channel instead.
void ClearDebugDlg();
// Shows the window, creating it with one empty line when needed.
void ShowDebugDlg();
// The window, or nullptr while none has been created.
TfrmDebugDlg *DebugDlg();
