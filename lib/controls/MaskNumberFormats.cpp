#include "lib/controls/MaskNumberFormats.h"

#include "lib/controls/NumberFormats.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/source/ValueLookup.h"

#include <QWidget>

namespace {

const QString NumberKinds = QStringLiteral("VIS_A010145");

TovkNumberMaskFields *maskEditOf(QWidget *Control)
{
    return dynamic_cast<TovkNumberMaskFields *>(Control);
}

QString componentName(const QWidget *Control)
{
    return Control ? Control->objectName() : QString();
}

} // namespace

bool InitNumberMask(
    TovkCustomConnection *Connection, const QString &NumberKind, QWidget *MaskEdit, bool bShowError, const QString &SKZ)
{
    QString sid = lookup_value(Connection, NumberKinds, SKZ, NumberKind, QStringLiteral("code"), QStringLiteral("sid"));
    if (IsEmptyID(sid)) {
        if (bShowError)
            ShowError(QStringLiteral("Die Nummernart '") + NumberKind + QStringLiteral("' wurde nicht gefunden. ")
                + QStringLiteral("Die Eingabemaske konnte nicht initialisiert werden. (") + componentName(MaskEdit)
                + u')');
        sid = QStringLiteral("-1");
    }
    ResolveNumberKind(Connection, sid, sid);
    TovkNumberMaskFields *edit = maskEditOf(MaskEdit);
    if (!edit) {
        ShowError(componentName(MaskEdit) + QStringLiteral(" ist kein güliges Masken-Steuerelement"));
        return false;
    }
    edit->sAxx_Table = NumberKinds;
    edit->sAxx_SID = sid;
    if (IsEmptyID(sid))
        return false;
    return ApplyNumberFormat(Connection, edit, true);
}

bool ApplyNumberFormat(TovkCustomConnection *Connection, TovkNumberMaskFields *MaskEdit, bool ClearOnFail)
{
    TNumberFormat format;
    if (!ReadNumberFormat(Connection, MaskEdit->sAxx_Table, MaskEdit->sAxx_SID, format) && ClearOnFail) {
        MaskEdit->sAxx_Table.clear();
        MaskEdit->sAxx_SID.clear();
    }
    MaskEdit->setEditMask(format.MaskEdit);
    MaskEdit->sMaskEdit = format.MaskEdit;
    MaskEdit->sMaskOpt = format.MaskOpt;
    MaskEdit->sMaskCounter = format.MaskCounter;
    MaskEdit->sMandantSID = format.MandantSID;
    MaskEdit->bFort_kontext = format.FortKontext == u"1";
    MaskEdit->bFort_mandant = format.FortMandant == u"1";
    MaskEdit->bFort_user = format.FortUser == u"1";
    return !IsEmptyText(format.MaskEdit);
}

void GetNextMaskNumber(TovkCustomConnection *Connection, QWidget *MaskEdit, const QString &UserSID,
    const QString &Description, const QString &SKZ, bool PeekOnly, int Increment, int StartNumber, QString &Number)
{
    Q_UNUSED(Connection);
    Number.clear();
    const TovkNumberMaskFields *edit = maskEditOf(MaskEdit);
    if (!edit)
        return;
    int number = StartNumber;
    ReplaceMaskCounter(edit->sAxx_Table, edit->sAxx_SID, edit->sMaskCounter, edit->bFort_kontext, edit->bFort_mandant,
        edit->bFort_user, UserSID, Description, SKZ, PeekOnly, Increment, number, Number);
}
