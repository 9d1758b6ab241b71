/*
 * Locates a function call by its name and counts brackets from there until the first one opened is
 * closed again.
 */
#include "lib/data/SqlFunctionCall.h"

#include "lib/foundation/qzvStrings.h"
#include "platform/core/SqlClauses.h"

int sql_function_args(const QString &Text, const QString &FunctionName, QString &Whole, QString &Args)
{
    Whole.clear();
    Args.clear();
    const int at = strPosWordFrom(FunctionName, Text, 1);
    if (at <= 0)
        return 0;
    int open = 0;
    for (SqlCodeScan scan(Text, at - 1); scan.next();) {
        if (scan.isChar(u'('))
            ++open;
        else if (scan.isChar(u')') && open-- == 1) {
            Whole = Text.mid(at - 1, scan.end() - (at - 1));
            Args = Whole.mid(Whole.indexOf(u'(') + 1).trimmed();
            Args.chop(1);
            // The scan's end is the 0-based index behind the bracket, which equals the bracket's
            // 1-based position.
            return int(scan.end());
        }
    }
    return 0;
}
