#include "lib/foundation/WindowSystem.h"

#include "lib/foundation/Directories.h"
#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvFileOps.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace {

QGuiApplication *guiApplication()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance());
}

bool modifierDown(Qt::KeyboardModifier modifier)
{
    return guiApplication() && (QGuiApplication::queryKeyboardModifiers() & modifier);
}

} // namespace

bool HasWindows()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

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
    const HourglassScope hourglass;
    const QPixmap picture = screen->grabWindow(0);
    QString name = fileName;
    if (IsEmptyText(name))
        name = GetTempDir(false) + QStringLiteral("screen ") + NowStr().replace(u'.', u'_').remove(u':')
            + QStringLiteral(".bmp");
    EnsureDirectory(QFileInfo(name).absolutePath(), false, true);
    picture.save(name, "BMP");
    return QFileInfo::exists(name) ? name : QString();
}
