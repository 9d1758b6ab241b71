#include "lib/controls/StandardIcons.h"

#include <QHash>

QIcon cachedStandardIcon(const QStyle *style, QStyle::StandardPixmap pixmap)
{
    static QHash<const QStyle *, QHash<int, QIcon>> icons;
    auto ofStyle = icons.find(style);
    if (ofStyle == icons.end()) {
        ofStyle = icons.insert(style, {});
        // A style made later at the same address must not find this one's pictures.
        QObject::connect(style, &QObject::destroyed, [style] { icons.remove(style); });
    }
    QIcon &icon = (*ofStyle)[int(pixmap)];
    if (icon.isNull())
        icon = style->standardIcon(pixmap);
    return icon;
}
