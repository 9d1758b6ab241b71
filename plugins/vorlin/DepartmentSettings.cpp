/*
 * Reads a department's defaults from the global settings into a struct and writes that struct to a
 * dataset row. The two steps are separate: reading touches no row, and writing expects the caller
 * to have the right department row current.
 */
#include "plugins/vorlin/DepartmentSettings.h"

#include "lib/foundation/ovkContext.h"
#include "lib/source/ovkDatasource.h"

namespace {

// A setting that must be a record number; anything else counts as none.
int sidOf(const QString &Text)
{
    // toInt reports failure through ok: " 12 " gives 12, while an empty text or "4a" gives -1.
    bool ok = false;
    const int sid = Text.trimmed().toInt(&ok);
    return ok ? sid : -1;
}

} // namespace

DepartmentSettings departmentSettings(
    const QString &Kurzb, const std::function<QString(const QString &Code)> &DutySid, std::optional<int> AbsentDays)
{
    DepartmentSettings settings;
    settings.A0115_SID = sidOf(
        GlobalContext->Setting(QStringLiteral("Fristen"), Kurzb, QStringLiteral("RisikoArt"), QStringLiteral("-1")));
    const QString code = GlobalContext->Setting(QStringLiteral("Fristen"), Kurzb, QStringLiteral("Pflicht"), QString());
    // A blank code skips the lookup and leaves the duty at -1; a code that DutySid cannot resolve
    // ends at -1 too, through sidOf.
    if (!code.trimmed().isEmpty())
        settings.A0101_01_SID = sidOf(DutySid(code));
    if (GlobalContext->SettingBool(QStringLiteral("Termine"), Kurzb, QStringLiteral("Erstkontrolltermin_JN"), false)) {
        bool ok = false;
        const int days
            = GlobalContext
                  ->Setting(QStringLiteral("Termine"), Kurzb, QStringLiteral("Erstkontrolltermin_Tage"), QString())
                  .trimmed()
                  .toInt(&ok);
        // AbsentDays counts only while the switch is on: "14" gives 14 and a blank or unreadable
        // text gives AbsentDays. With the switch off the value stays empty.
        settings.ERSTKONTROLLE_TAGE = ok ? std::optional<int>(days) : AbsentDays;
    }
    return settings;
}

void writeDepartmentSettings(TovkDatasource *Department, const DepartmentSettings &Settings)
{
    Department->asInteger(QStringLiteral("A0115_SID"), Settings.A0115_SID);
    Department->asInteger(QStringLiteral("A0101_01_SID"), Settings.A0101_01_SID);
    // Missing days clear the field, so that an earlier value does not stay in the row; 0 is a real
    // value and is written.
    if (Settings.ERSTKONTROLLE_TAGE)
        Department->asInteger(QStringLiteral("ERSTKONTROLLE_TAGE"), *Settings.ERSTKONTROLLE_TAGE);
    else
        Department->ClearField(QStringLiteral("ERSTKONTROLLE_TAGE"));
    Department->post();
}
