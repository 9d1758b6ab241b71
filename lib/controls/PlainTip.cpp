/*
 * Turns non-empty text into rich text with its markup characters escaped.
 */
#include "lib/controls/PlainTip.h"

#include <QTextDocument>

QString plainTip(const QString &text)
{
    return text.isEmpty() ? text : Qt::convertFromPlainText(text);
}
