#pragma once

// Number formats on the mask edits: InitNumberMask gives an edit the format of a number kind, GetNextMaskNumber
// the next code of that format. Both mask edits carry the format in the fields of TovkNumberMaskFields.

#include <QString>

class QWidget;
class TovkCustomConnection;

// The number-format fields of both mask edits, in this order, and the edit mask the format sets.
class TovkNumberMaskFields {
public:
    // "VIS_A010145" once a format is set; the SID of the number kind.
    QString sAxx_Table;
    QString sAxx_SID;
    QString sMaskEdit;
    QString sMaskOpt;
    QString sMaskCounter;
    // The running number continues per context, per client, per user.
    bool bFort_kontext = false;
    bool bFort_mandant = false;
    bool bFort_user = false;
    QString sMandantSID;

    virtual QString EditMask() const = 0;
    virtual void setEditMask(const QString &Mask) = 0;

protected:
    ~TovkNumberMaskFields() = default;
};

// Gives MaskEdit the format of the number kind with the code NumberKind and SKZ (or of its parent kind when the
// parent's numbers serve it); true when a non-empty mask was set. An unknown kind is reported when bShowError
// says so, and a control that is no mask edit always.
bool InitNumberMask(TovkCustomConnection *Connection, const QString &NumberKind, QWidget *MaskEdit, bool bShowError,
    const QString &SKZ);
// The same for the fields alone, those of an edit or of a carrier that is no window; an unknown kind is not reported.
bool InitNumberMaskFields(
    TovkCustomConnection *Connection, const QString &NumberKind, TovkNumberMaskFields &Fields, const QString &SKZ);
// Sets the format of the edit's sAxx_Table and sAxx_SID; without one the fields and the mask become empty (and with
// ClearOnFail table and SID as well). True when the main mask is not blank.
bool ApplyNumberFormat(TovkCustomConnection *Connection, TovkNumberMaskFields *MaskEdit, bool ClearOnFail);
// The next code of the edit's format; empty for a control that is no mask edit, for one without a format and when
// no running number could be made (the error has then been shown).
void GetNextMaskNumber(TovkCustomConnection *Connection, QWidget *MaskEdit, const QString &UserSID,
    const QString &Description, const QString &SKZ, bool PeekOnly, int Increment, int StartNumber, QString &Number);
// The same for the fields alone.
QString NextMaskNumber(const TovkNumberMaskFields &Fields, const QString &UserSID, const QString &Description,
    const QString &SKZ, bool PeekOnly, int Increment, int StartNumber);
