#include "lib/controls/ovkMenuItemList.h"

#include "lib/controls/MenuItemFactories.h"
#include "lib/foundation/qzvMessages.h"

namespace {

const qsizetype GrowBy = 10;

} // namespace

TovkMenuItemList::TovkMenuItemList()
{
    Reset();
}

void TovkMenuItemList::Reset()
{
    MenuItemIndex = -1;
    Adding = false;
    MenuOwner = nullptr;
}

void TovkMenuItemList::clear()
{
    MenuItems.clear();
    Reset();
}

void TovkMenuItemList::StartAddItems(QObject *_Owner, int _InitValue)
{
    MenuItems.resize(std::max(_InitValue, 0));
    MenuOwner = _Owner;
    Adding = true;
}

void TovkMenuItemList::EndAddItems()
{
    if (MenuItems.size() > MenuItemCount())
        MenuItems.resize(MenuItemCount());
    Adding = false;
}

void TovkMenuItemList::AddMenuItem(QAction *_MenuItem)
{
    requireAddingMode();
    ++MenuItemIndex;
    // A restart with less room than the index already reached must grow as well, not only an index that has just
    // reached the end.
    while (MenuItemIndex >= MenuItems.size())
        MenuItems.resize(MenuItems.size() + GrowBy);
    MenuItems[MenuItemIndex] = _MenuItem;
}

void TovkMenuItemList::requireAddingMode() const
{
    if (!Adding)
        RaiseError(QStringLiteral("TovkMenuItemList.AddMenuItem : nicht im Add-Modus"));
}

void TovkMenuItemList::AddMenuItem(const QString &_sName, QAction *_act)
{
    // Checked before the item is made, so that no item without a list is left behind.
    requireAddingMode();
    AddMenuItem(getMenuItem(_sName, _act));
}

void TovkMenuItemList::AddSeparator()
{
    requireAddingMode();
    AddMenuItem(getMenuSep());
}

QAction *TovkMenuItemList::getMenuSep() const
{
    return NewSeparatorMenuItem(MenuOwner);
}

QAction *TovkMenuItemList::getMenuItem(const QString &_sName, QAction *_act) const
{
    return NewActionMenuItem(MenuOwner, _sName, _act);
}
