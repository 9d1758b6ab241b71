/*
 * Fills the parameter blocks with which standard forms are opened, writes them as text, and
 * converts between form settings and their one-digit codes. The three Init functions build on each
 * other, from an empty block through connection and callback to the modal defaults. Callbacks and
 * icon lists enter the text as numbers from two process-wide tables, and the FromHandle functions
 * turn these back into pointers. The two settings classes keep their values in a plain base
 * struct, which lets Assign copy them in one step. At the end, a block's address is packed into a
 * QVariant and taken out again.
 */
#include "lib/foundation/ovkCallParams.h"

#include "lib/foundation/KeyValueText.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "platform/core/LineBreak.h"

#include <vector>

namespace {

// Both stay null until SetCallParamsIcons is called. InitCallParamsModal copies the pointers, so a
// later change does not reach blocks already filled.
TovkImageList *defaultSmallIcons = nullptr;
TovkImageList *defaultLargeIcons = nullptr;

// Entries are never removed, so a number once handed out keeps meaning the same entry for the whole run.
template <typename T> class HandleTable {
public:
    // A number is the entry's position plus one, which leaves 0 for null. The search comes first
    // so that the same entry gets the same number again: the first two entries are 1 and 2, and
    // asking for the first once more gives 1.
    qint64 handleOf(T entry)
    {
        if (!entry)
            return 0;
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i] == entry)
                return qint64(i) + 1;
        }
        m_entries.push_back(entry);
        return qint64(m_entries.size());
    }
    T entryOf(qint64 handle) const
    {
        // Zero, negative and not yet issued numbers give an empty T, which is null for the pointer
        // types used here. The range test has to precede the subtraction and the index.
        return handle > 0 && handle <= qint64(m_entries.size()) ? m_entries[size_t(handle - 1)] : T {};
    }

private:
    std::vector<T> m_entries;
};

HandleTable<TovkCallBack> &callBackTable()
{
    // Built on the first call, so it can be used during the start-up of other static objects.
    static HandleTable<TovkCallBack> table;
    return table;
}

HandleTable<TovkImageList *> &iconsTable()
{
    static HandleTable<TovkImageList *> table;
    return table;
}

} // namespace

void InitCallParams(TovkCallParams &AParams)
{
    // The whole block is replaced, so whatever a caller set earlier is lost. The SID then becomes
    // -1 instead of the struct's own default of 0.
    AParams = TovkCallParams();
    AParams.iSID = -1;
}

void InitCallParamsConn(TovkCustomConnection *AConn, TovkCallBack ACallBack, TovkCallParams &AParams)
{
    InitCallParams(AParams);
    AParams.Conn = AConn;
    AParams.pCallBackProc = ACallBack;
}

void InitCallParamsModal(TovkCustomConnection *AConn, TovkCallBack ACallBack, TovkCallParams &AParams)
{
    // Has to come first, because it resets the block and would wipe the modal values below.
    InitCallParamsConn(AConn, ACallBack, AParams);
    // Code 4 is the position of stdffs_Modal, as str2formstyle reads it.
    AParams.sFormstyle = QStringLiteral("4");
    AParams.sViewmode = QStringLiteral("2;2");
    AParams.IconsKlein = defaultSmallIcons;
    AParams.IconsGross = defaultLargeIcons;
}

void SetCallParamsIcons(TovkImageList *ASmallIcons, TovkImageList *ALargeIcons)
{
    defaultSmallIcons = ASmallIcons;
    defaultLargeIcons = ALargeIcons;
}

qint64 CallParamsCallBackHandle(TovkCallBack ACallBack)
{
    return callBackTable().handleOf(ACallBack);
}

TovkCallBack CallParamsCallBackFromHandle(qint64 AHandle)
{
    return callBackTable().entryOf(AHandle);
}

qint64 CallParamsIconsHandle(TovkImageList *AIcons)
{
    return iconsTable().handleOf(AIcons);
}

TovkImageList *CallParamsIconsFromHandle(qint64 AHandle)
{
    return iconsTable().entryOf(AHandle);
}

QString CallParamsToText(const TovkCallParams &AParams)
{
    QStringList keys;
    StringsSetValue(keys, QStringLiteral("AdminModus"), BoolToStr01(AParams.bAdminModus));
    StringsSetValue(keys, QStringLiteral("Caption"), AParams.sCaption);
    StringsSetValue(keys, QStringLiteral("Modus"), AParams.sModus);
    StringsSetValue(keys, QStringLiteral("FormStyle"), AParams.sFormstyle);
    StringsSetValue(keys, QStringLiteral("ViewMode"), AParams.sViewmode);
    StringsSetValue(keys, QStringLiteral("SID"), QString::number(AParams.iSID));
    StringsSetValue(keys, QStringLiteral("MenuID"), AParams.sMenuID);
    StringsSetValue(keys, QStringLiteral("MenuSID"), AParams.sMenuSID);
    StringsSetValue(keys, QStringLiteral("MenuFB"), AParams.sMenuFB);
    StringsSetValue(keys, QStringLiteral("ObjectCode"), AParams.sObjectCode);
    StringsSetValue(keys, QStringLiteral("ObjectID"), AParams.sObjectID);
    StringsSetValue(keys, QStringLiteral("ObjectSID"), AParams.sObjectSID);
    StringsSetValue(keys, QStringLiteral("Label"), AParams.sLabel);
    // Writing the text also enters the callback in the table, so the number can be resolved later
    // in this process. A block without a callback gets 0.
    StringsSetValue(keys, QStringLiteral("CallBack"), QString::number(CallParamsCallBackHandle(AParams.pCallBackProc)));
    StringsSetValue(keys, QStringLiteral("Result"), QString::number(AParams.iResult));
    StringsSetValue(keys, QStringLiteral("ResultString"), AParams.sResult);
    // Unlike the callback, a missing icon list leaves its key out altogether.
    if (AParams.IconsKlein)
        StringsSetValue(
            keys, QStringLiteral("IconsSmallHandle"), QString::number(CallParamsIconsHandle(AParams.IconsKlein)));
    if (AParams.IconsGross)
        StringsSetValue(
            keys, QStringLiteral("IconsLargeHandle"), QString::number(CallParamsIconsHandle(AParams.IconsGross)));

    // The parameters and the SQL text may have several lines of their own, so each gets a section
    // after the key list.
    return QStringLiteral("[CallParams]") + CRLF + strLinesToText(keys) + CRLF + CRLF
        + QStringLiteral("[CallParams.Params]") + CRLF + AParams.sParams + CRLF + CRLF
        + QStringLiteral("[CallParams.SqlText]") + CRLF + AParams.sSQL_Text;
}

// --- TovkStdFormParamsObj ---------------------------------------------------------------------------------------

namespace {

// The position in each list is the enum value, so the order must follow the enum: "2" is at index
// 2, which is stdfmod_New. A new enum member needs its code at the same place.
const QStringList modusCodes { QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") };
const QStringList formstyleCodes { QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
    QStringLiteral("4") };
// stdfvm_None has no code here, so viewmode2str gives an empty text for it and str2viewmode never
// returns it, falling back to stdfvm_List instead.
const QStringList viewmodeCodes { QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2") };

// The member whose code the text is, else the fallback.
template <typename E> E enumFromCode(const QStringList &codes, const QString &s, E fallback)
{
    // Only an exact match counts: an empty text or " 1" gives the fallback.
    const qsizetype index = codes.indexOf(s);
    return index < 0 ? fallback : E(index);
}

template <typename E> QString codeFromEnum(const QStringList &codes, E value)
{
    return int(value) >= 0 && int(value) < codes.size() ? codes.at(int(value)) : QString();
}

} // namespace

TovkStdFormParamsObj::TovkStdFormParamsObj(QObject *AOwner)
    : QObject(AOwner)
{
}

TStdFormModus TovkStdFormParamsObj::str2modus(const QString &s)
{
    return enumFromCode(modusCodes, s, stdfmod_Show);
}

QString TovkStdFormParamsObj::modus2str(TStdFormModus m)
{
    return codeFromEnum(modusCodes, m);
}

TStdFormFormstyle TovkStdFormParamsObj::str2formstyle(const QString &s)
{
    return enumFromCode(formstyleCodes, s, stdffs_Container);
}

QString TovkStdFormParamsObj::formstyle2str(TStdFormFormstyle f)
{
    return codeFromEnum(formstyleCodes, f);
}

void TovkStdFormParamsObj::Assign(const QObject *Source)
{
    // The cast selects the values base, so only the settings are copied, while the QObject part,
    // which cannot be copied, keeps its owner and connections. A null Source fails the cast and
    // changes nothing.
    if (const auto *source = qobject_cast<const TovkStdFormParamsObj *>(Source))
        static_cast<TovkStdFormParamsValues &>(*this) = *source;
}

// --- TovkStdFormDBGridParamsObj ---------------------------------------------------------------------------------

TovkStdFormDBGridParamsObj::TovkStdFormDBGridParamsObj(QObject *AOwner)
    : QObject(AOwner)
{
    // The struct leaves this set empty, so the three modes that have a code are enabled here by
    // name.
    EnabledViewModes = str2viewmodes(QStringLiteral("012"));
}

TStdFormViewmode TovkStdFormDBGridParamsObj::str2viewmode(const QString &s)
{
    return enumFromCode(viewmodeCodes, s, stdfvm_List);
}

QString TovkStdFormDBGridParamsObj::viewmode2str(TStdFormViewmode vm)
{
    return codeFromEnum(viewmodeCodes, vm);
}

TStdFormViewmodes TovkStdFormDBGridParamsObj::str2viewmodes(const QString &s)
{
    TStdFormViewmodes modes;
    // Order and separators in the text do not matter: "20" and "0;2" both give stdfvm_List and
    // stdfvm_Form. A text without any of the digits gives an empty set, which viewmodeEnable takes
    // as no restriction.
    for (qsizetype i = 0; i < viewmodeCodes.size(); ++i) {
        if (s.contains(viewmodeCodes.at(i)))
            modes.insert(TStdFormViewmode(i));
    }
    return modes;
}

bool TovkStdFormDBGridParamsObj::viewmodeEnable(TStdFormViewmode vm) const
{
    return EnabledViewModes.empty() || EnabledViewModes.count(vm) > 0;
}

void TovkStdFormDBGridParamsObj::change()
{
    // Nothing in this class calls change() by itself, so whoever alters the values has to call it
    // to notify the listener.
    if (OnChange)
        OnChange(this);
}

void TovkStdFormDBGridParamsObj::Assign(const QObject *Source)
{
    // OnChange is one of the values, so the source's handler is copied too and replaces the one
    // set here.
    if (const auto *source = qobject_cast<const TovkStdFormDBGridParamsObj *>(Source))
        static_cast<TovkStdFormDBGridParamsValues &>(*this) = *source;
}

QVariant callParamsElement(TovkCallParams *CallParams)
{
    // Only the address is stored, so the block must outlive the element.
    return QVariant::fromValue(CallParams);
}

TovkCallParams *callParamsOfElement(const QVariant &Element)
{
    // The type must match exactly; a number or another pointer type gives null instead of being
    // converted.
    return Element.metaType() == QMetaType::fromType<TovkCallParams *>() ? Element.value<TovkCallParams *>() : nullptr;
}
