// The departments of the import wizard and the rating of the staged business types against them.
#include "plugins/vorlin/VorlinWizard.h"

#include "lib/data/ovkClientDataSet.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/source/ovkDatasource.h"
#include "plugins/vorlin/CatalogueFilters.h"
#include "plugins/vorlin/WizardRows.h"

#include <QStringList>

namespace {

// Used when the type's departments have nothing in common with the user's own list. Asking the
// user to select a department would not help there, as it is not offered.
const QString NoRightsText = QStringLiteral(
    "Aufgrund fehlender Fachbereichsberechtigungen wird diese gewerbliche Tätigkeit (WZG) nicht importiert.");

// auswahl is a working column: DepartmentsSql delivers 0, and it changes through the user's
// toggle, the staged business types or a lock.
bool isSelected(const TovkDatasource *Department)
{
    return Department->asInteger(QStringLiteral("auswahl")) == 1;
}

// readonly is set by LockDepartments() together with auswahl, so a locked department is also a
// selected one. Neither SelectDepartments() nor ToggleDepartment() changes such a row.
bool isLocked(const TovkDatasource *Department)
{
    return Department->asInteger(QStringLiteral("readonly")) == 1;
}

} // namespace

// Rebuilds both letter strings from the rows. With empty Letters no row is changed and the call
// just collects again, which is what callers need after they have written auswahl themselves.
void VorlinWizard::SelectDepartments(const QString &Letters)
{
    FB_Mandant_ALL.clear();
    FB_Mandant_Select.clear();
    forEachRow(dsA0101_06.get(), [&](TovkDatasource *Row) {
        const QString letter = Row->asString(QStringLiteral("fb"));
        FB_Mandant_ALL += letter;
        // contains() is true for an empty string, so a row without a letter has to be kept out or
        // it would match any Letters.
        if (!isLocked(Row) && !Letters.isEmpty() && !letter.isEmpty()) {
            // A letter missing from Letters is deselected unless a rated business type needs it;
            // then its state stays. With Letters "A" and FB_BA_Select "AB", A becomes selected, B
            // keeps its state and C is deselected.
            if (Letters.contains(letter, Qt::CaseInsensitive))
                setRowInteger(Row, QStringLiteral("auswahl"), 1);
            else if (!FB_BA_Select.contains(letter, Qt::CaseInsensitive))
                setRowInteger(Row, QStringLiteral("auswahl"), 0);
        }
        // Asked after the change above, so FB_Mandant_Select holds the new state, with selected
        // locked departments included.
        if (isSelected(Row))
            FB_Mandant_Select += letter;
    });
}

// Sets fb_ok on each staged type: 2 for a kind other than 'TAVEK', 1 when one of its departments
// is selected, 0 when none is. It reads FB_Mandant_Select, so SelectDepartments() has to run first
// whenever the selection has changed.
void VorlinWizard::RateBusinessTypes()
{
    FB_BA_Select.clear();
    forEachRow(dsBA.get(), [&](TovkDatasource *Row) {
        // Such a type contributes no letters to FB_BA_Select, so it does not keep a department
        // selected.
        if (Row->asString(QStringLiteral("ART")) != QLatin1String("TAVEK")) {
            setRowInteger(Row, QStringLiteral("fb_ok"), 2);
            return;
        }
        const QString departments = Row->asString(QStringLiteral("FACHBEREICH"));
        // Letters may occur more than once here; that does no harm, as the string is searched with
        // contains().
        FB_BA_Select += departments;
        setRowInteger(Row, QStringLiteral("fb_ok"), sharesDepartment(departments, FB_Mandant_Select) ? 1 : 0);
    });
}

// Replaces the earlier lock by one on the departments in Letters. Empty Letters or "%" just
// release the old one, as ClearDuplicate() needs it.
void VorlinWizard::LockDepartments(const QString &Letters)
{
    forEachRow(dsA0101_06.get(), [](TovkDatasource *Row) {
        // The lock set auswahl along with readonly, so releasing it takes back both.
        if (isLocked(Row)) {
            Row->asInteger(QStringLiteral("auswahl"), 0);
            setRowInteger(Row, QStringLiteral("readonly"), 0);
        }
    });
    if (!Letters.isEmpty() && Letters != QLatin1String("%")) {
        // A second walk, after the old locks are gone: a department in both the old and the new
        // lock ends up locked. With Letters "AC", A and C are selected and locked while B keeps
        // its choice.
        forEachRow(dsA0101_06.get(), [&](TovkDatasource *Row) {
            const QString letter = Row->asString(QStringLiteral("fb"));
            if (!letter.isEmpty() && Letters.contains(letter, Qt::CaseInsensitive)) {
                Row->asInteger(QStringLiteral("auswahl"), 1);
                setRowInteger(Row, QStringLiteral("readonly"), 1);
            }
        });
    }
    // The rating reads the selected letters: they change with the lock.
    SelectDepartments(QString());
    RateBusinessTypes();
}

// Gives the quoted names of the departments whose letter occurs in Letters, separated by commas,
// for the messages. Without a match the result is empty.
QString VorlinWizard::departmentNames(const QString &Letters) const
{
    QStringList names;
    forEachRow(dsA0101_06.get(), [&](TovkDatasource *Row) {
        if (sharesDepartment(Row->asString(QStringLiteral("fb")), Letters))
            names << QLatin1Char('"') + Row->asString(QStringLiteral("bez")) + QLatin1Char('"');
    });
    return names.join(QStringLiteral(", "));
}

// FB_Mandant_ALL also holds the unselected departments, which separates "not selected yet" from
// "not available to this user".
void VorlinWizard::explainUnselected(const QString &Departments, const QString &NotSelectedText) const
{
    ShowInfo(sharesDepartment(Departments, FB_Mandant_ALL) ? NotSelectedText : NoRightsText);
}

void VorlinWizard::AssignBusinessType()
{
    if (!dsBA->hasRecord())
        return;
    const QString departments = dsBA->asString(QStringLiteral("FACHBEREICH"));
    // Just the rating 0 is turned away. A type rated 2 may go on, as choosing a catalogue type
    // here is how it becomes 'TAVEK'.
    if (dsBA->asInteger(QStringLiteral("fb_ok")) == 0) {
        explainUnselected(departments,
            QStringLiteral("Bitte zuerst den notwendigen Fachbereich ") + departmentNames(departments)
                + QStringLiteral(" auswählen."));
        return;
    }
    CatalogueMatchRequest request;
    request.Code = QStringLiteral("A010108");
    request.ResultFields = QStringLiteral("sid;code;bez;fachb");
    request.Filter = businessTypeFilter(departments);
    const CatalogueMatchResult result = matchCatalogue(m_connection, request);
    // Without a chosen entry the row stays as it was; nothing has been written up to this point.
    if (result.Code != 0 || IsEmptyID(result.value(QStringLiteral("SID"))))
        return;
    dsBA->asString(QStringLiteral("a010108_sid"), result.value(QStringLiteral("SID")));
    dsBA->asString(QStringLiteral("a010108_code"), result.value(QStringLiteral("code")));
    dsBA->asString(QStringLiteral("a010108_bez"), result.value(QStringLiteral("bez")));
    // The rating asks the chosen catalogue type's departments, not those of the staged activity.
    if (!result.value(QStringLiteral("fachb")).isEmpty())
        dsBA->asString(QStringLiteral("FACHBEREICH"), result.value(QStringLiteral("fachb")));
    // From here on RateBusinessTypes() counts the row's departments. The row must be posted before
    // that call, which walks the whole data set.
    dsBA->asString(QStringLiteral("art"), QStringLiteral("TAVEK"));
    dsBA->post();
    RateBusinessTypes();
}

void VorlinWizard::DropBusinessType()
{
    if (!dsBA->hasRecord())
        return;
    const QString departments = dsBA->asString(QStringLiteral("FACHBEREICH"));
    // A type rated 0 is not imported anyway, so there is nothing to drop and the user is told why.
    if (dsBA->asInteger(QStringLiteral("fb_ok")) == 0) {
        explainUnselected(departments,
            QStringLiteral("Aufgrund des nicht gewählten Fachbereichs ") + departmentNames(departments)
                + QStringLiteral(" wird diese gewerbliche Tätigkeit (WZG) nicht importiert."));
        return;
    }
    dsBA->asString(QStringLiteral("art"), QStringLiteral("WZG012008"));
    // -1 is also what BusinessTypesSql delivers for a type without a catalogue match. FACHBEREICH
    // stays, so AssignBusinessType() can still filter by it later.
    dsBA->asInteger(QStringLiteral("a010108_sid"), -1);
    dsBA->ClearField(QStringLiteral("a010108_code"));
    dsBA->ClearField(QStringLiteral("a010108_bez"));
    dsBA->asInteger(QStringLiteral("fb_ok"), 2);
    dsBA->post();
    // Takes the dropped type's letters out of FB_BA_Select, which may now let SelectDepartments()
    // deselect its department.
    RateBusinessTypes();
}

// Select and Deselect do nothing when the row already has that state; any other action reverses
// it. Messages appear just for a locked department that the user explicitly tries to select or
// deselect.
void VorlinWizard::ToggleDepartment(DepartmentAction Action)
{
    if (!dsA0101_06->hasRecord())
        return;
    const bool selected = isSelected(dsA0101_06.get());
    if (Action == DepartmentAction::Select && selected) {
        if (isLocked(dsA0101_06.get()))
            ShowInfo(QStringLiteral("Der Fachbereich kann nicht verwendet werden."));
        return;
    }
    if (Action == DepartmentAction::Deselect && !selected)
        return;
    if (isLocked(dsA0101_06.get())) {
        if (Action == DepartmentAction::Deselect)
            ShowInfo(QStringLiteral("Der Fachbereich kann nicht abgewählt werden."));
        return;
    }
    setRowInteger(dsA0101_06.get(), QStringLiteral("auswahl"), selected ? 0 : 1);
    // The new auswahl is already in the row, so empty Letters are passed to collect the strings
    // without changing other rows.
    SelectDepartments(QString());
    RateBusinessTypes();
}

void VorlinWizard::AssignDistrict()
{
    if (!dsA0101_06->hasRecord() || dsA0101_06->asInteger(QStringLiteral("sid")) < 1)
        return;
    // A department with more or less than one letter passes a null QChar to the filter, as at(0)
    // may not be called on an empty string.
    const QString letter = dsA0101_06->asString(QStringLiteral("fb"));
    CatalogueMatchRequest request;
    request.Code = QStringLiteral("A0150");
    request.ResultFields = QStringLiteral("sid;bez");
    request.Filter = districtFilter(letter.size() == 1 ? letter.at(0) : QChar());
    const CatalogueMatchResult result = matchCatalogue(m_connection, request);
    if (result.Code != 0 || IsEmptyID(result.value(QStringLiteral("SID"))))
        return;
    dsA0101_06->asString(QStringLiteral("a0150_sid"), result.value(QStringLiteral("SID")));
    dsA0101_06->asString(QStringLiteral("a0150_bez"), result.value(QStringLiteral("bez")));
    dsA0101_06->post();
}

void VorlinWizard::ClearDistrict()
{
    if (!dsA0101_06->hasRecord())
        return;
    // Restores the values DepartmentsSql starts with: -1 and no name.
    dsA0101_06->asInteger(QStringLiteral("a0150_sid"), -1);
    dsA0101_06->ClearField(QStringLiteral("a0150_bez"));
    dsA0101_06->post();
}

// Shows the selected departments that are not locked; Off removes the text as well as the
// filtering.
void VorlinWizard::filterDistrictDepartments(bool On)
{
    TDataSet *rows = dsA0101_06->clientDataSet();
    rows->setFilter(On ? QStringLiteral("auswahl = 1 AND ReadOnly = 0") : QString());
    rows->setFiltered(On);
}
