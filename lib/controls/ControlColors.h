#pragma once

// Colours as the framework stores them (global parameters, layouts, control properties): a TColor is $00BBGGRR,
// and a negative value names a system colour, whose value comes from the application palette. One table maps the
// system colours to palette roles; a control's colour is the colour of its background role, its font colour that
// of its foreground role, and a role the control's palette leaves unset reads as the system colour of that role.

#include <QColor>
#include <QString>
#include <QtGlobal>

class QWidget;

using TColor = qint32;

// Explicit colours.
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;

// System colours: the high byte set and the system colour's index in the low byte.
inline constexpr TColor clSystemColor = TColor(0xFF000000u);
inline constexpr TColor clScrollBar = clSystemColor | 0;
inline constexpr TColor clBackground = clSystemColor | 1;
inline constexpr TColor clActiveCaption = clSystemColor | 2;
inline constexpr TColor clInactiveCaption = clSystemColor | 3;
inline constexpr TColor clMenu = clSystemColor | 4;
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowFrame = clSystemColor | 6;
inline constexpr TColor clMenuText = clSystemColor | 7;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clCaptionText = clSystemColor | 9;
inline constexpr TColor clActiveBorder = clSystemColor | 10;
inline constexpr TColor clInactiveBorder = clSystemColor | 11;
inline constexpr TColor clAppWorkSpace = clSystemColor | 12;
inline constexpr TColor clHighlight = clSystemColor | 13;
inline constexpr TColor clHighlightText = clSystemColor | 14;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnShadow = clSystemColor | 16;
inline constexpr TColor clGrayText = clSystemColor | 17;
inline constexpr TColor clBtnText = clSystemColor | 18;
inline constexpr TColor clInactiveCaptionText = clSystemColor | 19;
inline constexpr TColor clBtnHighlight = clSystemColor | 20;
inline constexpr TColor cl3DDkShadow = clSystemColor | 21;
inline constexpr TColor cl3DLight = clSystemColor | 22;
inline constexpr TColor clInfoText = clSystemColor | 23;
inline constexpr TColor clInfoBk = clSystemColor | 24;
inline constexpr TColor clHotLight = clSystemColor | 26;
inline constexpr TColor clGradientActiveCaption = clSystemColor | 27;
inline constexpr TColor clGradientInactiveCaption = clSystemColor | 28;
inline constexpr TColor clMenuHighlight = clSystemColor | 29;
inline constexpr TColor clMenuBar = clSystemColor | 30;

// Not colours: "no colour" and "the control's default".
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

bool isSystemColor(TColor color);
// A colour by its identifier ("clRed", any case) or as a number (decimal, or hexadecimal after "$"); false for any
// other text.
bool identToColor(const QString &ident, TColor &color);
// The explicit value: a system colour as the application palette has it now, any other colour (and an unknown
// system colour) unchanged.
TColor colorToRGB(TColor color);
// Invalid for clNone, clDefault and unknown system colours.
QColor colorToQColor(TColor color);
TColor qColorToColor(const QColor &color);

// The control's background and font colour; a role its palette leaves unset gives the role's system colour.
TColor controlColor(const QWidget *control);
TColor controlFontColor(const QWidget *control);
// Paints the background or the font role of the control in the colour, as an explicit palette entry; a value that
// is no colour paints nothing. Whether a control fills its background is its own affair.
void setControlColor(QWidget *control, TColor color);
void setControlFontColor(QWidget *control, TColor color);
