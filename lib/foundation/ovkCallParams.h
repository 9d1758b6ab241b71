#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <set>

class QWidget;
class TovkCacheControl;
class TovkCustomConnection;
class TovkImageList;

// The argument array of the host callback of standard forms.
using TovkParams = QVariantList;
using TovkCallBack = void (*)(int ProcId, TovkParams &Params);

// The processes of the form to its host, and the one of the host to the form.
enum TovkCallBackProcess : int {
    cbpFormClosed = 6,
    cbpCallModule = 7,
    cbpStatusMessage = 9,
    cbpReadSetting = 12,
    cbpWriteSetting = 13,
    cbpCallFormCode = 32,
    cbpGetMenuSID = 35,
    cbpRefreshFavoriten = 37,
    cbpSetFlatmode = 38,
    cbpCallS17 = 39,
    cbpRefreshVorgangsverfolgung = 40,
    cbpResizeParent = 41,
    cbpGetActiveFormname = 66,
    cbpGetActiveFormCode = 67,
    cbpNotifyPanelButtons = 257,
};

// The kinds of setting of processes 12 and 13.
enum TovkSettingKind : int { skBinary = 1, skBoolean, skDateTime, skFloat, skInteger, skString };

// The parameter block with which a standard form is opened.
struct TovkCallParams {
    TovkCustomConnection *Conn = nullptr;
    TovkImageList *IconsGross = nullptr;
    TovkImageList *IconsKlein = nullptr;
    bool bAdminModus = false;
    QString sCaption;
    QString sModus;
    QString sFormstyle;
    QString sViewmode;
    QString sFilter;
    QString sFilter_All;
    QString sFilter_Basic;
    QString sFilter_Default;
    QString sFilter_New;
    QString sParams;
    int iSID = 0;
    QString sBetriebsbezogen;
    QString sExternalLinks;
    QString sSQL_Text;
    QString sHelpFile;
    QString sMenuID;
    QString sMenuFB;
    QString sObjectCode;
    QString sObjectID;
    QString sMenuSID;
    QString sObjectSID;
    QString sS17SID;
    TovkCallBack pCallBackProc = nullptr;
    QString sResult;
    int iResult = 0;
    int hIconsGross = 0;
    int hIconsKlein = 0;
    QWidget *frm = nullptr;
    bool bKeepAlive = false;
    bool bShowZoomed = false;
    bool bShowNormal = false;
    QString sLabel;
    TovkCacheControl *CacheManager = nullptr;
};

void InitCallParams(TovkCallParams &AParams);
void InitCallParamsConn(TovkCustomConnection *AConn, TovkCallBack ACallBack, TovkCallParams &AParams);
void InitCallParamsModal(TovkCustomConnection *AConn, TovkCallBack ACallBack, TovkCallParams &AParams);
// The default icon lists of InitCallParamsModal, for the whole process.
void SetCallParamsIcons(TovkImageList *ASmallIcons, TovkImageList *ALargeIcons);
// The text form: "[CallParams]" with the key list, "[CallParams.Params]" and "[CallParams.SqlText]".
QString CallParamsToText(const TovkCallParams &AParams);

// The callback and the icon lists cross the text form as numbers of this process's own tables, never as
// addresses, so that no text can name code to call. 0 stands for none; an unknown number resolves to none.
qint64 CallParamsCallBackHandle(TovkCallBack ACallBack);
TovkCallBack CallParamsCallBackFromHandle(qint64 AHandle);
qint64 CallParamsIconsHandle(TovkImageList *AIcons);
TovkImageList *CallParamsIconsFromHandle(qint64 AHandle);

enum TStdFormModus { stdfmod_Show, stdfmod_Edit, stdfmod_New, stdfmod_Dupli };
enum TStdFormFormstyle { stdffs_Container, stdffs_Normal, stdffs_Stayontop, stdffs_MDIChild, stdffs_Modal };
enum TStdFormViewmode { stdfvm_List, stdfvm_Both, stdfvm_Form, stdfvm_None };
using TStdFormViewmodes = std::set<TStdFormViewmode>;

// The values of the general settings of a standard form, kept apart so that Assign copies them at once.
struct TovkStdFormParamsValues {
    QString Title;
    QString Winname;
    QString Formname;
    QString Formname_Label;
    QStringList Params;
    TStdFormModus Modus = stdfmod_Edit;
    TStdFormFormstyle Formstyle = stdffs_Container;
    QString Inifile;
    QStringList SqlFilterBasic;
    QStringList SqlFilterAll;
    QStringList SqlFilterDefault;
    QStringList SqlFilterNew;
    QStringList SqlFilterEdit;
    bool Localmessage = false;
    bool NewMode = false;
    bool DelMode = false;
    bool Readonly = false;
    QString Resultstring;
    int Resultvalue = 0;
    QStringList SqlFilter;
    int MenuSID = 0;
    QString sMenuSID;
    QString sMenuFB;
    QString sObjektSID;
    QString sObjektCode;
    QString sS17SID;
    TovkImageList *IconsGross = nullptr;
    TovkImageList *IconsKlein = nullptr;
    QStringList SQLParams;
};

// General settings of a standard form.
class TovkStdFormParamsObj : public QObject, public TovkStdFormParamsValues {
    Q_OBJECT
public:
    explicit TovkStdFormParamsObj(QObject *AOwner = nullptr);

    static TStdFormModus str2modus(const QString &s);
    static QString modus2str(TStdFormModus m);
    static TStdFormFormstyle str2formstyle(const QString &s);
    static QString formstyle2str(TStdFormFormstyle f);
    // Copies from an object of this class or a descendant; any other object changes nothing.
    void Assign(const QObject *Source);
};

struct TovkStdFormDBGridParamsValues {
    TStdFormViewmode StartViewMode = stdfvm_Both;
    TStdFormViewmodes EnabledViewModes;
    bool ShowLeftDetail = false;
    bool ShowGridLeft = false;
    QStringList SqlGrid;
    bool LoadAllEditRecords = false;
    QString BezField = QStringLiteral("BEZ");
    bool UseEditDataset = true;
    bool UseTreelist = false;
    QStringList SqlEdit;
    QStringList SqlGridLayout;
    QString Maintable;
    QString Mainalias;
    QString Relationen;
    QString Betriebsbezogen;
    QString ExternalLinks;
    bool UseTabControl = true;
    bool SetCursorToFirstControlAfterNew = true;
    std::function<void(QObject *Sender)> OnChange;
};

// Grid and edit settings of a standard form.
class TovkStdFormDBGridParamsObj : public QObject, public TovkStdFormDBGridParamsValues {
    Q_OBJECT
public:
    explicit TovkStdFormDBGridParamsObj(QObject *AOwner = nullptr);

    static TStdFormViewmode str2viewmode(const QString &s);
    static QString viewmode2str(TStdFormViewmode vm);
    // The view modes whose code digit occurs anywhere in the text.
    static TStdFormViewmodes str2viewmodes(const QString &s);
    // True when no view mode is enabled explicitly or vm is one of the enabled ones.
    bool viewmodeEnable(TStdFormViewmode vm) const;
    void change();
    void Assign(const QObject *Source);
};

// Process 32 hands the caller's block over by address, as a pointer-sized element, never as a number.
Q_DECLARE_METATYPE(TovkCallParams *)

// The element of process 32 that carries the block, and the block a host finds in it (null for anything else).
QVariant callParamsElement(TovkCallParams *CallParams);
TovkCallParams *callParamsOfElement(const QVariant &Element);
