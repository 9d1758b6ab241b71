#include "lib/controls/StandardIcons.h"

#include <QHash>

namespace {

struct StandardIconCache {
    QHash<const QStyle *, QHash<int, QIcon>> icons;
    // The receiver of the styles' destroyed(): it goes with this copy of the code. A plug-in carries a copy of its
    // own and is unloaded while the application's style lives on; without a receiver, the style's destructor would
    // call into the unloaded library. Declared after the pictures, so it is gone before them.
    QObject receiver;
};

} // namespace

QIcon cachedStandardIcon(const QStyle *style, QStyle::StandardPixmap pixmap)
{
    static StandardIconCache cache;
    auto ofStyle = cache.icons.find(style);
    if (ofStyle == cache.icons.end()) {
        ofStyle = cache.icons.insert(style, {});
        // A style made later at the same address must not find this one's pictures.
        QObject::connect(style, &QObject::destroyed, &cache.receiver, [style] { cache.icons.remove(style); });
    }
    QIcon &icon = (*ofStyle)[int(pixmap)];
    if (icon.isNull())
        icon = style->standardIcon(pixmap);
    return icon;
}
