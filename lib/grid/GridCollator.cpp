/*
 * Provides one shared collator, built on the first call and kept until the program ends.
 */
#include "lib/grid/GridCollator.h"

#include <QCollator>
#include <QLocale>

const QCollator &GermanGridCollator()
{
    static const QCollator collator = [] {
        QCollator c { QLocale(QStringLiteral("de_DE")) };
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}
