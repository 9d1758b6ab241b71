/*
 * Reads modifier keys and saves the primary screen as a bitmap, both only after checking that the
 * application object is a GUI one.
 */
#include "lib/foundation/WindowSystem.h"

#include "lib/foundation/Directories.h"
#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvFileOps.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace {

QGuiApplication *guiApplication()
{
    // The cast gives null both before an application exists and for a console QCoreApplication, so
    // callers must test it.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance());
}

bool modifierDown(Qt::KeyboardModifier modifier)
{
    // Asks for the keys' state at this moment, not at the last event handled.
    return guiApplication() && (QGuiApplication::queryKeyboardModifiers() & modifier);
}

} // namespace

bool IsCtrlDown()
{
    return modifierDown(Qt::ControlModifier);
}

bool IsShiftDown()
{
    return modifierDown(Qt::ShiftModifier);
}

QString SaveScreenshot(const QString &fileName)
{
    QScreen *screen = guiApplication() ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen)
        return QString();
    QString name = fileName;
    if (IsEmptyText(name)) {
        const QString folder = GetTempDir(false);
        // Without the private temporary folder there is no place for it: the working folder may be anyone's.
        if (folder.isEmpty())
            return QString();
        // Windows allows no colon in a file name, so the time loses its colons.
        name = folder + QStringLiteral("screen ") + NowStr().replace(u'.', u'_').remove(u':') + QStringLiteral(".bmp");
    }
    const HourglassScope hourglass;
    // Window id 0 means the whole screen.
    const QPixmap picture = screen->grabWindow(0);
    EnsureDirectory(QFileInfo(name).absolutePath(), false, true);
    picture.save(name, "BMP");
    return QFileInfo::exists(name) ? name : QString();
}
