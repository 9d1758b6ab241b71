#pragma once

// The question before several notices of the trade-register interface are confirmed in one run: go on or not, the
// supervision district for the department LM (districts of the department letter H) and whether the notice
// reports are filed in the document management. The district is chosen through the catalogue selection of
// CatalogueMatch.h; its field shows the chosen district's name.

#include "lib/forms/ovkStdForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
struct CatalogueMatchRequest;
struct CatalogueMatchResult;

class Tfrm_vorlin_ueb_bezirk : public TfrmovkStdForm {
    Q_OBJECT
public:
    explicit Tfrm_vorlin_ueb_bezirk(QWidget *AOwner = nullptr);

    // Prepares the dialog for _anzahl notices.
    void Init(int _anzahl);

    // The chosen district's SID; 0 while none is chosen.
    int a0150_sid = 0;

    QLabel *label_titel;
    QLabel *ovkLabel2;
    QLineEdit *MatchA0150;
    QToolButton *MatchA0150Button;
    QCheckBox *chkDokuverwaltung;
    QPushButton *btnCancel;
    QPushButton *btnAhead1;
    QPushButton *btnHelp;
    QPushButton *btnBack;

    void MatchA0150BeforeMatch(CatalogueMatchRequest &Request) const;
    void MatchA0150AfterMatch(const CatalogueMatchResult &Result);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseDistrict();
    void finish(int Result);
};
