/*
 * Answers the numbered calls that a form sends back to its host, passing results through the same
 * parameter array the call arrived in. hostCallBack picks a helper by process number; each helper
 * checks the array's size before it touches an element and leaves a too short array as it is.
 * Registered openers, status texts and unanswered calls live in one shared state, which the
 * functions at the end fill, read and clear. An object has to be registered before a form asks for
 * it, or the call gets the answer for an unknown one.
 */
#include "host/HostCallBack.h"

#include "lib/data/GloParams.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvMessages.h"
#include "platform/core/Exception.h"
#include "platform/core/SystemCase.h"

#include <QDateTime>
#include <QHash>

namespace {

// A text no setting holds: it tells a missing setting from an empty one.
const QString Missing = QStringLiteral("\x01");

struct HostState {
    QHash<QString, THostObjectOpener> objects;
    QList<HostCallRecord> unanswered;
    QHash<int, QString> status;
};

// Object codes are compared trimmed and in the system's upper case.
QString objectKey(const QString &Code)
{
    return strUpperSys(Code.trimmed());
}

// Built on the first call, so a registration made during static initialisation already finds it.
HostState &state()
{
    static HostState s;
    return s;
}

// Must stay the mirror of settingValue: a kind changed in one alone makes stored settings
// unreadable. Seventeen significant digits bring a double back exactly: 0.1 is kept as
// 0.10000000000000001 and reads as 0.1 again.
QString settingText(int Kind, const QVariant &Value)
{
    switch (Kind) {
    case skBinary:
        return QString::fromLatin1(Value.toByteArray().toBase64());
    case skBoolean:
        return Value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case skDateTime:
        return Value.toDateTime().toString(Qt::ISODateWithMs);
    case skFloat:
        return QString::number(Value.toDouble(), 'g', 17);
    default:
        return Value.toString();
    }
}

// Text that does not parse raises nothing: numbers become 0, a date becomes invalid, and a Boolean
// is true for "1" alone.
QVariant settingValue(int Kind, const QString &Text)
{
    switch (Kind) {
    case skBinary:
        return QByteArray::fromBase64(Text.toLatin1());
    case skBoolean:
        return Text == u"1";
    case skDateTime:
        return QDateTime::fromString(Text, Qt::ISODateWithMs);
    case skFloat:
        return Text.toDouble();
    case skInteger:
        return Text.toInt();
    default:
        return Text;
    }
}

// Element 1 the component name, 2 the chapter, 3 the ident.
void readSetting(TovkParams &Params)
{
    if (!GlobalContext || Params.size() < 6)
        return;
    const QString text
        = GlobalContext->GetParam(Params[1].toString(), Params[2].toString(), Params[3].toString(), Missing);
    // For a missing setting element 5 keeps what the caller put there, so the caller's default
    // survives.
    if (text != Missing)
        Params[5] = settingValue(Params[0].toInt(), text);
}

void writeSetting(TovkParams &Params)
{
    if (!GlobalContext || Params.size() < 5)
        return;
    GlobalContext->SetParam(
        Params[1].toString(), Params[2].toString(), Params[3].toString(), settingText(Params[0].toInt(), Params[4]));
    if (Params[0].toInt() == skBinary && Params.size() > 5)
        Params[5] = 0;
}

void callFormCode(TovkParams &Params)
{
    if (Params.size() < 4)
        return;
    const auto known = state().objects.constFind(objectKey(Params[0].toString()));
    TovkCallParams *block = callParamsOfElement(Params[1]);
    if (known == state().objects.constEnd() || !block) {
        Params[2] = 0;
        return;
    }
    // Element 3 equal to 1 asks for the check only. If the opener throws, element 2 keeps the
    // caller's value.
    Params[2] = known.value()(*block, Params[3].toInt() == 1);
}

void answerFirst(TovkParams &Params, const QString &Answer)
{
    if (!Params.isEmpty())
        Params[0] = Answer;
}

void record(int ProcId, const TovkParams &Params)
{
    state().unanswered << HostCallRecord { ProcId, Params };
    WriteLogLine(QStringLiteral("Prozess %1 nicht beantwortet").arg(ProcId), QStringLiteral("HOST"));
}

} // namespace

void hostCallBack(int ProcId, TovkParams &Params)
{
    // A host's answer never raises into the form.
    try {
        switch (ProcId) {
        case cbpStatusMessage:
            state().status.insert(Params.value(0).toInt(), Params.value(1).toString());
            break;
        case cbpReadSetting:
            readSetting(Params);
            break;
        case cbpWriteSetting:
            writeSetting(Params);
            break;
        case cbpCallFormCode:
            callFormCode(Params);
            break;
        case cbpGetActiveFormname:
            answerFirst(Params, gloText(QStringLiteral("GloObjFormname")));
            break;
        case cbpGetActiveFormCode:
            answerFirst(Params, gloText(QStringLiteral("GloObjCode")));
            break;
        default:
            record(ProcId, Params);
        }
    } catch (const Exception &E) {
        ShowException(E, nullptr, QStringLiteral("hostCallBack"));
    } catch (const std::exception &E) {
        ShowError(QString::fromLocal8Bit(E.what()));
    }
}

void registerHostObject(const QString &Code, THostObjectOpener Opener)
{
    // A second registration replaces the first, and " ab " and "AB" share one entry.
    state().objects.insert(objectKey(Code), std::move(Opener));
}

void unregisterHostObject(const QString &Code)
{
    state().objects.remove(objectKey(Code));
}

QList<HostCallRecord> unansweredHostCalls()
{
    // The caller gets a snapshot, which later calls or a clearing do not change.
    return state().unanswered;
}

void clearUnansweredHostCalls()
{
    state().unanswered.clear();
}

QString hostStatusText(int Index)
{
    // An index without a stored text gives an empty string.
    return state().status.value(Index);
}
