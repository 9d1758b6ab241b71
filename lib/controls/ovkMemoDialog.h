#pragma once

// The memo dialog: a text in a window with the framework's memo, a close button, an optional cancel button and
// printing; and the data layer's two text windows built on it, the failed statement and the plain text.

#include "lib/source/TextDialogs.h"

#include <QDialog>
#include <QString>

#include <memory>

class QPrinter;
class QPushButton;
class TovkMemoBasic;

class TovkMemoDialog : public QDialog {
    Q_OBJECT
public:
    explicit TovkMemoDialog(QWidget *parent = nullptr);
    ~TovkMemoDialog() override;

    // Selects the error position: a character offset, or a line and a column (both from 1) separated by ";".
    // The word that starts there is selected and its line scrolled into view; a blank value does nothing.
    void GotoSelection(const QString &_sSelection);
    // Prints the memo under the dialog's caption after the print dialog, then closes with OK.
    void btnPrintClick();

    TovkMemoBasic *Memo;
    QPushButton *btnOk;
    QPushButton *btnCancel;
    QPushButton *btnPrint;
    QWidget *pnSynEdit;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool MemoKeyDown(QKeyEvent *event);
    int positionOfLineAndColumn(const QString &selection) const;
    void scrollSelectionIntoView();

    std::unique_ptr<QPrinter> FPrinter;
};

// The windows behind ShowSQLErrorDialog and ShowMemoDialog (lib/source/TextDialogs.h).
bool showSqlErrorWindow(const QString &Caption, QString &SQLText, bool AllowRetry, const QString &ErrorPos);
void showMemoWindow(const QString &Caption, const QString &Text, bool WordWrap, int Height, int Width);

// Installs the two windows as the data layer's text dialogs; returns the ones installed before.
TextDialogs installTextDialogs();
