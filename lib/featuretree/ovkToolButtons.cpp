/*
 * Pairs each tool bar entry with a push button and lets the collection place those buttons in a
 * panel. Action, enabled state and hint reach the button at once, whereas visibility, glyph and
 * position wait for RefreshButtons. Setters and Add only raise OnChange, so its handler has to
 * start the new layout.
 */
#include "lib/featuretree/ovkToolButtons.h"

#include "lib/controls/EventGuard.h"
#include "lib/controls/ovkBitBtn.h"
#include "lib/controls/ovkImageList.h"
#include "platform/core/Exception.h"

TovkToolButton::TovkToolButton(TovkToolButtons *Collection)
    : m_collection(Collection)
{
    // Tested before the button is created, since changed() later uses the collection unchecked.
    if (!Collection)
        throw EovkException(
            QStringLiteral("TovkToolButton darf nur mit TovkToolButtons-Kollektionen verwendet werden."));
    m_button = new TovkBitBtn;
    m_button->setFixedSize(25, 25);
    // Not a tab stop, but a click takes the focus: an open cell of the tree hands over what was typed into it (a
    // date, a number) before the button's work reads the cells.
    m_button->setFocusPolicy(Qt::ClickFocus);
    // OnClick is looked up at each click, so it may be assigned or replaced after construction.
    QObject::connect(m_button, &QPushButton::clicked, [this] {
        if (OnClick)
            runGuarded(m_button, QStringLiteral("TovkToolButton.Click"), OnClick);
    });
}

TovkToolButton::~TovkToolButton()
{
    // The entry owns the button even while a panel is its parent, so entries must go before that
    // panel.
    delete m_button;
}

void TovkToolButton::changed()
{
    m_collection->changed();
}

QAction *TovkToolButton::Action() const
{
    return m_button ? m_button->Action() : nullptr;
}

void TovkToolButton::setAction(QAction *Value)
{
    m_button->setAction(Value);
    changed();
}

void TovkToolButton::setEnabled(bool Value)
{
    m_enabled = Value;
    m_button->setEnabled(Value);
    changed();
}

void TovkToolButton::setHint(const QString &Value)
{
    m_hint = Value;
    m_button->setToolTip(Value);
    changed();
}

void TovkToolButton::setImageIndex(int Value)
{
    m_imageIndex = Value;
    changed();
}

void TovkToolButton::setVisible(bool Value)
{
    // Only noted here: a button still without a parent would open as its own window.
    m_visible = Value;
    changed();
}

// --- TovkToolButtons ----------------------------------------------------------------------------------------------

TovkToolButtons::~TovkToolButtons()
{
    qDeleteAll(m_buttons);
}

TovkToolButton *TovkToolButtons::Add()
{
    auto *button = new TovkToolButton(this);
    // Appended before changed(), so that an OnChange handler already finds the new entry.
    m_buttons.append(button);
    changed();
    return button;
}

void TovkToolButtons::changed()
{
    if (OnChange)
        OnChange();
}

void TovkToolButtons::RefreshButtons(QWidget *APanel, TovkImageList *AImages)
{
    QPoint place(Left, Top);
    for (TovkToolButton *tool : std::as_const(m_buttons)) {
        TovkBitBtn *button = tool->Button();
        button->setParent(APanel);
        // Must follow setParent, which hides a widget when its parent changes.
        button->setVisible(tool->Visible());
        // Hidden buttons leave no gap: with Top 1, three vertical buttons sit at 1, 26 and 51;
        // without the second, the third moves to 26.
        if (!tool->Visible())
            continue;
        button->move(place);
        const bool hasGlyph = AImages && tool->ImageIndex() >= 0 && tool->ImageIndex() < AImages->Count();
        // Without a list or a valid index (-1 by default), an empty icon clears any earlier glyph.
        button->setIcon(hasGlyph ? QIcon(AImages->image(tool->ImageIndex())) : QIcon());
        if (Orientation == tbVertical)
            place.ry() += button->height();
        else
            place.rx() += button->width();
    }
}
