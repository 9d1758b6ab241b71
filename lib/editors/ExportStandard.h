#pragma once

// The export dialog's separators and switches: the factory defaults, and the user's standard stored as user
// parameters (module "Formulare", chapter "Export").

#include <QString>

struct ExportStandard {
    int mode = 0;
    QString fieldSep = QStringLiteral("Semikolon");
    QString recordSep = QStringLiteral("CrLf");
    QString decimalSep = QStringLiteral(".");
    QString textQualifier = QStringLiteral("\"");
    bool caption = false;
    QString textFormat = QStringLiteral("ANSI_STRICT");
    QString memoLen = QStringLiteral("100");
    bool append = false;
    bool protocol = false;
    bool clipboard = false;
};

// The stored standard; a key not stored gives the default of the stored standard (the caption line is on there).
ExportStandard LoadExportStandard();
void SaveExportStandard(const ExportStandard &standard);

// The file of the last export; empty when none is stored.
QString LoadExportLastFile();
bool LoadExportCellFormats();
// Written after each export.
void SaveExportLastRun(const QString &fileName, bool cellFormats);
