#include "lib/controls/FormPlacement.h"

#include "lib/data/GloParams.h"
#include "lib/foundation/qzvFileOps.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvSqlText.h"
#include "lib/macros/UserParams.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

const QString PlacementModule = QStringLiteral("Formulare");
const QString PlacementChapter = QStringLiteral("View");

bool standAlone()
{
    return gloBool(QStringLiteral("GloStandAlone"));
}

QString readPlacement(const QString &Key, const QString &Default)
{
    if (standAlone())
        return readIni(gloText(QStringLiteral("GloIniFile")), PlacementChapter, Key, Default);
    return getUserParam(PlacementModule, PlacementChapter, Key, Default);
}

void writePlacement(const QString &Key, const QString &Text)
{
    if (standAlone())
        writeIni(gloText(QStringLiteral("GloIniFile")), PlacementChapter, Key, Text, false);
    else
        setUserParam(PlacementModule, PlacementChapter, Key, Text);
}

// A placement written on a monitor that is gone would put the window where no one sees it: it moves into the
// available area of the primary screen, keeping its size as far as that area allows. The normal placement of a
// maximised form, written on a larger screen, is fitted to the desktop as a normal one is, so that the window the
// clerk gets back when restoring it is not larger than the screen or mostly beside it.
void keepOnAScreen(QWidget *Form)
{
    const QRect normal = Form->isWindow() && Form->normalGeometry().isValid() ? Form->normalGeometry()
                                                                              : QRect(Form->pos(), Form->size());
    // The window system maximises on the screen the normal placement lies on: that placement moves.
    const Qt::WindowStates state = Form->windowState();
    const Qt::WindowStates normalState = state & ~(Qt::WindowMaximized | Qt::WindowMinimized);
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().intersects(normal)) {
            if (state != normalState) {
                Form->setWindowState(normalState);
                FitFormToDesktop(Form, PlacementMargin);
                Form->setWindowState(state);
            }
            return;
        }
    }
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary)
        return;
    const QRect area = primary->availableGeometry();
    const QSize size = normal.size().boundedTo(area.size());
    const QRect placed(
        area.topLeft() + QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size);
    Form->setWindowState(normalState);
    Form->resize(size);
    Form->move(placed.topLeft());
    Form->setWindowState(state);
}

} // namespace

QString formRestorePosition(QWidget *Form, const QString &Key, const QString &Default, bool bApply, bool bCenter)
{
    const QString placement = readPlacement(Key, Default);
    if (bApply && Form) {
        ApplyFormPlacement(Form, placement, true, bCenter);
        if (Form->isWindow())
            keepOnAScreen(Form);
    }
    return placement;
}

void formSavePosition(QWidget *Form, const QString &Key)
{
    if (Form)
        writePlacement(Key, FormPlacementText(Form, readPlacement(Key, QString())));
}
