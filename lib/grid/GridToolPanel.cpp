#include "lib/grid/GridToolPanel.h"

#include "lib/controls/PopupMenus.h"
#include "lib/controls/ovkBitBtn.h"
#include "lib/controls/ovkImageList.h"
#include "lib/controls/ovkPanel.h"
#include "lib/foundation/qzvMessages.h"

#include <QAction>
#include <QPainter>

namespace {

// The space the panel takes; the panel is one pixel narrower.
constexpr int ToolPanelSpace = 28;
// The context-menu button of a grid with its own popup menu gets a low glyph.
constexpr int ContextMenuImageIndex = 99;
constexpr int ContextMenuGlyphHeight = 10;

TAlign panelAlignFor(TAlign controlAlign)
{
    switch (controlAlign) {
    case alTop:
    case alBottom:
        IntWarning(
            QStringLiteral("TovkDBGrid.InitToolBar : fuer dieses Alignment bitte das Grid auf ein Panel setzen"));
        return controlAlign;
    case alLeft:
    case alClient:
        return alLeft;
    default:
        return alNone;
    }
}

void makeRoomForPanel(QWidget *Control)
{
    setControlAlign(Control, alNone);
    const QRect area = Control->geometry();
    Control->setGeometry(area.adjusted(ToolPanelSpace, 0, 0, 0));
}

// The button follows its action as the class library's action link does: a click runs it, it takes its state.
void linkButtonToAction(TovkBitBtn *Button, QAction *Action)
{
    Button->setAction(Action);
    if (!Action)
        return;
    const auto takeState = [Button, Action] {
        Button->setEnabled(Action->isEnabled());
        Button->setToolTip(Action->toolTip());
    };
    takeState();
    QObject::connect(Action, &QAction::changed, Button, takeState);
    QObject::connect(Button, &QAbstractButton::clicked, Action, [Action] { Action->trigger(); });
}

// Moves the button just behind the last widget that takes focus before the control, so that Tab reaches the
// buttons right before the control. Qt orders only widgets that take focus.
void placeBeforeInTabOrder(QWidget *Button, QWidget *Control)
{
    for (QWidget *before = Control->previousInFocusChain(); before != Control;
         before = before->previousInFocusChain()) {
        if (before != Button && before->focusPolicy() != Qt::NoFocus) {
            QWidget::setTabOrder(before, Button);
            return;
        }
    }
}

QPixmap glyphFor(const TovkImageList &Images, const QAction *Action)
{
    const int imageIndex = menuItemImageIndex(Action);
    const int height = imageIndex == ContextMenuImageIndex ? ContextMenuGlyphHeight : Images.Height();
    QPixmap glyph(Images.Width(), height);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.drawPixmap(0, 0, Images.image(imageIndex));
    return glyph;
}

} // namespace

void CreateGridToolPanel(QWidget *Control, TovkPanel *&Panel, TAlign Align)
{
    makeRoomForPanel(Control);
    Panel = new TovkPanel(Control->parentWidget());
    Panel->setObjectName(QStringLiteral("GridToolPanel_") + Control->objectName());
    Panel->MasterControl = Control;
    Panel->setGeometry(Control->x() - ToolPanelSpace, Control->y(), ToolPanelSpace - 1, Control->height());
    Panel->setAlign(panelAlignFor(Align));
    if (Panel->parentWidget())
        Panel->show();
    // The panel takes no focus itself; its buttons take the control's place in the tab order as they come.
}

TovkBitBtn *CreateGridToolButton(
    TovkPanel *Panel, const QString &Suffix, const QString &ControlName, QAction *Action, int Height)
{
    auto *button = new TovkBitBtn(Panel);
    button->setObjectName(QStringLiteral("ToolButton_") + ControlName + Suffix);
    linkButtonToAction(button, Action);
    button->MasterControl = Panel;
    button->setText(QString());
    if (Height > 0)
        button->resize(button->width(), Height);
    button->setAlign(alTop);
    button->show();
    if (Panel->MasterControl)
        placeBeforeInTabOrder(button, Panel->MasterControl);
    return button;
}

void AdjustToolButtonGlyphs(bool &Done, const TovkImageList *Images, QWidget *Panel)
{
    if (Done || !Images)
        return;
    Done = true;
    for (TovkBitBtn *button : Panel->findChildren<TovkBitBtn *>(QString(), Qt::FindDirectChildrenOnly)) {
        const QPixmap glyph = glyphFor(*Images, button->Action());
        button->setIcon(QIcon(glyph));
        button->setIconSize(glyph.size());
    }
}
