#pragma once

// What the host's settings give a new department of an establishment, by the department's short name: its duty
// ("Fristen"/"Pflicht", a code of vis_a0101 SKZ 1), its risk kind ("Fristen"/"RisikoArt") and the days until its
// first inspection ("Termine"/"Erstkontrolltermin_JN" and "_Tage").

#include <QString>

#include <functional>
#include <optional>

class TovkDatasource;

struct DepartmentSettings {
    int A0101_01_SID = -1;
    int A0115_SID = -1;
    std::optional<int> ERSTKONTROLLE_TAGE;
};

// DutySid looks a duty code up and answers its sid as text (empty when there is none). AbsentDays: the days of a
// first inspection that is switched on without a number of them (the batch run plans it for the day of the import,
// the wizard plans none).
DepartmentSettings departmentSettings(
    const QString &Kurzb, const std::function<QString(const QString &Code)> &DutySid, std::optional<int> AbsentDays);
// The three fields of the current department row, posted.
void writeDepartmentSettings(TovkDatasource *Department, const DepartmentSettings &Settings);
