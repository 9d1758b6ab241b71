#pragma once

// The export dialog opened by a data form lives on a higher floor; its folder installs the hook here. Without a
// hook nothing is shown and the export counts as not done.

#include <QString>

#include <functional>

class QWidget;
class TDataSource;

// Shows the export dialog for the control's (a grid, a tree list or none) data source. FormatIndex -1 keeps the
// stored format; afterwards FormatIndex, ChosenFile and bOpen hold the user's choice. True when exported.
using TovkFormExportDialogHook = std::function<bool(QWidget *Owner, QWidget *Control, TDataSource *DataSource,
    int &FormatIndex, const QString &FileName, const QString &FilePath, QString &ChosenFile, bool &bOpen)>;

void SetFormExportDialogHook(TovkFormExportDialogHook Hook);
// False without a hook.
bool RunFormExportDialog(QWidget *Owner, QWidget *Control, TDataSource *DataSource, int &FormatIndex,
    const QString &FileName, const QString &FilePath, QString &ChosenFile, bool &bOpen);
