#include "lib/filters/FilterLookupText.h"

#include "lib/source/ValueLookup.h"

#include <QStringList>

QString lookupByText(TovkCustomConnection *Connection, const QString &LookupText, const QString &KeyValue)
{
    QStringList items = LookupText.split(u';');
    for (QString &item : items)
        item = item.trimmed();
    if (items.size() < 4)
        return QString();
    // Names that are no identifiers give an empty result in lookup_value; the key value is bound there.
    return lookup_value(Connection, items.at(0), items.at(1), KeyValue, items.at(2), items.mid(3).join(u';'));
}
