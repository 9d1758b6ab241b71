/*
 * Cuts the stored text at its first hints heading and appends the new block: "A", heading, "old"
 * becomes "A", heading, "new".
 */
#include "plugins/vorlin/NoticeHints.h"

#include "lib/foundation/qzvTextPos.h"
#include "platform/core/LineBreak.h"

QString withHints(const QString &Stored, const QString &Text)
{
    if (IsEmptyText(Text))
        return Stored;
    const QString head = QStringLiteral("Hinweise: \t") + CRLF;
    if (IsEmptyText(Stored))
        return head + Text;
    const qsizetype at = Stored.indexOf(head);
    if (at < 0)
        return Stored + CRLF + head + Text;
    return Stored.left(at) + head + Text;
}
