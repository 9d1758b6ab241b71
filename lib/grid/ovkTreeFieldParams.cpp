/*
 * Makes the settings a child of their tree list and remembers it.
 */
#include "lib/grid/ovkTreeFieldParams.h"

#include <QWidget>

TovkTreeFieldParams::TovkTreeFieldParams(QWidget *TreeList)
    : QObject(TreeList)
    , m_treeList(TreeList)
{
}
