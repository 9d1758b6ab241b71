/*
 * Reads a staging key as a variant rather than as text.
 */
#include "plugins/vorlin/StagedKey.h"

#include "lib/source/ovkDatasource.h"

QString stagedKey(const TovkDatasource *Row, const QString &Field)
{
    return Row->asVariant(Field).toString();
}
