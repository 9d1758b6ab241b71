/*
 * Connects the mask edits with the number kinds of the database. A kind's code is looked up to its
 * SID, the SID is resolved to the kind whose formats serve it, and the format found is spread over
 * the fields of TovkNumberMaskFields. Drawing a code later works from those fields alone, so a
 * format has to be applied first.
 */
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
    // A cross cast from the widget side to the fields side of the same object; null for a null
    // Control and for a widget without the fields.
    return dynamic_cast<TovkNumberMaskFields *>(Control);
}

QString componentName(const QWidget *Control)
{
    return Control ? Control->objectName() : QString();
}

// The kind's SID into the fields, its parent's where the parent's numbers serve it, and its format; false without a
// kind or a non-empty mask.
bool setNumberKind(TovkCustomConnection *Connection, const QString &SID, TovkNumberMaskFields &Fields)
{
    QString resolved;
    ResolveNumberKind(Connection, SID, resolved);
    // Table and SID must be in the fields before ApplyNumberFormat runs, since it reads them from
    // there. With an empty SID the function stops after this and the edit keeps its previous mask.
    Fields.sAxx_Table = NumberKinds;
    Fields.sAxx_SID = resolved;
    if (IsEmptyID(resolved))
        return false;
    return ApplyNumberFormat(Connection, &Fields, true);
}

QString numberKindSID(TovkCustomConnection *Connection, const QString &NumberKind, const QString &SKZ)
{
    return lookup_value(Connection, NumberKinds, SKZ, NumberKind, QStringLiteral("code"), QStringLiteral("sid"));
}

} // namespace

bool InitNumberMask(
    TovkCustomConnection *Connection, const QString &NumberKind, QWidget *MaskEdit, bool bShowError, const QString &SKZ)
{
    QString sid = numberKindSID(Connection, NumberKind, SKZ);
    if (IsEmptyID(sid)) {
        if (bShowError)
            ShowError(QStringLiteral("Die Nummernart '") + NumberKind + QStringLiteral("' wurde nicht gefunden. ")
                + QStringLiteral("Die Eingabemaske konnte nicht initialisiert werden. (") + componentName(MaskEdit)
                + u')');
        // The run goes on with "-1" so that a control that is no mask edit is still reported and
        // the fields stop naming an earlier kind.
        sid = QStringLiteral("-1");
    }
    TovkNumberMaskFields *edit = maskEditOf(MaskEdit);
    if (!edit) {
        ShowError(componentName(MaskEdit) + QStringLiteral(" ist kein güliges Masken-Steuerelement"));
        return false;
    }
    return setNumberKind(Connection, sid, *edit);
}

bool InitNumberMaskFields(
    TovkCustomConnection *Connection, const QString &NumberKind, TovkNumberMaskFields &Fields, const QString &SKZ)
{
    const QString sid = numberKindSID(Connection, NumberKind, SKZ);
    return setNumberKind(Connection, IsEmptyID(sid) ? QStringLiteral("-1") : sid, Fields);
}

bool ApplyNumberFormat(TovkCustomConnection *Connection, TovkNumberMaskFields *MaskEdit, bool ClearOnFail)
{
    TNumberFormat format;
    // ReadNumberFormat empties format before it reads, so after a failure the assignments below
    // clear the mask, the patterns and the flags instead of leaving those of the previous kind.
    if (!ReadNumberFormat(Connection, MaskEdit->sAxx_Table, MaskEdit->sAxx_SID, format) && ClearOnFail) {
        MaskEdit->sAxx_Table.clear();
        MaskEdit->sAxx_SID.clear();
    }
    MaskEdit->setEditMask(format.MaskEdit);
    MaskEdit->sMaskEdit = format.MaskEdit;
    MaskEdit->sMaskOpt = format.MaskOpt;
    MaskEdit->sMaskCounter = format.MaskCounter;
    MaskEdit->sMandantSID = format.MandantSID;
    // Just the text "1" switches a continuation on; "0" and an empty field both give false.
    MaskEdit->bFort_kontext = format.FortKontext == u"1";
    MaskEdit->bFort_mandant = format.FortMandant == u"1";
    MaskEdit->bFort_user = format.FortUser == u"1";
    return !IsEmptyText(format.MaskEdit);
}

void GetNextMaskNumber(TovkCustomConnection *Connection, QWidget *MaskEdit, const QString &UserSID,
    const QString &Description, const QString &SKZ, bool PeekOnly, int Increment, int StartNumber, QString &Number)
{
    Q_UNUSED(Connection);
    // Number is assigned in either case, so a control without the fields yields an empty code and
    // not the caller's old text.
    const TovkNumberMaskFields *edit = maskEditOf(MaskEdit);
    Number = edit ? NextMaskNumber(*edit, UserSID, Description, SKZ, PeekOnly, Increment, StartNumber) : QString();
}

QString NextMaskNumber(const TovkNumberMaskFields &Fields, const QString &UserSID, const QString &Description,
    const QString &SKZ, bool PeekOnly, int Increment, int StartNumber)
{
    QString number;
    // ReplaceMaskCounter writes the last number drawn into this copy; the caller gets the code
    // alone and StartNumber is unchanged.
    int counter = StartNumber;
    ReplaceMaskCounter(Fields.sAxx_Table, Fields.sAxx_SID, Fields.sMaskCounter, Fields.bFort_kontext,
        Fields.bFort_mandant, Fields.bFort_user, UserSID, Description, SKZ, PeekOnly, Increment, counter, number);
    return number;
}
