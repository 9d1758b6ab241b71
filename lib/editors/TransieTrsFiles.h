#pragma once

// The files of the transport dialog's TRS mode: every object in a transport file of its own beside the batch file,
// and for each a line in the batch file's section FILES with a section that selects the object again.

#include <QString>

class TCustomIniFile;

// Text as the name of a file in a given folder: a valid file name that holds no path delimiter and no "..", so
// that it cannot leave the folder.
QString transieValidName(const QString &Text);

// The transport file of one object: for VIS_S1711 its description (or key) + "_" + key, for any other table
// "VORLAGE" + key; with ".trp", trimmed and without "--", which would end the name in the batch file's line.
QString trsObjectFileName(const QString &MainTable, const QString &Bez, const QString &KeyValue);

// The key value as it stands in a statement: a number for a sid key, else a quoted text.
QString transieKeyLiteral(const QString &KeyField, const QString &Value);

// Adds the object's file to the batch file: in FILES the key n (the number of sections, at least 1) with
// file + " ; " + name without extension, and in the section of that name the statement of the object.
void addTrsBatchEntry(TCustomIniFile &Batch, const QString &FileName, const QString &MainTable, const QString &MainKey,
    const QString &KeyValue);
