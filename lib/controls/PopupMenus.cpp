/*
 * Builds, searches, switches and deletes menu entries held as QActions, with a tag and an image
 * index kept as dynamic properties. addMenu and menuFromLines both create entries through one
 * helper, attach the click handler to entries other than separators and then hand them to the
 * popup. The entries belong to the QObject passed as owner and the popup merely lists them, so
 * their lifetime follows that owner. Exceptions raised while building are reported and turned into
 * a return value.
 */
#include "lib/controls/PopupMenus.h"

#include "lib/controls/EventGuard.h"
#include "lib/controls/MenuItemFactories.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "platform/core/Exception.h"
#include "platform/core/GermanCollator.h"
#include "platform/core/LineBreak.h"

#include <QAbstractButton>
#include <QAction>
#include <QCollator>
#include <QMenu>
#include <QStringList>

#include <algorithm>

namespace {

const char *const TagProperty = "Tag";
const char *const ImageIndexProperty = "ImageIndex";
const QString Separator = QStringLiteral("-");
const QChar FieldMark = QChar(2);

// Drops every "&", doubled ones too, so "&Save" and "Save" compare equal.
QString withoutAmpersands(QString caption)
{
    return caption.remove(u'&');
}

// Compares the text exactly, case and "&" included, so "&Open" and "Open" count as different
// captions.
bool hasCaption(const QMenu *popup, const QString &caption)
{
    const QList<QAction *> items = popup->actions();
    return std::any_of(
        items.cbegin(), items.cend(), [&caption](const QAction *item) { return item->text() == caption; });
}

QAction *newMenuItem(QObject *owner, const QString &caption, int tag)
{
    auto *item = new QAction(caption, owner);
    item->setSeparator(caption == Separator);
    item->setProperty(TagProperty, tag);
    return item;
}

// With three items, index 1 puts the new one before the second, while -1 or 3 appends it.
void placeItem(QMenu *popup, QAction *item, int index)
{
    const QList<QAction *> items = popup->actions();
    if (index < 0 || index >= items.size())
        popup->addAction(item);
    else
        popup->insertAction(items.at(index), item);
}

// Must be called from inside a catch block: the bare throw raises the current exception again so
// that it can be sorted by type, and with none active it would end the program.
void reportMenuError(const QString &source)
{
    try {
        throw;
    } catch (const Exception &E) {
        ShowException(E, nullptr, source);
    } catch (const std::exception &e) {
        ShowException(Exception(QString::fromLocal8Bit(e.what())), nullptr, source);
    } catch (...) {
        // Nothing may leave the menu routines, whatever was thrown.
        reportEventException(std::current_exception(), nullptr, source);
    }
}

struct MenuEntry {
    QString caption;
    QString key;
    QString image;
};

// "key;image;caption", the caption running to the end of the line.
MenuEntry entryOfLine(const QString &line)
{
    // "open;3;Load;Save" gives key "open", image "3" and caption "Load;Save"; fields that a short
    // line lacks come out empty.
    const QStringList items = line.split(u';');
    return { items.mid(2).join(u';'), items.value(0).trimmed(), items.value(1).trimmed() };
}

} // namespace

int menuItemTag(const QAction *Item)
{
    return Item ? Item->property(TagProperty).toInt() : 0;
}

int menuItemImageIndex(const QAction *Item)
{
    // A missing property yields an invalid QVariant, so -1 for no image stays distinct from a
    // stored index 0.
    const QVariant index = Item ? Item->property(ImageIndexProperty) : QVariant();
    return index.isValid() ? index.toInt() : -1;
}

bool addMenu(QObject *AOwner, QMenu *Popup, const QString &Caption, int Index, int Tag, int ImageIndex,
    const TNotifyEvent &OnClick)
{
    try {
        // Separators may repeat; any other caption only once.
        if (!Popup || (Caption != Separator && hasCaption(Popup, Caption)))
            return false;
        QAction *item = newMenuItem(AOwner, Caption, Tag);
        // A separator gets its tag but no image index or click handler.
        if (Caption != Separator) {
            item->setProperty(ImageIndexProperty, ImageIndex);
            connectMenuClick(item, OnClick);
        }
        placeItem(Popup, item, Index);
        return true;
    } catch (...) {
        reportMenuError(QStringLiteral("addMenu()"));
        return false;
    }
}

int menuFromLines(
    QObject *AOwner, QStringList &Strings, const QString &Text, bool bSort, const TNotifyEvent &OnClick, QMenu *Popup)
{
    if (!Popup)
        return -1;
    try {
        Strings.clear();
        QList<MenuEntry> entries;
        for (const QString &line : Text.split(CRLF))
            entries.append(entryOfLine(line.trimmed()));
        if (bSort) {
            const QCollator &collator = GermanCollator();
            // Stable, so entries with equal captions keep their order in the text.
            std::stable_sort(entries.begin(), entries.end(), [&collator](const MenuEntry &a, const MenuEntry &b) {
                return collator.compare(a.caption, b.caption) < 0;
            });
        }
        for (const MenuEntry &entry : std::as_const(entries)) {
            if (IsEmptyText(entry.key))
                continue;
            // Separators take a place in Strings as well, so later tags count them: keys "a", "-",
            // "b" give tags 0, -1 and 2, and the result is 3.
            Strings.append(entry.key);
            if (entry.key == Separator) {
                Popup->addAction(newMenuItem(AOwner, Separator, -1));
                continue;
            }
            QAction *item
                = newMenuItem(AOwner, IsEmptyText(entry.caption) ? entry.key : entry.caption, int(Strings.size()) - 1);
            bool isNumber = false;
            const int image = entry.image.toInt(&isNumber);
            // Empty or non-numeric image text sets no property, and menuItemImageIndex then
            // answers -1.
            if (isNumber)
                item->setProperty(ImageIndexProperty, image);
            connectMenuClick(item, OnClick);
            Popup->addAction(item);
        }
        return int(Strings.size());
    } catch (...) {
        reportMenuError(QStringLiteral("initMenu()"));
        return -1;
    }
}

bool freeMenu(QAction *Item)
{
    try {
        if (!Item)
            return true;
        QMenu *sub = Item->menu();
        if (!sub) {
            delete Item;
            return true;
        }
        // actions() returns a copy of the list, so deleting a child, which takes it out of the
        // menu, does not disturb the loop.
        for (QAction *child : sub->actions())
            freeMenu(child);
        // A menu's own action goes with the menu.
        if (Item != sub->menuAction())
            delete Item;
        delete sub;
        return true;
    } catch (...) {
        return false;
    }
}

QAction *findMenu(QAction *Item, const QString &Caption)
{
    if (!Item)
        return nullptr;
    const QString wanted = withoutAmpersands(Caption);
    if (SameTextTrim(withoutAmpersands(Item->text()), wanted))
        return Item;
    if (QMenu *sub = Item->menu()) {
        for (QAction *child : sub->actions()) {
            if (QAction *found = findMenu(child, Caption))
                return found;
        }
    }
    return nullptr;
}

void popupMenuAtButton(QMenu *Popup, QAbstractButton *Button)
{
    if (Popup && Button)
        Popup->popup(Button->mapToGlobal(QPoint(0, Button->height())));
}

bool enableMenu(QMenu *Popup, const QString &Caption, bool bEnabled)
{
    if (!Popup)
        return false;
    const QString wanted = withoutAmpersands(Caption);
    // Only the top level is searched, unlike in findMenu, and the text must match exactly apart
    // from "&".
    for (QAction *item : Popup->actions()) {
        if (withoutAmpersands(item->text()) == wanted) {
            item->setEnabled(bEnabled);
            return true;
        }
    }
    return false;
}
