#pragma once

// The conversation of a standard form with its host: one callback procedure with a process number and an array of
// values. The form builds the array, the host may replace elements in place, the form reads its answer from fixed
// positions afterwards; an element that the host leaves alone keeps what the form put there. Without a callback
// every call is skipped, except the opening of an object, which tells the user and fails.
//
// A standard form carries this protocol and answers the few questions it asks about the form through the virtual
// operations at the end.

#include "lib/foundation/ovkCallParams.h"
#include "platform/core/DateTimeValue.h"

#include <QByteArray>
#include <QString>

class QWidget;
class TovkCustomConnection;

// The check a module call only performs, kept in the trace parameter "ZenorCheckModuleMode" while it runs.
enum TovkCheckModuleMode : int { cmmNone = 0, cmmNew = 1, cmmDel = 2, cmmDupli = 3, cmmEdit = 4 };

// The trace parameter's current check mode; cmmNone when none is set.
int currentCheckModuleMode();

class TovkFormCallBacks {
public:
    TovkFormCallBacks() = default;
    TovkFormCallBacks(const TovkFormCallBacks &) = delete;
    TovkFormCallBacks &operator=(const TovkFormCallBacks &) = delete;
    virtual ~TovkFormCallBacks() = default;

    // --- The callback ------------------------------------------------------------------------------------------

    TovkCallBack CallBackProc() const { return FCallBack; }
    // Calls the host with both arguments when a callback is set; nothing otherwise.
    void CallBack(int ProcId, TovkParams &Params);
    void setCallBack(TovkCallBack p);
    // The host's notification: process 257 hands element 0, as Boolean, to setPanelButtons; others are ignored.
    void zenorNotify(int ProcId, TovkParams &Params);
    virtual void setPanelButtons(bool bOn);

    // --- Processes ---------------------------------------------------------------------------------------------

    // 6: a container form tells its host that it closed.
    void zenorFormClosed();
    // 7: a library module of the host; the result is element 8 (42 when the host leaves it alone).
    int zenorCallModule(const QString &ALibName);
    int zenorCallModule(const QString &ALibName, const QString &ATitle, const QString &AModus,
        const QString &AFormstyle, const QString &AViewmode, const QString &AFilter, const QString &AParams,
        QString &AResult);
    // 9
    void zenorSetStatusMessage(int Index, const QString &Text);
    // 12: the host's answer, or the default when it gives none. ReadBinary copies at most Buffer.size() bytes of
    // the answer into Buffer and returns how many it copied.
    int ReadBinary(const QString &Chapter, const QString &Ident, QByteArray &Buffer);
    bool ReadBoolean(const QString &Chapter, const QString &Ident, bool Default);
    TDateTime ReadDateTime(const QString &Chapter, const QString &Ident, TDateTime Default);
    double ReadFloat(const QString &Chapter, const QString &Ident, double Default);
    int ReadInteger(const QString &Chapter, const QString &Ident, int Default);
    QString ReadString(const QString &Chapter, const QString &Ident, const QString &Default);
    // 13: WriteBinary hands the whole buffer and its size over; the result is what the host puts in place of the
    // size (the size when it leaves it alone).
    int WriteBinary(const QString &Chapter, const QString &Ident, const QByteArray &Buffer);
    void WriteBoolean(const QString &Chapter, const QString &Ident, bool Value);
    void WriteDateTime(const QString &Chapter, const QString &Ident, TDateTime Value);
    void WriteFloat(const QString &Chapter, const QString &Ident, double Value);
    void WriteInteger(const QString &Chapter, const QString &Ident, int Value);
    void WriteString(const QString &Chapter, const QString &Ident, const QString &Value);
    // 32: 0 the object was opened (or may be), 1 it is not in the user's navigation tree, else the host's failure.
    int CallFormCode(const QString &sCode, TovkCallParams &CallParams, bool bCheckObjektAccessOnly);
    // 35: a blank SID is passed as -1.
    int zenorGetMenuSID(const QString &sObjectSID);
    // 37, 38, 39, 40, 41
    bool zenorRefreshFavoriten(bool bLoad, const QString &sID, bool bRefreshFavoritenWindow);
    bool zenorSetFlatmode(bool bFlat);
    int zenorCallS17(const QString &sTyp, const QString &sS5200_SID, const QString &sSuchb, bool bKopfbogen,
        const QString &sS1711_SID, const QString &sS1711_Params);
    bool zenorRefreshVorgangsverfolgung(const QString &sID);
    void doResizeParent();
    // 66, 67
    QString zenorGetActiveFormname();
    QString zenorGetActiveFormCode();

    // --- Opening an object's form (module) ---------------------------------------------------------------------
    // Results: 0 success, -1 failure, 1 no right, other values from the host.

    bool isObjektInMenu(const QString &sCode);
    int checkObjektAccess(const QString &sObjektCode, TovkCallParams &params);
    // The realm variant of a code when the calling form has a realm and the variant is in the navigation tree.
    QString addObjektRealm(const QString &sObjektCode);
    void setObjektData(TovkCallParams &CallParams, const QString &sCode);
    int zenorCallModuleParams(const QString &sObjektCode, TovkCallParams &params);
    int zenorCallModule(const QString &sObjektCode, const QString &sID, QString &sResult, bool bEditModus,
        const QString &sCaption, bool bNoRecordNotOpen, const QString &sParams, bool bNew, bool bDupli, bool bBothView,
        const QString &sParamsForce);
    int zenorCallModule(const QString &sObjektCode, const QString &sID, bool bEditModus, const QString &sCaption,
        const QString &sParams, const QString &sParamsForce);
    int zenorCallModuleNew(const QString &sObjektCode, QString &sID, const QString &sCaption, const QString &sParams);
    int zenorCallModuleDupli(const QString &sObjektCode, QString &sID, const QString &sCaption, const QString &sParams);
    int zenorCheckModuleNew(const QString &sObjektCode, const QString &sParams);
    int zenorCheckModuleDel(const QString &sObjektCode, const QString &sID, const QString &sParams);
    int zenorCheckModuleDupli(const QString &sObjektCode, const QString &sID, const QString &sParams);
    int zenorCheckModuleEdit(const QString &sObjektCode, const QString &sID, const QString &sParams);

protected:
    // --- What the protocol asks of the form that carries it ----------------------------------------------------

    // The form's component name, passed with every setting.
    virtual QString callBackComponentName() const = 0;
    // The form's own object code (its part after "@" is the realm).
    virtual QString callBackObjektCode() const = 0;
    // The form itself: the host opens objects from it.
    virtual QWidget *callBackForm() const = 0;
    // The form's connection; the default connection when it has none.
    virtual TovkCustomConnection *callBackConnection() const;
    // The protocol of the owner when the owner is a standard form; null otherwise. By default the form's parent.
    virtual TovkFormCallBacks *ownerCallBacks() const;

private:
    // The owner's callback becomes the form's own when the form has none.
    TovkCallBack callBackOrOwners();
    bool isEstablishmentObject(const QString &sObjektCode);
    // A new establishment made by the establishment register instead of a form; false when the object's options
    // send it on to the normal opening.
    bool newEstablishment(const QString &sObjektCode, TovkCallParams &params, int &Result, QString &sResult);
    int checkModule(TovkCheckModuleMode Mode, const QString &sObjektCode, const QString &sID, const QString &sParams,
        bool bNew, bool bDupli);
    QVariant readSetting(TovkSettingKind Kind, const QString &Chapter, const QString &Ident, const QVariant &Default);
    void writeSetting(TovkSettingKind Kind, const QString &Chapter, const QString &Ident, const QVariant &Value);

    TovkCallBack FCallBack = nullptr;
};
