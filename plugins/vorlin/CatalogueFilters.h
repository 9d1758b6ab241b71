#pragma once

// The filters of the catalogue selections of the import wizard and the district dialog. Department letters come
// from staged data and the catalogue; only letters reach the SQL text, anything else names no department.

#include <QString>

// Catalogue business types of the departments Fachbereich ("%" or blank: the departments A, D, F, H, N, P, T, U
// and W); a text without any letter selects nothing.
QString businessTypeFilter(const QString &Fachbereich);
// The supervision districts of the client that serve the department of Letter; a Letter that is not a letter
// selects nothing.
QString districtFilter(QChar Letter);
// The filter that selects no catalogue row.
QString noRowFilter();
