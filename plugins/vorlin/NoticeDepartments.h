#pragma once

// The departments of a notice of the trade-register interface before it is processed in a run: the package
// writes one row per department into ein_d_fachbereiche, each row then takes its risk kind, duty and first
// inspection from the host's settings of the department. Nothing here commits.

#include <QString>

class TovkDatasource;

// Departments: a direct, writable data source on the run's connection. False when the package call failed.
bool assignNoticeDepartments(TovkDatasource *Departments, const QString &BtsId, int A0150Sid);
