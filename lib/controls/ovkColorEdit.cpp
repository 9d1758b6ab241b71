/*
 * Keeps a colour value and the selected combo entry in step. A pick by the user reaches choose(),
 * where the last entry opens the colour dialog and the others supply the colour stored as their
 * item data. Both ways end in setColorValue, which adds an entry for a colour not yet listed and
 * then selects it. The dialog entry has to stay last and without item data, because dialogIndex()
 * and addColor() recognise it by that.
 */
#include "lib/controls/ovkColorEdit.h"

#include "lib/controls/EventGuard.h"
#include "lib/controls/ovkEditControl.h"

#include <QColorDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPixmap>
#include <QWheelEvent>

namespace {

struct NamedColor {
    TColor color;
    const char *name;
};

// Black comes first to match the initial m_color, since the constructor selects index 0.
const NamedColor StandardColors[] = {
    { clBlack, "Schwarz" },
    { clMaroon, "Kastanienbraun" },
    { clGreen, "Grün" },
    { clOlive, "Olivgrün" },
    { clNavy, "Marineblau" },
    { clPurple, "Purpur" },
    { clTeal, "Blaugrün" },
    { clGray, "Grau" },
    { clSilver, "Silber" },
    { clRed, "Rot" },
    { clLime, "Hellgrün" },
    { clYellow, "Gelb" },
    { clBlue, "Blau" },
    { clFuchsia, "Fuchsia" },
    { clAqua, "Aqua" },
    { clWhite, "Weiß" },
    { clWindow, "Fensterhintergrund" },
    { clWindowText, "Fenstertext" },
    { clBtnFace, "Schaltfläche" },
};

QIcon swatch(TColor color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colorToQColor(color));
    return QIcon(pixmap);
}

// A colour outside the list is named by its red, green and blue values.
QString rgbName(TColor color)
{
    // The bytes of a TColor run blue, green, red, so $00FF8000 is shown as "#0080FF".
    return colorToQColor(color).name(QColor::HexRgb).toUpper();
}

} // namespace

TovkColorEdit::TovkColorEdit(QWidget *parent)
    : QComboBox(parent)
    , m_editControl(new TovkEditControl(this))
{
    m_editControl->init(this);
    for (const NamedColor &entry : StandardColors)
        addColor(entry.color, QString::fromUtf8(entry.name));
    addItem(QStringLiteral("Weitere Farben ..."));
    setCurrentIndex(0);
    // Qt emits activated for picks by the user, not for setCurrentIndex, so setColorValue does not
    // lead back into choose(). It is also emitted when the current entry is picked again.
    connect(this, &QComboBox::activated, this,
        [this](int Index) { runGuarded(this, QStringLiteral("TovkColorEdit.activated"), [&] { choose(Index); }); });
}

void TovkColorEdit::Enable(bool AEnable, bool AKeepEnableState)
{
    m_editControl->enable(this, AEnable, AKeepEnableState);
}

void TovkColorEdit::addColor(TColor Color, const QString &Name)
{
    // While the constructor fills the list, the last entry has data and the new one is appended.
    // Afterwards the last entry is the dialog's, without data, and the new colour goes in before
    // it: with the 19 standard colours at 0 to 18, the first extra colour takes index 19 and the
    // dialog entry moves to 20.
    insertItem(
        count() > 0 && itemData(count() - 1).isNull() ? dialogIndex() : count(), swatch(Color), Name, QVariant(Color));
}

void TovkColorEdit::setColorValue(TColor Color)
{
    m_color = Color;
    int index = findData(QVariant(Color));
    if (index < 0) {
        addColor(Color, rgbName(Color));
        // Searched again because the insertion has just given the colour its index.
        index = findData(QVariant(Color));
    }
    setCurrentIndex(index);
}

void TovkColorEdit::choose(int Index)
{
    if (Index == dialogIndex())
        chooseColor();
    else
        setColorValue(itemData(Index).value<TColor>());
}

bool TovkColorEdit::chooseColor()
{
    const QColor chosen = QColorDialog::getColor(
        colorToQColor(m_color), this, QStringLiteral("Farbe auswählen"), QColorDialog::DontUseNativeDialog);
    // A cancelled dialog leaves the value, and the combo shows it again.
    if (!chosen.isValid()) {
        setColorValue(m_color);
        return false;
    }
    setColorValue(qColorToColor(chosen));
    return true;
}

void TovkColorEdit::showPopup()
{
    if (!m_readOnly)
        QComboBox::showPopup();
}

void TovkColorEdit::keyPressEvent(QKeyEvent *event)
{
    // Tab and Backtab still pass, so the keyboard can leave a read-only edit. Other keys are
    // ignored rather than swallowed, which lets the parent widget handle them.
    if (m_readOnly && event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TovkColorEdit::wheelEvent(QWheelEvent *event)
{
    if (m_readOnly) {
        // An ignored wheel event goes on to the parent, so a surrounding scroll area still
        // scrolls.
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

void TovkColorEdit::focusInEvent(QFocusEvent *event)
{
    m_editControl->focusEntered(this, event);
    QComboBox::focusInEvent(event);
}

void TovkColorEdit::focusOutEvent(QFocusEvent *event)
{
    m_editControl->focusLeft(this, event);
    QComboBox::focusOutEvent(event);
}
