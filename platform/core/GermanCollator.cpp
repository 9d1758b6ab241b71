/*
 * Builds the collator on the first call; later calls return the same const object.
 */
#include "platform/core/GermanCollator.h"

#include <QCollator>
#include <QLocale>

const QCollator &GermanCollator()
{
    static const QCollator collator = [] {
        QCollator c { QLocale(QStringLiteral("de_DE")) };
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}
