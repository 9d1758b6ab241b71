// The duplicate candidates of the import wizard: choosing one, choosing none, the menu filters, the panels.
#include "plugins/vorlin/VorlinWizard.h"

#include "lib/data/ovkClientDataSet.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/source/BoundValues.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "plugins/vorlin/DuplicateTree.h"
#include "plugins/vorlin/WizardRows.h"

namespace {

const QString CR = QStringLiteral("\r");

// IsBtr comes from the three parts of CandidatesSql: 1 for an operator, 0 for an establishment of
// such an operator, 2 for an establishment named on its own.
bool isOperator(const TovkDatasource *Row)
{
    return Row->asInteger(QStringLiteral("IsBtr")) == 1;
}

// What choosing the candidate means, by its kind.
QString consequence(int IsBtr)
{
    if (IsBtr == 1)
        return QStringLiteral("Die Betriebsstätte aus der Gewerbemeldung wird angelegt und dem gewählten Betreiber "
                              "zugeordnet.");
    if (IsBtr == 0)
        return QStringLiteral("Die Betriebsstätte aus der Gewerbemeldung wird nicht angelegt. Es werden aber die "
                              "Gewerbenummer und die Betriebsarten aus der Gewerbemeldung übernommen.");
    return QStringLiteral("Der Betreiber aus der Gewerbemeldung wird angelegt und der gewählten Betriebsstätte "
                          "zugeordent. Die Gewerbenummer und die Betriebsarten aus der Gewerbemeldung werden für die "
                          "gewählte Betriebsstätte übernommen.");
}

} // namespace

// Checks the right to use the candidate, then whether it is chosen already, then asks the user.
// Nothing is written before the answer is yes, so each early return leaves the former choice in
// place.
void VorlinWizard::ChooseDuplicate()
{
    if (!dsBtrDub->IsActive() || !dsBtrDub->hasRecord())
        return;
    const QString typ = dsBtrDub->asString(QStringLiteral("typ"));
    const QString article = isOperator(dsBtrDub.get()) ? QStringLiteral("Der ") : QStringLiteral("Die ");
    if (candidateIsGrey(dsBtrDub.get())) {
        ShowInfo(article + typ
            + QStringLiteral(" kann nicht als Dublette verwenden werden. Sie haben nicht die entsprechende "
                             "Berechtigung."));
        return;
    }
    if (dsBtrDub->asInteger(QStringLiteral("dublette")) == 1) {
        ShowInfo(article + typ + QStringLiteral(" wird bereits als Dublette verwendet?"));
        return;
    }
    const int isBtr = dsBtrDub->asInteger(QStringLiteral("IsBtr"));
    QString question = typ + QStringLiteral(" als Dublette verwenden?") + CR + CR + consequence(isBtr);
    // The candidate's side is the legal form of its operator, also for an establishment, as
    // CandidatesSql joins it through btr. A difference adds a warning to the question but does not
    // forbid the choice.
    if (dsBtrDub->asString(QStringLiteral("a0101_03_code")) != dsBTR->asString(QStringLiteral("rechtsform")))
        question += CR + CR + QStringLiteral("Achtung:") + CR
            + QStringLiteral("Die Rechtsform der gewählten Dublette stimmt nicht mit der Rechtsform aus der "
                             "Gewerbemeldung überein.");
    if (!AskYesNo(question))
        return;

    const QString id = dsBtrDub->asString(QStringLiteral("ID"));
    const QString operatorId = dsBtrDub->asString(QStringLiteral("d0101_id3"));
    const QString departments = dsBtrDub->asString(QStringLiteral("d0101_fb"));
    // The last argument takes in rows hidden by the menu filter. Without it an earlier choice that
    // is now hidden would keep its mark, and two candidates would count as chosen.
    forEachRow(
        dsBtrDub.get(), [](TovkDatasource *Row) { setRowInteger(Row, QStringLiteral("dublette"), 0); }, true);
    // Relies on the walk above leaving the cursor on the candidate the user picked.
    setRowInteger(dsBtrDub.get(), QStringLiteral("dublette"), 1);
    // For an operator the notice's establishment is created, so no register establishment dictates
    // departments: the old lock is released and the establishment data sets of an earlier choice
    // are closed.
    if (isBtr == 1) {
        LockDepartments(QString());
        loadRegisterRecord(dsBtr1dub.get(), id, QStringLiteral("BTR-Dublette lesen"));
        dsBts1Dub->close();
        dsD010101->close();
        return;
    }
    LockDepartments(departments);
    loadRegisterRecord(dsBts1Dub.get(), id, QStringLiteral("BTS-Dublette lesen"));
    loadRegisterBusinessTypes(id);
    // An operator from an earlier choice must not remain. For IsBtr 2 the data set stays closed,
    // so the panel shows the notice's operator, which is the one to be created.
    dsBtr1dub->close();
    if (isBtr == 0)
        loadRegisterRecord(dsBtr1dub.get(), operatorId, QStringLiteral("BTR-Dublette lesen"));
}

// Takes back what ChooseDuplicate() did: the mark, the department lock and the register records.
// With those data sets closed, ShowDubletten() returns to the notice's own data.
void VorlinWizard::ClearDuplicate()
{
    forEachRow(
        dsBtrDub.get(), [](TovkDatasource *Row) { setRowInteger(Row, QStringLiteral("dublette"), 0); }, true);
    LockDepartments(QString());
    dsBts1Dub->close();
    dsBtr1dub->close();
    dsD010101->close();
}

void VorlinWizard::ShowDetailsReport()
{
    if (!dsBtrDub->IsActive() || !dsBtrDub->hasRecord())
        return;
    const QString id = dsBtrDub->asString(QStringLiteral("ID"));
    // The ID has to be in place before ExecDocument() runs, as that call passes just the report's
    // code.
    GlobalContext->SetGloParam(QStringLiteral("GloD0101_ID"), id);
    GlobalContext->SetTraceParam(QStringLiteral("D0101_ID"), id);
    const QString code = isOperator(dsBtrDub.get()) ? QStringLiteral("BEA_BT") : QStringLiteral("BEA_BS");
    const std::unique_ptr<TovkDatasource> report = newThrowAwayDataSource(m_connection, QStringLiteral("p0"), true);
    // A failed read has been reported by the request.
    if (data_request(m_connection, report.get(), QStringLiteral("SELECT sid FROM vis_s1711 WHERE suchb = :SUCHB"),
            QStringLiteral("Bericht für die Anzeige"), boundValues({ code }), true)
        != 0)
        return;
    report->first();
    // Looks for the report first, so that a missing configuration gives the user a message naming
    // the code to set up.
    if (report->eof()) {
        ShowInfo(
            QStringLiteral("Es wurde kein Bericht für die Anzeige konfiguriert (SUCHB=") + code + QStringLiteral(")."));
        return;
    }
    GlobalContext->ExecDocument(code);
}

void VorlinWizard::filterCandidates(CandidateFilter Filter)
{
    // The enum value serves as index into the menu list, so CandidateFilter and
    // candidateMenuFilters() must keep the same order.
    const QString text = candidateMenuFilters().at(static_cast<int>(Filter)).filter;
    TDataSet *rows = dsBtrDub->clientDataSet();
    rows->setFilter(text);
    rows->setFiltered(!text.isEmpty());
    // The current row may have been hidden by the new filter, so the cursor goes to the first
    // visible one. The mark of a chosen candidate is not touched.
    dsBtrDub->first();
}

bool VorlinWizard::chosenCandidate(Candidate &Chosen) const
{
    bool found = false;
    forEachRow(
        dsBtrDub.get(),
        [&](TovkDatasource *Row) {
            // The walk cannot be broken off, so later rows are skipped by the flag. Chosen is
            // written just when a marked row turns up; on false it keeps what the caller put in.
            if (found || Row->asInteger(QStringLiteral("dublette")) != 1)
                return;
            found = true;
            Chosen = { Row->asString(QStringLiteral("ID")), Row->asString(QStringLiteral("d0101_id3")),
                Row->asString(QStringLiteral("bez")), Row->asInteger(QStringLiteral("IsBtr")) };
        },
        true);
    return found;
}

bool VorlinWizard::confirmLeavingDuplicates()
{
    Candidate chosen;
    // Nothing to confirm without candidates, or once one of them is chosen.
    if (dsBtrDub->recordcount() == 0 || chosenCandidate(chosen))
        return true;
    // The question is limited to reasons starting with "03": "0301" would ask, "01" would let the
    // user go on at once.
    if (!dsUC->asString(QStringLiteral("AEND_GRUND")).startsWith(QLatin1String("03")))
        return true;
    return AskYesNo(QStringLiteral("Es gibt mindestens eine Dublette mit sehr hoher Ähnlichkeit. Wollen Sie wirklich "
                                   "mit dem Import fortfahren?"));
}

WizardPanels VorlinWizard::ShowDubletten(WizardPage Page) const
{
    WizardPanels panels;
    panels.operatorHeader = QStringLiteral("Betreiber");
    panels.establishmentHeader = QStringLiteral("Betriebsstätte");
    // The panels get plain pointers; the wizard keeps the ownership and must outlive their use.
    panels.operatorSource = dsBTR.get();
    panels.establishmentSource = dsBts.get();
    // On the candidates page the notice's data stay visible even after a choice, so that the user
    // can compare them with the candidates.
    if (Page == WizardPage::tsBtrDub)
        return panels;
    // Operator and establishment are decided separately. After choosing an operator just this
    // panel changes, after an establishment with IsBtr 2 just the other, and with IsBtr 0 both,
    // provided the records were found.
    if (dsBtr1dub->IsActive() && dsBtr1dub->hasRecord()) {
        panels.operatorHeader = QStringLiteral("vorhandener Betreiber");
        panels.operatorRegister = true;
        panels.operatorSource = dsBtr1dub.get();
    }
    if (dsBts1Dub->IsActive() && dsBts1Dub->hasRecord()) {
        panels.establishmentHeader = QStringLiteral("vorhandene Betriebsstätte");
        panels.establishmentRegister = true;
        panels.establishmentSource = dsBts1Dub.get();
        panels.showCodes = true;
        panels.showBusinessTypes = true;
    }
    return panels;
}
