#pragma once

// The import wizard's window for one staged establishment: the two panels of the operator and the establishment,
// the four pages (duplicate candidates, business types and departments, districts, summary) and the buttons that
// move between them. What it decides is VorlinWizard's; the window shows its data sets and calls its routines.

#include "lib/forms/ovkStdForm.h"
#include "plugins/vorlin/VorlinWizard.h"

#include <memory>

class QCheckBox;
class QCloseEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class RowCheckColumn;
class TovkImageList;
class TovkDBGrid;
class TovkDBTreeList;
class TovkMatchEdit;
class TovkPageControl;

class Tfrm_Vorlin : public TfrmovkStdForm {
    Q_OBJECT
public:
    explicit Tfrm_Vorlin(QWidget *AOwner = nullptr);
    ~Tfrm_Vorlin() override;

    // Loads everything for the staged establishment and opens the first page; once, before ShowModal.
    void ShowBTR(const QString &pBTS_ID);
    VorlinWizard &wizard() const { return *m_wizard; }
    WizardPage currentPage() const { return m_page; }

    TovkPageControl *pcDetails;
    QWidget *tsBtrDub, *tsBA, *tsUeberwachungsbezirk, *tsZusammenfassung;
    TovkDBTreeList *DBTreeBtrDub;
    QMenu *popupDubletten;
    TovkDBGrid *gridBA, *gridA0101_06, *gridUBezirk, *gridD010101;
    QCheckBox *chkWZG_Bez, *chkDokuverwaltung, *ChkBtsAnzeigen;
    QPlainTextEdit *memoZF;
    QLabel *labelBtrDub, *labelBtsDub;
    QLineEdit *edCode, *edBez, *edStrasse, *edPLZ, *edOrt;
    QLineEdit *edBtsBez, *edBtsPlz, *edBtsOrt, *edBtsStrasse, *edBtsCode, *edBtsGewerbenr;
    TovkMatchEdit *MatchA010108, *MatchA0150;
    QPushButton *btnCancel, *btnHelp, *btnBack, *btnAhead1;
    // The images of the grids' tool buttons.
    TovkImageList *ovkImageList;

    void btnAhead1Click();
    void btnBackClick();
    void btnCancelClick();
    void btnHelpClick();

protected:
    // The title bar's close asks as "Abbrechen" does, unless the wizard already decided to end.
    void closeEvent(QCloseEvent *event) override;
    // Return that no control used presses the default button, as in a dialog.

private:
    // "Abbrechen"'s question; Yes stores the check boxes and ends with Cancel.
    bool confirmCancel();
    void addDuplicateCommand();
    QWidget *buildPanels();
    QWidget *buildDuplicatesPage();
    QWidget *buildBusinessTypesPage();
    QWidget *buildDistrictsPage();
    QWidget *buildSummaryPage();
    void bindGrids();
    void setUpToolButtons();
    void showPage(WizardPage Page);
    // Moves in Direction to the next page the notice offers; false when there is none.
    bool move(int Direction);
    void PageEntered(WizardPage Page);
    void ShowDubletten();
    void showRegisterBusinessTypes();
    void ShowWzgColumn();
    void finishNotice();
    void storeChoices();
    void refreshGrids();

    std::unique_ptr<VorlinWizard> m_wizard;
    WizardPage m_page = WizardPage::tsBtrDub;
    RowCheckColumn *m_departmentBox = nullptr;
    RowCheckColumn *m_mainTypeBox = nullptr;
    // The wizard ends: finished, or cancelling was confirmed.
    bool m_ending = false;
};

// The wizard modally for D_BTS_ID; true when the user finished and the decisions were written. The hook
// vorlin::setWizardHook takes it.
bool showVorlinWizard(TovkCustomConnection *Connection, const QString &D_BTS_ID);
