#include "lib/filters/ovkZeitraum.h"

// The edit dialog comes with its own change; until then the value stays as it is.
bool TovkZeitraum::ShowEditDlg(TDateTime AObjektDatum, const QString &AObjektName, const QString &ATitle)
{
    return false;
}

bool TovkZeitraum::ShowEditDlg(const QString &ATitle)
{
    return ShowEditDlg(ZeitraumLeer, QString(), ATitle);
}
