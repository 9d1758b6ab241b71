/*
 * Builds the rows of the tree as nested lists: a row owns its child list and its cells, and a
 * child list points back to its row. MakeTree gives visible rows their nodes; from then on the
 * setters report changes to the host. Risk points come from a row's own cells, not from its child
 * rows. Rows can be deleted directly, since the destructor removes them from their list.
 * SaveExpanded has to run before a rebuild, because MakeTree restores the state it stored.
 */
#include "lib/featuretree/ovkMerkmalModel.h"

#include "lib/featuretree/MerkmalTreeHost.h"

TovkMerkmalItem::TovkMerkmalItem(TovkMerkmalItems *AParent)
    : m_parent(AParent)
    , m_items(new TovkMerkmalItems(AParent ? AParent->host() : nullptr, this))
{
}

TovkMerkmalItem::~TovkMerkmalItem()
{
    // A row freed on its own leaves its list, which would otherwise go on walking it.
    if (m_parent)
        m_parent->take(this);
    // m_parent is still set after take(), so host() can still be reached to free the node.
    if (m_node && host())
        host()->freeNode(this);
    delete m_items;
    while (!m_editors.isEmpty())
        delete m_editors.last();
}

MerkmalTreeHost *TovkMerkmalItem::host() const
{
    return m_parent ? m_parent->host() : nullptr;
}

void TovkMerkmalItem::setCaption(const QString &Value)
{
    m_caption = Value;
    if (m_node)
        host()->rowChanged(this);
}

void TovkMerkmalItem::setVisible(bool Value)
{
    m_visible = Value;
    // Hiding frees the node at once. Showing only sets the flag; the row gets a node again with
    // the next MakeTree.
    if (!Value && m_node && host())
        host()->freeNode(this);
}

void TovkMerkmalItem::setPicture(const QPixmap &Value)
{
    m_picture = Value;
    if (m_node)
        host()->rowChanged(this);
}

void TovkMerkmalItem::setKtrPkt(const QString &Value)
{
    m_ktrPkt = Value;
    if (m_node)
        host()->rowChanged(this);
}

void TovkMerkmalItem::setRiskPoints(double Value)
{
    m_riskPoints = Value;
    if (m_node)
        host()->rowChanged(this);
}

TovkMerkmalItem *TovkMerkmalItem::ParentItem() const
{
    return m_parent ? m_parent->Parent() : nullptr;
}

int TovkMerkmalItem::Position() const
{
    return m_parent ? m_parent->IndexOf(this) : -1;
}

int TovkMerkmalItem::AbsoluteIndex() const
{
    const TovkMerkmalItem *parent = ParentItem();
    return (parent ? parent->AbsoluteIndex() : 0) + Position();
}

QVariant TovkMerkmalItem::ParentKey() const
{
    const TovkMerkmalItem *parent = ParentItem();
    // A top-level row yields a valid variant holding nullptr, not an unset one.
    return parent ? parent->Key : QVariant::fromValue(nullptr);
}

namespace {
bool checkBitCounts(int CheckBit, int Mask)
{
    // A shared bit is enough: bit 2 counts for mask 6, bit 1 does not. The equality covers 0 with
    // mask 0, where the AND gives nothing. A negative value on either side never counts.
    return CheckBit >= 0 && Mask >= 0 && ((CheckBit & Mask) > 0 || CheckBit == Mask);
}
bool isTicked(const TovkMerkmalEditor *Editor)
{
    // The type is tested first because AsBoolean() throws for anything but a check cell.
    return Editor->EditorType() == etCheck && Editor->AsBoolean();
}
} // namespace

bool TovkMerkmalItem::counts(int Mask) const
{
    for (const TovkMerkmalEditor *editor : m_editors)
        if (isTicked(editor) && checkBitCounts(editor->Column()->CheckBit(), Mask))
            return true;
    return false;
}

bool TovkMerkmalItem::IsKtrPkt() const
{
    return counts(KtrPktBits);
}

bool TovkMerkmalItem::IsVerstoss() const
{
    return counts(VerstossBits);
}

QVariant TovkMerkmalItem::GetGewichtKeyValue() const
{
    if (KtrPktBits < 0 && VerstossBits < 0)
        return QVariant();
    for (const TovkMerkmalEditor *editor : m_editors) {
        const int bit = editor->Column()->CheckBit();
        // The first matching cell in order of creation decides. A check bit of 0 never matches
        // here, unlike in checkBitCounts().
        if (isTicked(editor) && bit >= 0 && ((bit & VerstossBits) > 0 || (bit & KtrPktBits) > 0))
            return editor->GewichtKeyValue;
    }
    return QVariant();
}

void TovkMerkmalItem::RefreshRiskPoints()
{
    double sum = 0;
    for (const TovkMerkmalEditor *editor : m_editors)
        sum += editor->AsRisiko();
    // Replaces the row's points: cells yielding 7 and 5 give 12, whatever was set before.
    setRiskPoints(sum);
}

bool TovkMerkmalItem::hasRiskEditor() const
{
    for (const TovkMerkmalEditor *editor : m_editors)
        if (editor->RiskType != rtNone)
            return true;
    return false;
}

void TovkMerkmalItem::SaveExpanded()
{
    // A row without a node keeps the state saved earlier; its children are still visited.
    if (m_node && host())
        Expanded = host()->isExpanded(this);
    m_items->SaveExpanded();
}

// --- TovkMerkmalItems ---------------------------------------------------------------------------------------------

TovkMerkmalItems::TovkMerkmalItems(MerkmalTreeHost *Host, TovkMerkmalItem *AParent)
    : m_host(Host)
    , m_parent(AParent)
{
}

TovkMerkmalItems::~TovkMerkmalItems()
{
    Clear();
}

TovkMerkmalItem *TovkMerkmalItems::created(int Index)
{
    // The host may supply its own kind of row. It must not insert the row itself, or the row would
    // be listed twice.
    TovkMerkmalItem *item = m_host ? m_host->createItem(this) : new TovkMerkmalItem(this);
    m_items.insert(Index, item);
    return item;
}

TovkMerkmalItem *TovkMerkmalItems::Add()
{
    return created(m_items.size());
}

TovkMerkmalItem *TovkMerkmalItems::Insert(int Index)
{
    return created(qBound(0, Index, int(m_items.size())));
}

void TovkMerkmalItems::SetItem(int Index, TovkMerkmalItem *AItem)
{
    TovkMerkmalItem *old = m_items.at(Index);
    // Placing a row into a list beneath itself would close a loop of parents, so the call does
    // nothing. In that case AItem stays where it was.
    if (old == AItem || liesBelow(AItem))
        return;
    // Must happen before old is deleted: AItem may be one of old's descendants and would be freed
    // with it.
    if (AItem->m_parent && AItem->m_parent != this)
        AItem->m_parent->take(AItem);
    m_items.removeOne(AItem);
    // The position is searched again because removing AItem may have shifted it. In [A, B, C],
    // SetItem(2, A) leaves [B, C], finds C at 1 and ends with [B, A].
    m_items[m_items.indexOf(old)] = AItem;
    AItem->m_parent = this;
    delete old;
}

void TovkMerkmalItems::Clear()
{
    // Each row leaves the list as it is freed.
    while (!m_items.isEmpty())
        delete m_items.last();
}

bool TovkMerkmalItems::Find(const MerkmalNode *ANode, TovkMerkmalItem *&Item) const
{
    Item = nullptr;
    // Rows without a node hold null, so a null search would match the first of them.
    if (!ANode)
        return false;
    forEachDepthFirst([&](TovkMerkmalItem *row) {
        // The walk cannot be stopped early, so this test keeps the first match.
        if (!Item && row->Node() == ANode)
            Item = row;
    });
    return Item != nullptr;
}

bool TovkMerkmalItems::FindKey(const QVariant &AKey, TovkMerkmalItem *&Item) const
{
    Item = nullptr;
    forEachDepthFirst([&](TovkMerkmalItem *row) {
        if (!Item && row->Key == AKey)
            Item = row;
    });
    return Item != nullptr;
}

void TovkMerkmalItems::MakeTree(MerkmalNodeBuilder &ATree, bool Verstoesse, MerkmalNode *AParent)
{
    Q_UNUSED(Verstoesse) // the check-point column reads KtrPkt from the row
    for (TovkMerkmalItem *item : std::as_const(m_items)) {
        // Skips the whole subtree, so visible children of a hidden row get no node either.
        if (!item->Visible())
            continue;
        item->setNode(ATree.addNode(AParent, item));
        // Sets the same points again, now that a node exists, so that the host is told of them.
        item->setRiskPoints(item->RiskPoints());
        item->Items().MakeTree(ATree, Verstoesse, item->Node());
        // Expanded only after the children have been added beneath the node.
        if (item->Expanded)
            ATree.expandNode(item->Node());
    }
}

void TovkMerkmalItems::RefreshRiskPoints()
{
    forEachDepthFirst([](TovkMerkmalItem *row) { row->RefreshRiskPoints(); });
}

void TovkMerkmalItems::SaveExpanded()
{
    for (TovkMerkmalItem *item : std::as_const(m_items))
        item->SaveExpanded();
}

void TovkMerkmalItems::SetAllVisible()
{
    // Sets the flag only; nodes for rows hidden so far come with the next MakeTree.
    forEachDepthFirst([](TovkMerkmalItem *row) { row->m_visible = true; });
}

TovkMerkmalItem *TovkMerkmalItems::take(TovkMerkmalItem *AItem)
{
    // From the end, where a list being cleared frees its rows.
    if (const qsizetype at = m_items.lastIndexOf(AItem); at >= 0)
        m_items.removeAt(at);
    // m_parent is left unchanged: the destructor still needs it, and SetItem() overwrites it. A
    // row not in the list is no error.
    return AItem;
}

void TovkMerkmalItems::adopt(int Index, TovkMerkmalItem *AItem)
{
    // Any index out of range appends, so -1 means the end here but the front in Insert(). The row
    // must already have left its former list.
    if (Index < 0 || Index > m_items.size())
        Index = m_items.size();
    m_items.insert(Index, AItem);
    AItem->m_parent = this;
}

bool TovkMerkmalItems::liesBelow(const TovkMerkmalItem *AItem) const
{
    // True if AItem is the row owning this list or one of that row's ancestors.
    for (const TovkMerkmalItem *above = m_parent; above; above = above->ParentItem())
        if (above == AItem)
            return true;
    return false;
}

void TovkMerkmalItems::forEachDepthFirst(const std::function<void(TovkMerkmalItem *)> &Visit) const
{
    for (TovkMerkmalItem *item : m_items) {
        // A row is visited before its children. Visit must not add or remove rows, as the lists
        // are being iterated.
        Visit(item);
        item->Items().forEachDepthFirst(Visit);
    }
}
