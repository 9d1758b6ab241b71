#pragma once

// The way into the export dialog, for the data form's command and for the grid's and tree list's "Export".

#include <QString>

class QWidget;
class TDataSource;

// False after "Datasource ungültig" (no data source) or "Dataset ungültig" (one without data set), else the
// dialog's result. Afterwards ChosenFile is the file edit's text, bOpen the state of "öffnen" and FormatIndex the
// chosen format; FormatIndex -1 keeps the stored format.
bool ShowExportDialog(QWidget *Owner, QWidget *Control, TDataSource *DataSource, int &FormatIndex,
    const QString &FileName, const QString &FilePath, QString &ChosenFile, bool &bOpen);

// Puts the dialog behind the export commands of the grids, tree lists and data forms; the host and each plug-in
// call it once at start.
void InstallExportDialog();
