/*
 * Extends the report preview with a print shortcut and shows a failed print to the user on the
 * spot.
 */
#include "plugins/vorlin/ovkHotKeyPrint.h"

#include "lib/controls/EventGuard.h"
#include "lib/foundation/qzvMessages.h"
#include "platform/core/Exception.h"

#include <QKeyEvent>

TovkHotKeyPrint::TovkHotKeyPrint(QWidget *Parent)
    : ReportPreview(Parent)
{
}

void TovkHotKeyPrint::keyPressEvent(QKeyEvent *Event)
{
    ReportPreview::keyPressEvent(Event);
    // Only these four modifiers count, so a keypad bit does not matter, while an extra Alt or Meta
    // makes the comparison below fail: Ctrl+Shift+Alt+P prints nothing.
    const Qt::KeyboardModifiers held
        = Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (Event->key() != Qt::Key_P || held != (Qt::ShiftModifier | Qt::ControlModifier))
        return;
    // A failed print is told here: nothing may leave the key handler.
    try {
        print();
    } catch (const Exception &E) {
        ShowException(E, this);
    } catch (const std::exception &E) {
        ShowError(QString::fromLocal8Bit(E.what()));
    } catch (...) {
        reportEventException(std::current_exception(), this, QStringLiteral("TovkHotKeyPrint.keyPressEvent"));
    }
}
