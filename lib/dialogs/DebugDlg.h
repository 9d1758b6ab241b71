#pragma once

// The debug window: one process-wide, non-modal window that collects text lines. It is the message window of
// the window user-interaction service. Created on first use and kept for the rest of the process; closing it
// only hides it. Its placement lives in "debug.ini": beside the program when that folder is writable, else in
// the user's configuration folder, which is also read first.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QWidget;

class TfrmDebugDlg : public QDialog {
    Q_OBJECT
public:
    TfrmDebugDlg();

    // Asks for a file in the program's folder and saves the lines there; a cancelled dialog writes nothing.
    void BtnSichernClick();
    // The debug.ini that the placement is read from, and the one it is written to.
    QString placementFileForReading() const;
    QString placementFileForWriting() const;

    QWidget *Panel1 = nullptr;
    QPushButton *BitBtnClear = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *BtnSichern = nullptr;
    QPlainTextEdit *MemoDebug = nullptr;
    // The program's folder with its delimiter; set again whenever a line is added.
    QString sDebugAppPath;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// Appends the text as a line, creating the window when needed, and shows it.
void AddDebugMessage(const QString &Text);
// Empties the window; without a window a line goes to the debug channel instead.
void ClearDebugDlg();
// Shows the window, creating it with one empty line when needed.
void ShowDebugDlg();
// The window, or nullptr while none has been created.
TfrmDebugDlg *DebugDlg();
