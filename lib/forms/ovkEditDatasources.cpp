/*
 * Runs save, close and refresh over a group of data sources, each watched by an item through its
 * own data link. When editing begins, the link's event marks the item as changed and the
 * collection's OnDataChanged passes the news on. Items enter the collection's list in their
 * constructor and leave it in their destructor. Save, close and delete act only on an enabled item
 * with an open data source, and the item's handlers can veto the default action.
 */
#include "lib/forms/ovkEditDatasources.h"

#include "lib/controls/ovkDataLink.h"
#include "lib/source/ApplyUpdates.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"

namespace {

const QString ItemNameBase = QStringLiteral("EditDataSource");

} // namespace

TovkEditDsItem::TovkEditDsItem(TovkEditDatasources *Collection)
    : QObject(Collection)
    , FCollection(Collection)
    , FDataLink(std::make_unique<TovkDataLink>())
{
    // The end of editing is ignored, so the changed flag outlasts the edit itself.
    FDataLink->OnEditingChanged = [this](TovkDataLink *Link) {
        if (Link->Editing())
            editingBegan();
    };
    // Appended before the name is built, because Index() looks the item up in this list. FName is
    // still empty, so findName cannot hit the item itself. With items 0 and 1, deleting the first
    // and adding another gives index 1; "EditDataSource1" is taken, so the name becomes
    // "EditDataSource11".
    FCollection->m_items.append(this);
    const QString index = QString::number(Index());
    QString name = ItemNameBase + index;
    while (FCollection->findName(name))
        name += index;
    FName = name;
}

TovkEditDsItem::~TovkEditDsItem()
{
    FCollection->removeItem(this);
}

bool TovkEditDsItem::isLive() const
{
    return FEnabled && DataSource() && DataSource()->IsActive();
}

void TovkEditDsItem::editingBegan()
{
    FDataChanged = true;
    if (FCollection->OnDataChanged)
        FCollection->OnDataChanged(FCollection);
}

bool TovkEditDsItem::ApplyUpdates()
{
    if (!isLive())
        return true;
    bool Auto = FAutoSave;
    if (BeforeApplyUpdates)
        BeforeApplyUpdates(this, Auto);
    bool applied = true;
    if (Auto) {
        applied = apply_updates_ds(DataSource()->getConnection(), DataSource(), false) == 0;
        // A failed apply leaves the changes in the data source, so they still count as changed.
        if (applied)
            FDataChanged = false;
    }
    // Runs after a failed apply and after a veto as well.
    if (AfterApplyUpdates)
        AfterApplyUpdates(this);
    return applied;
}

void TovkEditDsItem::Close()
{
    if (!isLive())
        return;
    bool Auto = true;
    if (OnClose)
        OnClose(this, Auto);
    if (!Auto)
        return;
    DataSource()->close();
    FDataChanged = false;
}

void TovkEditDsItem::Delete()
{
    if (!isLive())
        return;
    bool Auto = true;
    if (OnDelete)
        OnDelete(this, Auto);
    if (Auto)
        DataSource()->SetDeletedAll();
}

void TovkEditDsItem::Refresh(bool Force)
{
    // An open data source is left alone unless Force is set. There is no default refresh: without
    // OnRefresh only the changed flag is cleared.
    if (!FEnabled || !(Force || !DataSource() || !DataSource()->IsActive()))
        return;
    if (OnRefresh)
        OnRefresh(this);
    FDataChanged = false;
}

int TovkEditDsItem::ChangeCount() const
{
    return isLive() ? DataSource()->changeCount() : 0;
}

int TovkEditDsItem::Index() const
{
    return FCollection->indexOf(this);
}

void TovkEditDsItem::setName(const QString &AName)
{
    if (AName == FName)
        return;
    if (FCollection->findName(AName))
        throw EovkException(QStringLiteral("%1: Der Name '%2' existiert bereits")
                                .arg(QString::fromLatin1(metaObject()->className()), AName));
    FName = AName;
}

TovkDatasource *TovkEditDsItem::DataSource() const
{
    // The private link is set only by setDataSource, which takes a TovkDatasource, so the downcast
    // holds.
    return static_cast<TovkDatasource *>(FDataLink->DataSource());
}

void TovkEditDsItem::setDataSource(TovkDatasource *ADataSource)
{
    FDataLink->setDataSource(ADataSource);
}

QString TovkEditDsItem::GetNamePath() const
{
    const QString path = FCollection->GetNamePath();
    return FName.isEmpty() ? path : path + u'.' + FName;
}

QString TovkEditDsItem::DisplayName() const
{
    QString text = FName;
    if (TovkDatasource *ds = DataSource()) {
        if (!ds->Name().isEmpty())
            text += QStringLiteral(" - ") + ds->Name();
        if (const QString table = ds->TableName(); !table.isEmpty())
            text += QStringLiteral(" - ") + table;
    }
    return text.isEmpty() ? QStringLiteral("ovkEditDsItem[%1]").arg(Index()) : text;
}

TovkEditDatasources::TovkEditDatasources(QObject *AOwner)
    : QObject(AOwner)
{
    setObjectName(QStringLiteral("EditDataSources"));
}

TovkEditDatasources::~TovkEditDatasources()
{
    // The items must go while m_items still exists: left to QObject's deletion of children, their
    // destructors would call removeItem on a list already destroyed.
    Clear();
}

bool TovkEditDatasources::ApplyUpdates()
{
    bool all = true;
    // Loops over a copy, so a handler may add items. The item's call stands left of && so that one
    // failure does not keep later items from saving.
    for (TovkEditDsItem *item : QList(m_items))
        all = item->ApplyUpdates() && all;
    return all;
}

void TovkEditDatasources::Close()
{
    for (TovkEditDsItem *item : QList(m_items))
        item->Close();
}

void TovkEditDatasources::Refresh(TovkStdFormPage APage)
{
    for (TovkEditDsItem *item : QList(m_items)) {
        if (item->Pages().isEmpty() || item->Pages().contains(APage))
            item->Refresh(false);
    }
}

void TovkEditDatasources::RefreshAll()
{
    // Not forced, so data sources that are already open keep their records.
    for (TovkEditDsItem *item : QList(m_items))
        item->Refresh(false);
}

TovkEditDsItem *TovkEditDatasources::Add()
{
    return new TovkEditDsItem(this);
}

TovkEditDsItem *TovkEditDatasources::addDatasource(TovkDatasource *ds)
{
    TovkEditDsItem *item = Add();
    item->setDataSource(ds);
    return item;
}

TovkDatasource *TovkEditDatasources::GetDataSource(int AIndex) const
{
    return m_items.at(AIndex)->DataSource();
}

int TovkEditDatasources::ChangeCount() const
{
    int count = 0;
    for (const TovkEditDsItem *item : m_items)
        count += item->ChangeCount();
    return count;
}

TovkEditDsItem *TovkEditDatasources::findName(const QString &AName) const
{
    for (TovkEditDsItem *item : m_items) {
        if (item->Name() == AName)
            return item;
    }
    return nullptr;
}

QString TovkEditDatasources::GetNamePath() const
{
    const QObject *owner = parent();
    return owner && !owner->objectName().isEmpty() ? owner->objectName() + u'.' + objectName() : objectName();
}

void TovkEditDatasources::Assign(const TovkEditDatasources &ASource)
{
    if (&ASource == this)
        return;
    Clear();
    for (const TovkEditDsItem *source : ASource.m_items) {
        TovkEditDsItem *item = addDatasource(source->DataSource());
        item->setAutoSave(source->AutoSave());
        item->setEnabled(source->Enabled());
        item->setPages(source->Pages());
        item->AfterApplyUpdates = source->AfterApplyUpdates;
        item->BeforeApplyUpdates = source->BeforeApplyUpdates;
        item->OnClose = source->OnClose;
        item->OnDelete = source->OnDelete;
        item->OnRefresh = source->OnRefresh;
        // Set last, replacing the name generated by Add(). Names are unique in the source, so
        // setName finds no clash. The changed flags and the collection's OnDataChanged are not
        // copied.
        item->setName(source->Name());
    }
}

void TovkEditDatasources::Clear()
{
    // Taken out before the delete, so the removeItem call in the item's destructor finds nothing
    // left to remove.
    while (!m_items.isEmpty())
        delete m_items.takeLast();
}
