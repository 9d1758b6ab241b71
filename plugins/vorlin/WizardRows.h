#pragma once

// Small helpers over the rows of the import wizard's data sets.

#include <QString>

#include <functional>

class TovkDatasource;

// Calls Visit for every row with the controls disabled; the current row stays where it was. AllRows passes the
// data set's filter by for the walk.
void forEachRow(TovkDatasource *Source, const std::function<void(TovkDatasource *Row)> &Visit, bool AllRows = false);
// Sets an integer field of the current row and posts it.
void setRowInteger(TovkDatasource *Row, const QString &Field, int Value);
// A selected department that the establishment does not have yet.
bool isNewDepartment(const TovkDatasource *Department);
// Whether Letters holds one of the department letters of Fachbereich; "%" in either stands for every department.
bool sharesDepartment(const QString &Fachbereich, const QString &Letters);
