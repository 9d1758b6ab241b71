/*
 * Turns a grid mode into its name; a number outside the enumerators passes the switch and gives
 * "unknown".
 */
#include "lib/grid/ovkGridOptions.h"

QString GridModusToStr(TovkGridModus Value)
{
    switch (Value) {
    case ovkUnspecified:
        return QStringLiteral("ovkUnspecified");
    case ovkEditGrid:
        return QStringLiteral("ovkEditGrid");
    case ovkShowGrid:
        return QStringLiteral("ovkShowGrid");
    case ovkDxDefault:
        return QStringLiteral("ovkDxDefault");
    }
    return QStringLiteral("unknown");
}
