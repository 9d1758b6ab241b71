/*
 * Judges by the type of the application object; false before one exists.
 */
#include "lib/foundation/HasWindows.h"

#include <QApplication>

bool HasWindows()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}
