// The summary page of the import wizard: what the notice will create, and whether it can be processed at all.
#include "plugins/vorlin/VorlinWizard.h"

#include "lib/foundation/qzvTextPos.h"
#include "lib/source/ValueLookup.h"
#include "lib/source/ovkDatasource.h"
#include "plugins/vorlin/DepartmentSettings.h"
#include "plugins/vorlin/WizardRows.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

// ":1" of Text replaced by Value.
QString filled(const QString &Text, const QString &Value)
{
    // The copy is needed because replace changes the string it is called on, and it does so for
    // every occurrence.
    QString result = Text;
    return result.replace(QStringLiteral(":1"), Value);
}

// The sentence for a chosen candidate, with ":1" left in for filled. 0 keeps the chosen
// establishment, 1 keeps the chosen operator and creates the establishment under it, and every
// other value keeps the establishment but creates the operator.
QString choiceLine(int IsBtr)
{
    switch (IsBtr) {
    case 0:
        return QStringLiteral("Die Betriebsstätte aus der Gewerbemeldung wird nicht übernommen. Die gewählte "
                              "Betriebsstätte \":1\" wird verwendet.");
    case 1:
        return QStringLiteral("Der Betreiber aus der Gewerbemeldung wird nicht übernommen. Die Betriebsstätte aus der "
                              "Gewerbemeldung wird komplett angelegt und dem gewählten Betreiber \":1\" zugeordnet.");
    default:
        return QStringLiteral("Die Betriebsstätte aus der Gewerbemeldung wird nicht übernommen. Der Betreiber aus der "
                              "Gewerbemeldung wird angelegt und der gewählten Betriebsstätte \":1\" zugeordnet.");
    }
}

} // namespace

// Derives the settings from the department's kurzb and writes them into its row, where
// BuildSummary reads the days and the risk kind and SaveNotice later takes its values from.
void VorlinWizard::fillDepartmentDefaults(TovkDatasource *Department)
{
    // Handed to departmentSettings as a callback, so that the code of a duty is turned into its
    // sid by this wizard's connection.
    const auto dutySid = [this](const QString &Code) {
        return lookup_value(m_connection, QStringLiteral("vis_a0101"), QStringLiteral("1"), Code,
            QStringLiteral("code"), QStringLiteral("sid"));
    };
    // A first inspection switched on without its days is not planned: the summary names none.
    DepartmentSettings settings
        = departmentSettings(Department->asString(QStringLiteral("kurzb")), dutySid, std::nullopt);
    // Only a risk kind of the catalogue counts.
    if (settings.A0115_SID > 0 && riskKindText(settings.A0115_SID, QStringLiteral("sid")).isEmpty())
        settings.A0115_SID = -1;
    // A risk kind that vis_a0115 does not know has become -1 by now, and BuildSummary prints a
    // risk line only for values above 0.
    writeDepartmentSettings(Department, settings);
}

// Serves two purposes: asked for "sid" it tests whether the kind exists, asked for "bez" it gives
// the text to show.
QString VorlinWizard::riskKindText(int Sid, const QString &Field) const
{
    return lookup_value(
        m_connection, QStringLiteral("vis_a0115"), QString(), QString::number(Sid), QStringLiteral("sid"), Field);
}

// Collects the text in three parts: establishment and staff in L1, business types in L2,
// departments in L3. It also changes data, since it reloads the persons and writes defaults into
// new department rows, so it has to run again after a choice or selection changes.
WizardSummary VorlinWizard::BuildSummary()
{
    QString L1, L2, L3;
    bool businessTypesOk = true;
    bool departmentsOk = true;
    // Drops the persons of an earlier choice. If both establishment and operator are to be
    // created, nothing reloads them, and forEachRow skips the closed source.
    dsPerson->close();

    // Operator and establishment.
    Candidate chosen;
    const bool hasChoice = chosenCandidate(chosen);
    if (hasChoice) {
        L1 += filled(choiceLine(chosen.isBtr), chosen.bez) + CRLF;
        // An operator's staff is its own: the tree keeps no parent for an operator.
        LoadPersons(chosen.isBtr == 1 ? chosen.id : chosen.d0101_id3);
    } else if (namesRegisterEstablishment()) {
        L1 += filled(QStringLiteral("Die Betriebsstätte und der Betreiber aus der Gewerbemeldung werden nicht "
                                    "übernommen. Es wird die vorhandene Betriebsstätte \":1\" verwendet."),
                  dsBts1Dub->asString(QStringLiteral("code")) + QLatin1Char(' ')
                      + dsBts1Dub->asString(QStringLiteral("bezeichnung")))
            + CRLF;
        // The notice is already tied to the register, so the staff is compared with that
        // establishment's operator.
        LoadPersons(dsBts1Dub->asString(QStringLiteral("d0101_id3")));
    } else {
        L1 += QStringLiteral("Der Betreiber und die Betriebsstätte aus der Gewerbemeldung werden angelegt.") + CRLF;
    }

    // The trade number.
    const bool shownHasOther = dsBts1Dub->IsActive() && dsBts1Dub->hasRecord()
        && dsBts1Dub->asString(QStringLiteral("gewerbe_nr")) != sGewerbe_nr;
    // For a register establishment the number is mentioned only if it differs: 4711 shown there
    // and 4712 in the notice gives the line, 4711 in both does not. Without a shown record there
    // is nothing to differ from, so the line is left out.
    if (!IsEmptyText(sGewerbe_nr) && (!namesRegisterEstablishment() || shownHasOther))
        L1 += QStringLiteral("Die Gewerbenummer wird übernommen: ") + sGewerbe_nr + CRLF;

    // New staff.
    QString newStaff;
    forEachRow(dsPerson.get(), [&](TovkDatasource *Row) {
        if (IsEmptyText(Row->asString(QStringLiteral("d010200_id"))))
            newStaff += QStringLiteral("- ") + Row->asString(QStringLiteral("prs_bez")) + CRLF;
    });
    if (!newStaff.isEmpty()) {
        L1 += QStringLiteral("Neues Personal aus der Gewerbemeldung wird übernommen:") + CRLF + newStaff;
        // The blank line after the staff is put at the head of L2, so it also leads the text when
        // only L2 is shown.
        L2 += CRLF;
    }

    // Business types.
    QString taken;
    forEachRow(dsBA.get(), [&](TovkDatasource *Row) {
        if (Row->asInteger(QStringLiteral("a010108_sid")) <= 0 || Row->asInteger(QStringLiteral("fb_ok")) != 1)
            return;
        // Code A1, name Bäckerei and scope 47.11 give " - A1 Bäckerei (WZG 47.11)"; without a
        // scope the bracket is left out.
        taken += QStringLiteral(" - ") + Row->asString(QStringLiteral("a010108_code")) + QLatin1Char(' ')
            + Row->asString(QStringLiteral("a010108_bez"));
        if (!IsEmptyText(Row->asString(QStringLiteral("scope"))))
            taken += QStringLiteral(" (WZG ") + Row->asString(QStringLiteral("scope")) + QLatin1Char(')');
        taken += CRLF;
    });
    // No business types at all and none taken over are told apart only in the text; both block the
    // notice unless the establishment already exists.
    if (dsBA->recordcount() == 0) {
        L2 += QStringLiteral("Es sind keine Betriebsarten (Tätigkeiten) in der Gewerbemeldung vorhanden.") + CRLF;
        businessTypesOk = false;
    } else if (taken.isEmpty()) {
        L2 += QStringLiteral("Die Betriebsarten (Tätigkeiten) aus der Gewerbemeldung werden nicht übernommen.") + CRLF;
        businessTypesOk = false;
    } else {
        L2 += QStringLiteral("Es werden folgende Betriebsarten (Tätigkeiten) aus der Gewerbemeldung übernommen:") + CRLF
            + taken + CRLF;
    }
    // An existing establishment keeps its business types.
    if ((hasChoice && chosen.isBtr != 1) || namesRegisterEstablishment())
        businessTypesOk = true;

    // Departments.
    QString created;
    bool anySelected = false;
    forEachRow(
        dsA0101_06.get(),
        [&](TovkDatasource *Row) {
            // Counted before the early return, so that departments the establishment already has
            // are included; the check after the walk depends on it.
            anySelected = anySelected || Row->asInteger(QStringLiteral("auswahl")) == 1;
            if (!isNewDepartment(Row))
                return;
            // Has to come before the days and the risk kind are read from the same row below.
            fillDepartmentDefaults(Row);
            created += QStringLiteral(" - ") + Row->asString(QStringLiteral("bez"));
            if (!IsEmptyID(Row->asString(QStringLiteral("a0150_sid"))))
                created
                    += CRLF + QStringLiteral("    Überwachungsbezirk ") + Row->asString(QStringLiteral("a0150_bez"));
            // 1 gives "in einem Tag", 14 gives "in 14 Tagen", and an empty field gives no line.
            const QString days = Row->asString(QStringLiteral("ERSTKONTROLLE_TAGE"));
            if (days == QLatin1String("1"))
                created += CRLF + QStringLiteral("    Erstkontrolltermin in einem Tag");
            else if (!days.isEmpty())
                created += CRLF + QStringLiteral("    Erstkontrolltermin in ") + days + QStringLiteral(" Tagen");
            const int risk = Row->asInteger(QStringLiteral("A0115_SID"));
            if (risk > 0)
                created
                    += CRLF + QStringLiteral("    Risikobeurteilungsart: ") + riskKindText(risk, QStringLiteral("bez"));
            created += CRLF;
        },
        true);
    // Having nothing to create is acceptable as long as some department is selected. One selected
    // department that already exists passes; no selection at all blocks the notice.
    if (created.isEmpty()) {
        L3 += QStringLiteral("Es werden keine zusätzlichen Fachbereiche angelegt.") + CRLF;
        departmentsOk = anySelected;
    } else {
        L3 += QStringLiteral("Es werden folgende Fachbereiche angelegt:") + CRLF + created;
    }

    if (businessTypesOk && departmentsOk)
        return { L1 + L2 + L3, true };
    // Only the parts that failed are shown, so the user sees the reasons and not what would have
    // been created.
    QString text = QStringLiteral("Achtung: Die Gewerbemeldung kann nicht verarbeitet werden.") + CRLF + CRLF;
    if (!businessTypesOk)
        text += L2;
    if (!departmentsOk)
        text += L3;
    return { text, false };
}
