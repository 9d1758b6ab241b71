/*
 * Makes in-place editors by the name of their kind and remembers which buttons each kind shows.
 * Some kinds come from the shared items set up in the constructor, the others are built directly.
 * The buttons are read from a throwaway editor made by create and then cached, so a later change
 * to an item's properties does not reach them.
 */
#include "lib/featuretree/MerkmalEditRepository.h"

#include "lib/controls/ovkCheckEdit.h"
#include "lib/controls/ovkEditRepositoryDateItem.h"
#include "lib/controls/ovkEditRepositorySpinItem.h"
#include "lib/controls/ovkMaskEdit.h"
#include "lib/controls/ovkTimeEdit.h"
#include "lib/editors/ovkEditRepositoryMemoItem.h"
#include "lib/featuretree/ovkMerkmalMatchEdit.h"

#include <QStyleOptionViewItem>

#include <memory>

MerkmalEditRepository::MerkmalEditRepository(QObject *parent)
    : QObject(parent)
    , Date(new TovkEditRepositoryDateItem(this))
    , Memo(new TovkEditRepositoryMemoItem(this))
    , Spin(new TovkEditRepositorySpinItem(this))
    , Match(new TovkEditRepositoryMerkmalMatchItem(this))
    , PopupMatch(new TovkEditRepositoryMerkmalMatchItem(this))
{
    Spin->Properties().AllowNull = true;
    // The two match items share a class; this property is what sets them apart here.
    PopupMatch->Properties().PopupButton = true;
}

QWidget *MerkmalEditRepository::create(const QString &Kind, QWidget *Parent) const
{
    const QStyleOptionViewItem option;
    const QModelIndex none;
    if (Kind == QLatin1String("Mask"))
        return new TovkMaskEdit(Parent);
    if (Kind == QLatin1String("Check"))
        return new TovkCheckEdit(Parent);
    if (Kind == QLatin1String("Spin"))
        return Spin->createEditor(Parent, option, none);
    if (Kind == QLatin1String("Date"))
        return Date->createEditor(Parent, option, none);
    if (Kind == QLatin1String("Time"))
        return new TovkTimeEdit(Parent);
    if (Kind == QLatin1String("Memo") || Kind == QLatin1String("Label"))
        return Memo->createEditor(Parent, option, none);
    if (Kind == QLatin1String("Match"))
        return Match->createEditor(Parent, option, none);
    if (Kind == QLatin1String("PopupMatch"))
        return PopupMatch->createEditor(Parent, option, none);
    return nullptr;
}

// The reference points into the hash, and a later call with a new kind can move its entries, so
// use it at once.
const MerkmalEditButtons &MerkmalEditRepository::buttonsOf(const QString &Kind) const
{
    auto known = m_buttons.constFind(Kind);
    if (known == m_buttons.constEnd()) {
        // Without a parent the sample belongs to this pointer alone. An unknown kind gives
        // nullptr, which is cached as no buttons.
        const std::unique_ptr<QWidget> editor(create(Kind, nullptr));
        known = m_buttons.insert(Kind, MerkmalEditButtons(editor.get()));
    }
    return *known;
}
