/*
 * Enables, shows and colours a widget by finding out at run time what kind of control it is. The
 * setters ask for a specialised handler first, such as an edit interface, an edit companion or the
 * tab control holding a page, and return once one has taken the call. Plain Qt properties come
 * last.
 */
#include "lib/controls/ControlState.h"

#include "lib/controls/CompanionAccess.h"
#include "lib/controls/ComponentFinding.h"
#include "lib/controls/IovkEditControl.h"
#include "lib/controls/TabSheets.h"
#include "lib/controls/ovkEditControl.h"
#include "lib/foundation/qzvMessages.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>

void ctrlEnable(QWidget *Control, bool bEnable, bool bForce)
{
    if (!Control || (ctrlGetMaster(Control) && !bForce))
        return;
    if (auto *edit = dynamic_cast<IovkEditControl *>(Control))
        return edit->enable(bEnable, false);
    if (TovkEditControl *companion = ctrlEditCompanion(Control))
        return companion->enable(Control, bEnable, false);
    // Other widgets, a plain label for instance, keep their enabled state: there is no general
    // fallback here.
    if (qobject_cast<QAbstractButton *>(Control) || qobject_cast<QGroupBox *>(Control))
        Control->setEnabled(bEnable);
}

void ctrlEnableAll(QWidget *Container, bool bEnable)
{
    // Without force, controls that have a master are passed over.
    for (QWidget *control : tabOrderList(Container))
        ctrlEnable(control, bEnable, false);
}

void ctrlSetVisible(QWidget *Control, bool bVisible)
{
    if (!Control)
        return;
    if (TovkEditControl *companion = ctrlEditCompanion(Control))
        return companion->setVisible(bVisible);
    // A page is shown or hidden through its tab, because QTabWidget itself shows and hides the
    // page widgets as the current tab changes.
    if (QTabWidget *pageControl = pageControlOf(Control))
        return pageControl->setTabVisible(pageControl->indexOf(Control), bVisible);
    Control->setVisible(bVisible);
}

TColor ctrlGetColor(QWidget *Control)
{
    if (ctrlIsOvkEdit(Control)) {
        auto *companion = qobject_cast<TovkEditControl *>(ctrlEditControlObj(Control, QStringLiteral("EDIT_CONTROL")));
        if (companion)
            return companion->StdColor();
        // The warning does not end the call: the colour is then read from the widget itself.
        IntWarning(QStringLiteral("ctrlGetColor : EditCtrlObject failed"));
    }
    return controlColor(Control);
}

void ctrlSetColor(QWidget *Control, TColor Color, TColor FontColor)
{
    if (!Control)
        return;
    if (TovkEditControl *companion = ctrlEditCompanion(Control)) {
        if (auto *box = qobject_cast<QCheckBox *>(Control); box && Color < 0)
            box->setAutoFillBackground(false);
        companion->setStdColor(Color);
        // A negative font colour leaves the present one.
        if (FontColor >= 0)
            setControlFontColor(Control, FontColor);
        return;
    }
    setControlColor(Control, Color);
    if (!qobject_cast<QRadioButton *>(Control) && FontColor > 0)
        setControlFontColor(Control, FontColor);
}

bool ctrlCopyGridCells(QObject *Component)
{
    // The interface is no QObject, so qobject_cast cannot find it; a null component gives null
    // here and thus false.
    auto *grid = dynamic_cast<IovkCopyCells *>(Component);
    if (!grid)
        return false;
    grid->copySelectedCells();
    return true;
}
