#pragma once

// The filter dialog's form: a white top strip with its picture and the restore button, the page control that
// receives the sheets of the filter definitions, and a bottom strip with the merger and favourites switches, the
// help button and OK / Cancel. The form owns the dynamic controls that the interpreter builds on it.

#include "lib/filters/ovkDynamicControls.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class TovkCheckEdit;
class TovkPageControl;
class TovkStatusBar;

class TDynamicForm : public QDialog {
    Q_OBJECT
public:
    explicit TDynamicForm(QWidget *parent = nullptr);
    ~TDynamicForm() override;

    QWidget *OutputSurface() const { return pnMain; }
    TovkPageControl *PageControl() const { return pcFilter; }
    TDynamicControlList &DynamicControlList() { return FDynamicControlList; }
    // The stored input that "Eingabe wiederherstellen" applies.
    QString XMLData;
    // The definition entries whose layouts were built, in order.
    QStringList HelpFiles;

    // Frees all dynamic controls.
    void clear();
    // Fits the form around the group boxes.
    void autoSizeForm();
    // Fills the help menu once: an item per built definition, then the general filter help.
    void initHelp();
    // Shows the message of the first visible empty control that requires input and focuses it; true then.
    bool indicateEmptyControls();
    // Focuses the first date of a visible control whose text is no date; true then.
    bool indicateDatesThatAreNoDates();
    // Applies a stored input; a blank text takes XMLData.
    void restoreInput(const QString &sPropertyStorerXML);
    // The help document of menu item Index: the definition's code while Index names an entry, else the general
    // filter help; below GloHelpPath + "Filter/", found in any letter case.
    QString helpFileName(int Index) const;
    void showHelp(int Index);
    // While a favourites switch is ticked, the result cannot be added to the caller's: that switch is cleared
    // and disabled.
    void applyFavouritesRule();
    void setStatusText(const QString &Text);
    QString statusText() const;

    // The switches, buttons and menus, named as in the form.
    QPushButton *btnRestore, *btnHelp, *btnOk, *btnCancel;
    QToolButton *btnRestoreMenu, *btnHelpMenu;
    QMenu *mnuRestore, *mnuHelp;
    TovkCheckEdit *cbxKeepResult, *cbxAndQuery, *chkFavoriten, *cbxNotFav;
    QWidget *pnTop, *pnMain, *pnBottom, *pnFavFilter;
    QLabel *imgTop, *imgFavorites;
    TovkPageControl *pcFilter;
    TovkStatusBar *sbStatus;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTop();
    void buildBottom();
    void okClicked();

    QLabel *lblStatus;
    TDynamicControlList FDynamicControlList;
};
