#include "lib/controls/FormPlacement.h"

#include "lib/data/GloParams.h"
#include "lib/foundation/qzvFileOps.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvSqlText.h"
#include "lib/macros/UserParams.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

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

// A placement written on a monitor that is gone, or since moved, would put the window where no one sees it or can
// take hold of it: it moves into the available area of the primary screen, keeping its size as far as that area
// allows. The normal placement of a maximised form, written on a larger screen or of no size, is fitted to the
// desktop as a normal one is, so that the window the clerk gets back when restoring it is neither larger than the
// screen, nor mostly beside it, nor too small to see.
void keepOnAScreen(QWidget *Form)
{
    const QRect normal = Form->isWindow() && Form->normalGeometry().isValid() ? Form->normalGeometry()
                                                                              : QRect(Form->pos(), Form->size());
    const Qt::WindowStates state = Form->windowState();
    const Qt::WindowStates normalState = state & ~(Qt::WindowMaximized | Qt::WindowMinimized);
    // The window is taken hold of at its top edge: beside every screen (above a lower one) it is out of reach also
    // when its lower part shows.
    const QRect topEdge(normal.topLeft(), QSize(normal.width(), 1));
    const QList<QScreen *> screens = QGuiApplication::screens();
    const bool onAScreen = std::any_of(screens.cbegin(), screens.cend(),
        [&topEdge](const QScreen *screen) { return screen->availableGeometry().intersects(topEdge); });
    const QScreen *primary = QGuiApplication::primaryScreen();
    if ((onAScreen && state == normalState) || !primary)
        return;
    // The window system maximises on the screen the normal placement lies on: that placement moves.
    Form->setWindowState(normalState);
    if (!onAScreen) {
        const QRect area = primary->availableGeometry();
        const QSize size = normal.size().boundedTo(area.size());
        Form->resize(size);
        Form->move(area.topLeft() + QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2));
    }
    FitFormToDesktop(Form, PlacementMargin);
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
