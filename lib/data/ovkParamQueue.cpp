/*
 * Collects request parameters as two parallel texts and cuts them into lists on demand; an item's
 * place in the one text pairs it with the same place in the other.
 */
#include "lib/data/ovkParamQueue.h"

#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/foundation/qzvTokens.h"

namespace {

// Ends every item.
const QString STX = QString(QChar(2));

} // namespace

void ParamQueue::set(const QString &Name, const QString &Value)
{
    if (IsEmptyText(Name)) {
        sParamName = Name;
        sParamValue = Value;
        return;
    }
    sParamName += Name + STX;
    sParamValue += Value + STX;
}

void ParamQueue::take(QStringList &Names, QStringList &Values)
{
    sParamName = strTrimRightStr(strTrim(sParamName), STX);
    sParamValue = strTrimRightStr(strTrim(sParamValue), STX);
    strSplit(&Names, sParamName, STX, true, true);
    strSplit(&Values, sParamValue, STX, true, true);
    // The names decide the length, so each name has an entry in Values.
    StringsSetCount(Values, int(Names.size()));
}
