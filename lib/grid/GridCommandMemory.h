#pragma once

// What the grid's commands remember from one call to the next: the last search, a cut or copied record for the
// paste, the record being dragged.

#include "lib/foundation/qzvSqlText.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

struct GridSearchState {
    // The column searched last, -1 before the first search.
    int SearchCol = -1;
    int SearchRow = -1;
    // As the user entered it, and lower-cased without its wildcards.
    QString sSearchStrUser;
    QString sSearchStr;
    TovkCompareMode SearchCompMode = bcm_exact;
};

struct GridClipState {
    // The remembered record's row in the view, -1 for none.
    int CutCopyNode = -1;
    QVariant CutCopyKey;
    QVariant CutCopyLfdNr;
    bool IsCutModus = false;
    QStringList ClipCutFields;
    QVariantList ClipCutValues;
};

struct GridDragState {
    // Null when no record was focused or the view was grouped.
    QVariant DragSrcNodeID;
    QVariant DragDestNodeID;
    int DragSrcNodeIndex = -1;
    int DragDestNodeIndex = -1;
    // Where the left button went down, and whether the mouse has moved far enough since to drag.
    QPoint pressPos;
    bool dragging = false;
};
