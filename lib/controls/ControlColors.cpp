/*
 * Converts between TColor numbers, QColor values and palette entries, and reads and sets widget
 * colours through them. System colours go through a table that is searched from the front in both
 * directions, so its order decides which colour a shared role reads back as. Reading a widget
 * gives a system colour for an unset role and an explicit number for a set one, while writing
 * resolves the colour first and stores the result. identToColor uses a table of its own, so a new
 * system colour needs an entry in both.
 */
#include "lib/controls/ControlColors.h"

#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

#include <array>
#include <limits>

namespace {

// The group is needed to tell apart colours that share a role: clWindowText is the active Text
// role and clGrayText the disabled one.
struct SystemColorRole {
    TColor color;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The one mapping between system colours and palette roles. A role that several system colours share reads back
// as the first of them, so the colours of edits, dialogs, selections and hints come first.
constexpr std::array<SystemColorRole, 30> SYSTEM_COLORS { {
    { clWindow, QPalette::Active, QPalette::Base },
    { clWindowText, QPalette::Active, QPalette::Text },
    { clBtnFace, QPalette::Active, QPalette::Window },
    { clBtnText, QPalette::Active, QPalette::ButtonText },
    { clHighlight, QPalette::Active, QPalette::Highlight },
    { clHighlightText, QPalette::Active, QPalette::HighlightedText },
    { clInfoBk, QPalette::Active, QPalette::ToolTipBase },
    { clInfoText, QPalette::Active, QPalette::ToolTipText },
    { clGrayText, QPalette::Disabled, QPalette::Text },
    { clMenuText, QPalette::Active, QPalette::WindowText },
    { clScrollBar, QPalette::Active, QPalette::Button },
    { clBtnShadow, QPalette::Active, QPalette::Dark },
    { clBtnHighlight, QPalette::Active, QPalette::Light },
    { cl3DDkShadow, QPalette::Active, QPalette::Shadow },
    { cl3DLight, QPalette::Active, QPalette::Midlight },
    { clAppWorkSpace, QPalette::Active, QPalette::Mid },
    { clHotLight, QPalette::Active, QPalette::Link },
    { clBackground, QPalette::Active, QPalette::Window },
    { clActiveCaption, QPalette::Active, QPalette::Highlight },
    { clInactiveCaption, QPalette::Inactive, QPalette::Highlight },
    { clMenu, QPalette::Active, QPalette::Window },
    { clWindowFrame, QPalette::Active, QPalette::Shadow },
    { clCaptionText, QPalette::Active, QPalette::HighlightedText },
    { clActiveBorder, QPalette::Active, QPalette::Window },
    { clInactiveBorder, QPalette::Active, QPalette::Window },
    { clInactiveCaptionText, QPalette::Inactive, QPalette::HighlightedText },
    { clGradientActiveCaption, QPalette::Active, QPalette::Highlight },
    { clGradientInactiveCaption, QPalette::Inactive, QPalette::Highlight },
    { clMenuHighlight, QPalette::Active, QPalette::Highlight },
    { clMenuBar, QPalette::Active, QPalette::Window },
} };

// The result points into the static table and stays valid; null means that the system colour is
// not mapped.
const SystemColorRole *roleOfSystemColor(TColor color)
{
    for (const SystemColorRole &entry : SYSTEM_COLORS)
        if (entry.color == color)
            return &entry;
    return nullptr;
}

// A role without a system colour of its own reads as the general background.
TColor systemColorOfRole(QPalette::ColorRole role)
{
    for (const SystemColorRole &entry : SYSTEM_COLORS)
        if (entry.role == role && entry.group == QPalette::Active)
            return entry.color;
    return clBtnFace;
}

TColor colorOfRole(const QWidget *control, QPalette::ColorRole role)
{
    const QPalette palette = control->palette();
    // The palette returns some colour for an unset role too. Asking first keeps such a role tied
    // to its system colour instead of turning it into a fixed number.
    if (!palette.isBrushSet(QPalette::Active, role))
        return systemColorOfRole(role);
    return qColorToColor(palette.color(QPalette::Active, role));
}

void setColorOfRole(QWidget *control, QPalette::ColorRole role, TColor color)
{
    const QColor value = colorToQColor(color);
    if (!value.isValid())
        return;
    QPalette palette = control->palette();
    // Without a group argument setColor covers the active, inactive and disabled groups, so the
    // colour also shows while the control is disabled. The palette is a copy and takes effect only
    // through setPalette.
    palette.setColor(role, value);
    control->setPalette(palette);
}

} // namespace

bool isSystemColor(TColor color)
{
    // The whole high byte must be set: 0x80000005 is negative but fails. Passing says nothing
    // about the table, since -1 passes too and has no entry there.
    return color < 0 && (color & clSystemColor) == clSystemColor;
}

TColor colorToRGB(TColor color)
{
    const QColor value = isSystemColor(color) ? colorToQColor(color) : QColor();
    return value.isValid() ? qColorToColor(value) : color;
}

QColor colorToQColor(TColor color)
{
    if (isSystemColor(color)) {
        const SystemColorRole *entry = roleOfSystemColor(color);
        if (!entry)
            return QColor();
        // Read from the application palette at each call, so the result follows a change of theme
        // and must not be kept for long.
        return QGuiApplication::palette().color(entry->group, entry->role);
    }
    // clNone (0x1FFFFFFF) and clDefault (0x20000000) end here, as do negative values that are not
    // system colours.
    if (color < 0 || color > 0xFFFFFF)
        return QColor();
    // Red is in the lowest byte: clMaroon, 0x000080, gives red 128 with green and blue 0.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor qColorToColor(const QColor &color)
{
    // Alpha is dropped. An invalid QColor would come out as 0, the same as clBlack, so validity
    // has to be tested before the call, as colorToRGB does.
    const QColor rgb = color.toRgb();
    return TColor(rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16));
}

TColor controlColor(const QWidget *control)
{
    return colorOfRole(control, control->backgroundRole());
}

TColor controlFontColor(const QWidget *control)
{
    return colorOfRole(control, control->foregroundRole());
}

void setControlColor(QWidget *control, TColor color)
{
    // Uses the same role as controlColor, so the two agree. After setting clWindow, controlColor
    // returns the resolved number rather than clWindow, and later changes of the application
    // palette do not reach this role.
    setColorOfRole(control, control->backgroundRole(), color);
}

void setControlFontColor(QWidget *control, TColor color)
{
    setColorOfRole(control, control->foregroundRole(), color);
}

namespace {

struct ColorIdent {
    const char *name;
    TColor color;
};

// clNone and clDefault are listed too, so a name that is found need not be a colour that can be
// painted.
const ColorIdent ColorIdents[] = {
    { "clBlack", clBlack },
    { "clMaroon", clMaroon },
    { "clGreen", clGreen },
    { "clOlive", clOlive },
    { "clNavy", clNavy },
    { "clPurple", clPurple },
    { "clTeal", clTeal },
    { "clGray", clGray },
    { "clSilver", clSilver },
    { "clRed", clRed },
    { "clLime", clLime },
    { "clYellow", clYellow },
    { "clBlue", clBlue },
    { "clFuchsia", clFuchsia },
    { "clAqua", clAqua },
    { "clWhite", clWhite },
    { "clScrollBar", clScrollBar },
    { "clBackground", clBackground },
    { "clActiveCaption", clActiveCaption },
    { "clInactiveCaption", clInactiveCaption },
    { "clMenu", clMenu },
    { "clWindow", clWindow },
    { "clWindowFrame", clWindowFrame },
    { "clMenuText", clMenuText },
    { "clWindowText", clWindowText },
    { "clCaptionText", clCaptionText },
    { "clActiveBorder", clActiveBorder },
    { "clInactiveBorder", clInactiveBorder },
    { "clAppWorkSpace", clAppWorkSpace },
    { "clHighlight", clHighlight },
    { "clHighlightText", clHighlightText },
    { "clBtnFace", clBtnFace },
    { "clBtnShadow", clBtnShadow },
    { "clGrayText", clGrayText },
    { "clBtnText", clBtnText },
    { "clInactiveCaptionText", clInactiveCaptionText },
    { "clBtnHighlight", clBtnHighlight },
    { "cl3DDkShadow", cl3DDkShadow },
    { "cl3DLight", cl3DLight },
    { "clInfoText", clInfoText },
    { "clInfoBk", clInfoBk },
    { "clHotLight", clHotLight },
    { "clGradientActiveCaption", clGradientActiveCaption },
    { "clGradientInactiveCaption", clGradientInactiveCaption },
    { "clMenuHighlight", clMenuHighlight },
    { "clMenuBar", clMenuBar },
    { "clNone", clNone },
    { "clDefault", clDefault },
};

} // namespace

bool identToColor(const QString &ident, TColor &color)
{
    const QString text = ident.trimmed();
    for (const ColorIdent &entry : ColorIdents) {
        if (text.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) {
            color = entry.color;
            return true;
        }
    }
    bool ok = false;
    // "$FF" is read as hexadecimal 255, which is clRed.
    const qint64 value = text.startsWith(u'$') ? text.mid(1).toLongLong(&ok, 16) : text.toLongLong(&ok);
    // Both spellings of a system colour are accepted: "$FF000005" is 4278190085 and wraps to the
    // same value as "-16777211", which is clWindow.
    if (ok && value >= std::numeric_limits<TColor>::min() && value <= 0xFFFFFFFFLL)
        color = TColor(quint32(value));
    return ok;
}
