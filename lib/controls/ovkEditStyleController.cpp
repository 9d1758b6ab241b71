/*
 * Watches the focus events of the added editors through one event filter and swaps their colours:
 * entry saves and paints, exit compares and restores.
 */
#include "lib/controls/ovkEditStyleController.h"

#include <QEvent>
#include <QWidget>

TovkEditStyleController::TovkEditStyleController(QObject *parent)
    : QObject(parent)
{
}

void TovkEditStyleController::addEditor(QWidget *Editor)
{
    if (!Editor)
        return;
    Editor->removeEventFilter(this);
    Editor->installEventFilter(this);
    // Drops the entry of an edit freed while it had the focus; the pointer serves as a key only.
    connect(Editor, &QObject::destroyed, this, [this](QObject *gone) { m_saved.remove(static_cast<QWidget *>(gone)); });
}

bool TovkEditStyleController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        focusIn(static_cast<QWidget *>(watched));
    else if (event->type() == QEvent::FocusOut)
        focusOut(static_cast<QWidget *>(watched));
    return QObject::eventFilter(watched, event);
}

void TovkEditStyleController::focusIn(QWidget *editor)
{
    // Saved before painting, or the focus colours would be kept as the edit's own.
    m_saved.insert(editor, { controlColor(editor), controlFontColor(editor) });
    setControlColor(editor, FocusedColor);
    setControlFontColor(editor, FocusedTextColor);
}

void TovkEditStyleController::focusOut(QWidget *editor)
{
    const auto saved = m_saved.constFind(editor);
    // No entry, for example when the edit already had the focus as it was added.
    if (saved == m_saved.constEnd())
        return;
    // Colours painted while the edit had the focus stay.
    if (colorToRGB(controlColor(editor)) == colorToRGB(FocusedColor))
        setControlColor(editor, saved->color);
    // Checked apart from the background, so one may be restored while the other stays.
    if (colorToRGB(controlFontColor(editor)) == colorToRGB(FocusedTextColor))
        setControlFontColor(editor, saved->fontColor);
    m_saved.erase(saved);
}
