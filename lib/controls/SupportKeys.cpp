/*
 * Formats a field path for display, and copies a text to the clipboard before showing it.
 */
#include "lib/controls/SupportKeys.h"

#include "lib/foundation/Clipboard.h"
#include "lib/foundation/qzvMessages.h"
#include "platform/core/SystemCase.h"

QString fieldPathText(const QString &Path)
{
    const QString upper = strUpperSys(Path);
    const qsizetype point = upper.indexOf(u'.');
    if (point < 0)
        return QStringLiteral("???.") + upper;
    QString table = upper.left(point);
    // Searched in the table part only: "a_b_c.d_e" becomes "B_C.D_E".
    if (const qsizetype underscore = table.indexOf(u'_'); underscore >= 0)
        table = table.mid(underscore + 1);
    return table + upper.mid(point);
}

void copyAndShow(const QString &Text)
{
    SetClipboardText(Text);
    ShowInfo(Text);
}
