#pragma once

// The style's standard pictures, made once per style: the style reads each from its image files on every call,
// and every form asks for the same ones while it builds its tool bars.

#include <QIcon>
#include <QStyle>

QIcon cachedStandardIcon(const QStyle *style, QStyle::StandardPixmap pixmap);
