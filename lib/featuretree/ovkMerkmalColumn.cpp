/*
 * Keeps the feature columns of the tree and builds from them the layout the tree is drawn with.
 * The setters, as well as adding and deleting columns, end in the collection's changed(), which
 * calls OnChange unless the collection is being destroyed. RefreshColumns gives each visible
 * column its number in the tree, and Find and IndexOf search by that number, not by the position
 * in the list.
 */
#include "lib/featuretree/ovkMerkmalModel.h"

#include "platform/core/Exception.h"

TovkMerkmalColumn::TovkMerkmalColumn(TovkMerkmalColumns *Collection)
    : m_collection(Collection)
{
    if (!Collection)
        throw EovkException(
            QStringLiteral("TovkMerkmalColumn darf nur mit TovkMerkmalColumns-Kollektionen verwendet werden."));
}

TovkMerkmalColumn::~TovkMerkmalColumn()
{
    // Each editor takes itself out of m_editors in its destructor, which is what ends this loop.
    while (!m_editors.isEmpty())
        delete m_editors.last();
}

void TovkMerkmalColumn::changed()
{
    m_collection->changed();
}

void TovkMerkmalColumn::setBandName(const QString &Value)
{
    m_bandName = Value;
    changed();
}

void TovkMerkmalColumn::setCaption(const QString &Value)
{
    m_caption = Value;
    changed();
}

void TovkMerkmalColumn::setCheckBit(int Value)
{
    // Clamped to -1..32, so 40 is stored as 32. A negative bit never counts when a row evaluates
    // its ticks.
    m_checkBit = qBound(-1, Value, 32);
    changed();
}

void TovkMerkmalColumn::setVisible(bool Value)
{
    m_visible = Value;
    changed();
}

void TovkMerkmalColumn::setWidth(int Value)
{
    m_width = Value;
    changed();
}

int TovkMerkmalColumn::Index() const
{
    return m_collection->indexOfColumn(this);
}

// --- TovkMerkmalColumns -------------------------------------------------------------------------------------------

TovkMerkmalColumns::~TovkMerkmalColumns()
{
    // Set before Clear(), whose changed() would otherwise call OnChange in the middle of
    // destruction.
    m_destroying = true;
    Clear();
}

TovkMerkmalColumn *TovkMerkmalColumns::Add()
{
    auto *column = new TovkMerkmalColumn(this);
    m_columns.append(column);
    changed();
    return column;
}

void TovkMerkmalColumns::Delete(int Index)
{
    // Taken out first because the column's destructor frees its cells but does not leave this
    // list. Index must be in range.
    delete m_columns.takeAt(Index);
    changed();
}

void TovkMerkmalColumns::Clear()
{
    while (!m_columns.isEmpty())
        delete m_columns.takeLast();
    changed();
}

void TovkMerkmalColumns::changed()
{
    if (OnChange && !m_destroying)
        OnChange();
}

bool TovkMerkmalColumns::Find(int AColumn, TovkMerkmalColumn *&Col) const
{
    const int index = IndexOf(AColumn);
    Col = index >= 0 ? m_columns.at(index) : nullptr;
    return Col != nullptr;
}

int TovkMerkmalColumns::IndexOf(int AColumn) const
{
    // Hidden columns carry -1, so a search for -1 would otherwise return the first hidden one.
    if (AColumn < 0)
        return -1;
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i)->Column() == AColumn)
            return i;
    return -1;
}

bool TovkMerkmalColumns::FindKey(const QVariant &AKey, TovkMerkmalColumn *&Col) const
{
    Col = nullptr;
    for (TovkMerkmalColumn *column : m_columns)
        if (column->Key == AKey) {
            Col = column;
            return true;
        }
    return false;
}

MerkmalTreeLayout TovkMerkmalColumns::RefreshColumns(bool ShowBands)
{
    MerkmalTreeLayout layout;
    layout.bands.append(m_mainBandCaption);
    const auto fixed = [&](MerkmalTreeColumn::Kind kind, const QString &caption, int width) {
        MerkmalTreeColumn column;
        column.kind = kind;
        column.caption = caption;
        column.width = width;
        layout.columns.append(column);
    };
    fixed(MerkmalTreeColumn::Caption, m_mainCaption, 80);
    if (m_verstoesse)
        fixed(MerkmalTreeColumn::KtrPkt, m_ktrPktCaption, 30);
    if (m_risiko)
        fixed(MerkmalTreeColumn::Risk, m_risikoCaption, 10);
    if (m_images)
        fixed(MerkmalTreeColumn::Image, m_imageCaption, 80);
    for (TovkMerkmalColumn *feature : std::as_const(m_columns)) {
        if (!feature->Visible()) {
            feature->setColumn(-1);
            continue;
        }
        // Only the previous band is compared: A, A, B gives band numbers 1, 1, 2 behind main band
        // 0, while A, B, A opens A twice. Without ShowBands, feature columns stay in band 0.
        if (ShowBands && feature->BandName() != layout.bands.last())
            layout.bands.append(feature->BandName());
        MerkmalTreeColumn column;
        column.kind = MerkmalTreeColumn::Feature;
        column.caption = feature->Caption();
        column.width = feature->Width();
        column.tabStop = true;
        column.band = layout.bands.size() - 1;
        column.feature = feature;
        // The size before appending is this column's index. With check points and images on and
        // risk off, the fixed columns take 0 to 2 and the first visible feature gets 3.
        feature->setColumn(layout.columns.size());
        layout.columns.append(column);
    }
    return layout;
}
