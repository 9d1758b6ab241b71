/*
 * Stores a control's designer flag with its click and double-click callbacks and runs them
 * guarded, each from its own copy.
 */
#include "lib/controls/ovkDesignerMode.h"

#include "lib/controls/EventGuard.h"

#include <QString>
#include <QWidget>

#include <utility>

namespace {

// A copy: the designer may switch the mode off, and so clear the stored callback, while it runs.
void report(const TDesignerCallbackProc callback, QObject *sender, QWidget *control)
{
    // The guard is given the control when there is one, since the sender may be null.
    if (callback)
        runGuarded(control ? static_cast<QObject *>(control) : sender, QStringLiteral("designer callback"),
            [&] { callback(sender, control); });
}

} // namespace

void TovkDesignerFields::SetDesignerMode(
    TDesignerCallbackProc _DesignerCallbackClick, TDesignerCallbackProc _DesignerCallbackDblClick)
{
    m_designerMode = true;
    m_click = std::move(_DesignerCallbackClick);
    m_dblClick = std::move(_DesignerCallbackDblClick);
}

// Dropping the callbacks also frees what they captured; later reports then do nothing, as
// reporting tests the callback and not the flag.
void TovkDesignerFields::ResetDesignerMode()
{
    m_designerMode = false;
    m_click = nullptr;
    m_dblClick = nullptr;
}

void TovkDesignerFields::reportClick(QObject *_Sender, QWidget *_Control) const
{
    report(m_click, _Sender, _Control);
}

void TovkDesignerFields::reportDblClick(QObject *_Sender, QWidget *_Control) const
{
    report(m_dblClick, _Sender, _Control);
}
