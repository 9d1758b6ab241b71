#pragma once

// What the import wizard decides for one staged establishment, without its window: the data it shows, the
// duplicate candidates, the rating of the business types against the chosen departments, the departments and their
// districts, the pages that can be entered, the summary and the writing back into the staging tables. The window
// Tfrm_Vorlin shows these data sets and calls these routines; every question and message goes through the
// user-interaction service, every catalogue selection through CatalogueMatch.h.

#include "plugins/vorlin/CatalogueMatch.h"
#include "plugins/vorlin/WizardNavigation.h"

#include <QString>

#include <memory>

class TovkCustomConnection;
class TovkDatasource;

// The summary's text and whether it lets the user finish (else it is shown in red and "Fertigstellen" is off).
struct WizardSummary {
    QString text;
    bool canFinish = true;
};

// The two panels above the pages: which record each shows and how its header reads.
struct WizardPanels {
    QString operatorHeader;
    bool operatorRegister = false; // the header in red: a register operator replaces the notice's
    TovkDatasource *operatorSource = nullptr;
    QString establishmentHeader;
    bool establishmentRegister = false;
    TovkDatasource *establishmentSource = nullptr;
    bool showCodes = false; // code and trade number of a register establishment
    bool showBusinessTypes = false; // the right grid with the register establishment's business types
};

class VorlinWizard {
public:
    explicit VorlinWizard(TovkCustomConnection *Connection);
    ~VorlinWizard();
    VorlinWizard(const VorlinWizard &) = delete;
    VorlinWizard &operator=(const VorlinWizard &) = delete;

    // Reads everything of the staged establishment and rates it (the loading part of ShowBTR).
    void load(const QString &pBTS_ID);

    TovkCustomConnection *connection() const { return m_connection; }
    // The register establishment the notice names already (its d0101_id is a record key).
    bool namesRegisterEstablishment() const;
    WizardPage startPage() const;
    WizardPages pages() const;

    // --- Departments and business types ---
    void SelectDepartments(const QString &Letters);
    void RateBusinessTypes();
    void LockDepartments(const QString &Letters);
    // On the current business type: the catalogue selection, or the message why not.
    void AssignBusinessType();
    void DropBusinessType();
    // Double click (Toggle), edit action (Select) and delete action (Deselect) on the current department.
    enum class DepartmentAction { Toggle, Select, Deselect };
    void ToggleDepartment(DepartmentAction Action);
    // The district of the current department of the districts page.
    void AssignDistrict();
    void ClearDistrict();
    // The departments page's filter: none on the business types page, the new selected ones on the districts page.
    void filterDistrictDepartments(bool On);

    // --- Duplicates ---
    // On the current candidate: the refusal, or the question and, on Yes, the choice.
    void ChooseDuplicate();
    void ClearDuplicate();
    // The register's detail report of the current candidate ("BEA_BT" for an operator, else "BEA_BS"), made the
    // current register record first; the message when the installation configured none.
    void ShowDetailsReport();
    // The popup filters of the tree: "alle", "nur angemeldete", "nur abgemeldete".
    enum class CandidateFilter { All, Registered, Deregistered };
    void filterCandidates(CandidateFilter Filter);

    // --- Pages ---
    WizardPanels ShowDubletten(WizardPage Page) const;
    WizardSummary BuildSummary();
    // On "weiter" from the duplicates page: false when the user chose to stay.
    bool confirmLeavingDuplicates();

    // 1 written, 0 the notice is gone, -1 processed meanwhile, -2 a statement failed and nothing was written
    // (ErrorText: the database's text).
    int SaveNotice(QString &ErrorText);

    QString BTS_ID;
    QString FB_Mandant_ALL;
    QString FB_Mandant_Select;
    QString FB_BA_Select;
    QString sGewerbe_nr;

    std::unique_ptr<TovkDatasource> dsBTR, dsBts, dsUC, dsA0101_06, dsBtrDub, dsBA, dsBts1Dub, dsBtr1dub, dsD010101,
        dsPerson, dsEin_D_Fachbereiche;

private:
    void open(TovkDatasource *Source, const QString &SQL, const QString &Caption, const QStringList &Values);
    void loadRegisterRecord(TovkDatasource *Source, const QString &D0101_ID, const QString &Caption);
    void LoadPersons(const QString &D0101_ID);
    void fillDepartmentDefaults(TovkDatasource *Department);
    QString riskKindText(int Sid, const QString &Field) const;
    // The message why a business type of departments not selected cannot be assigned or dropped.
    void explainUnselected(const QString &Departments, const QString &NotSelectedText) const;
    // The chosen duplicate candidate, when there is one.
    struct Candidate {
        QString id;
        QString d0101_id3;
        QString bez;
        int isBtr = -1;
    };
    bool chosenCandidate(Candidate &Chosen) const;
    void loadRegisterBusinessTypes(const QString &D0101_ID);
    QString departmentNames(const QString &Letters) const;

    TovkCustomConnection *m_connection;
};
