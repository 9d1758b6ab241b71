#pragma once

// The time-span edit dialog ("Termin bearbeiten/anlegen"): one value entered freely as dates, relative to today or
// to the date of the calling object, or as a fixed calendar period of a year, with a date navigator that shows and
// selects the days. TovkZeitraum::ShowEditDlg opens it.

#include "lib/filters/ovkZeitraum.h"

#include <QDate>
#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TovkDateEdit;
class TovkDateNavigator;
class TovkTimeEdit;

class TfrmTermin : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTermin(QWidget *parent = nullptr);

    TDateTime ObjektDatum() const { return FObjektDatum; }
    // Cut to the whole day; ZeitraumLeer for none.
    void setObjektDatum(TDateTime Value);
    QString ObjektName() const { return FObjektName; }
    // Also the caption of the choice "Aufrufendes Objekt" ("Aufrufendes Objekt" when empty).
    void setObjektName(const QString &Value);
    // A new value from the inputs.
    TovkZeitraumPtr Zeitraum() const;
    // Fills the inputs from the value.
    void setZeitraum(const IovkZeitraum &Value);

    // The controls, named as the user sees them.
    QRadioButton *rbZeitpunkt, *rbZeitraum, *rbFrei, *rbRelativ, *rbFest, *rbHeute, *rbObjekt;
    QCheckBox *cbMitUhrzeit;
    TovkDateEdit *edVon, *edBis, *edBezug;
    TovkTimeEdit *edVonZeit, *edRelZeit;
    QSpinBox *seIn, *seDauer, *seJahr, *seMonat, *seKW;
    QRadioButton *rbInTage, *rbInWochen, *rbInMonate, *rbDauerTage, *rbDauerWochen, *rbDauerMonate;
    QRadioButton *rbGesamtesJahr, *rbMonat, *rbKW;
    QRadioButton *rbHalbjahr[2], *rbTertial[3], *rbQuartal[4];
    TovkDateNavigator *navigator;
    QPushButton *btnOK, *btnCancel, *btnVorauswahl;
    QMenu *mnuVorauswahl;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Raises the change counter for the time of a block; the guarded handlers do nothing meanwhile.
    class Changing;
    bool guarded() const { return FChanging > 0; }

    void buildForm();
    void buildQuickMenu();
    void connectHandlers();
    void onShow();
    void applyEnabling();
    void kindChanged();
    void relativeChosen();
    void baseChanged();
    void calculateRelative();
    void fixedChosen();
    void applyFixedPeriod();
    void yearChanged();
    void updateWeekMaximum();
    void freeDatesChanged(bool StartCleared);
    void endDateChanged();
    void calendarSelected(const QDate &First, const QDate &Last);
    void deriveFixedPeriod();
    void deriveRelative();
    void quickChoice(int Item);
    void setDates(const QDate &Start, const QDate &End);
    void uncheckFixedRadios();
    QDate baseDate() const;
    QRadioButton *checkedFixedRadio() const;
    // Runs a handler so that no exception leaves it.
    template <class Work> void guardedSlot(const char *Name, Work &&Handler);

    TDateTime FObjektDatum = ZeitraumLeer;
    QString FObjektName;
    int FChanging = 0;
    bool FSelecting = false;
    bool FShown = false;
    QButtonGroup *FFixedGroup = nullptr;
    QList<QWidget *> FFreeStart, FFreeEnd, FFreeTime, FRelIn, FRelDauer, FRelTime, FFixed;
    QLabel *lblBezug = nullptr;
};
