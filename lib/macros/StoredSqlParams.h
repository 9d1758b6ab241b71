#pragma once

// The stored SQL parameters: rows of section "SQLPARAMS" of vis_s0010 whose "param" names a macro and whose
// "wert" is the SQL put in its place. Administrators maintain them as SQL, so their values enter as SQL.

#include <QString>

// Replaces the macros named by the stored parameters (plain form, then block form) in Text; a read error is
// reported and Text keeps what was replaced so far.
void applyStoredSqlParams(QString &Text);
// The statement that reads them, limited by the system filters of the table.
QString storedSqlParamsStatement();
