#pragma once

// The data sources that a standard form edits together (the main record and those of its detail pages): saved,
// closed, counted and refreshed as one, refreshed per detail page, each step open to a veto by the item's events.

#include "lib/forms/ovkStdFormPages.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class TovkDataLink;
class TovkDatasource;
class TovkEditDatasources;

using TovkNotifyEvent = std::function<void(QObject *Sender)>;
// The handler may clear Auto to keep the item from its default action.
using TovkDsItemEvent = std::function<void(QObject *Sender, bool &Auto)>;

class TovkEditDsItem : public QObject {
    Q_OBJECT
public:
    explicit TovkEditDsItem(TovkEditDatasources *Collection);
    ~TovkEditDsItem() override;

    // Sends the changes without asking unless BeforeApplyUpdates clears Auto; the changed flag is cleared only by
    // an apply that succeeded. False when the apply failed; a skipped or vetoed item counts as applied.
    bool ApplyUpdates();
    void Close();
    // Flags every record of the data source as deleted unless OnDelete vetoes.
    void Delete();
    // OnRefresh does the refresh, when forced or while the data source is not open yet.
    void Refresh(bool Force);
    int ChangeCount() const;

    int Index() const;
    QString Name() const { return FName; }
    // Raises EovkException when another item of the collection has the name.
    void setName(const QString &AName);
    TovkDatasource *DataSource() const;
    void setDataSource(TovkDatasource *ADataSource);
    bool AutoSave() const { return FAutoSave; }
    void setAutoSave(bool AAutoSave) { FAutoSave = AAutoSave; }
    bool Enabled() const { return FEnabled; }
    void setEnabled(bool AEnabled) { FEnabled = AEnabled; }
    TovkStdFormPages Pages() const { return FPages; }
    void setPages(const TovkStdFormPages &APages) { FPages = APages; }
    // Set when editing began on the data source, cleared after an apply, a close or a refresh.
    bool DataChanged() const { return FDataChanged; }
    QString GetNamePath() const;
    QString DisplayName() const;

    TovkNotifyEvent AfterApplyUpdates;
    TovkDsItemEvent BeforeApplyUpdates;
    TovkDsItemEvent OnClose;
    TovkDsItemEvent OnDelete;
    TovkNotifyEvent OnRefresh;

private:
    // Enabled with an open data source.
    bool isLive() const;
    // The data set left the browse state.
    void editingBegan();

    TovkEditDatasources *FCollection;
    bool FAutoSave = true;
    std::unique_ptr<TovkDataLink> FDataLink;
    bool FDataChanged = false;
    bool FEnabled = true;
    QString FName;
    TovkStdFormPages FPages;
};

class TovkEditDatasources : public QObject {
    Q_OBJECT
public:
    // AOwner is the form.
    explicit TovkEditDatasources(QObject *AOwner);
    ~TovkEditDatasources() override;

    // True when every item applied.
    bool ApplyUpdates();
    void Close();
    // The items of the page, and those without pages.
    void Refresh(TovkStdFormPage APage);
    void RefreshAll();
    TovkEditDsItem *addDatasource(TovkDatasource *ds);
    TovkEditDsItem *Add();
    TovkDatasource *GetDataSource(int AIndex) const;
    int ChangeCount() const;

    int Count() const { return int(m_items.size()); }
    TovkEditDsItem *Items(int AIndex) const { return m_items.at(AIndex); }
    int indexOf(const TovkEditDsItem *AItem) const { return int(m_items.indexOf(AItem)); }
    TovkEditDsItem *findName(const QString &AName) const;
    QString GetNamePath() const;
    // Copies the items (settings and data sources, not the events' targets' state).
    void Assign(const TovkEditDatasources &ASource);
    void Clear();

    TovkNotifyEvent OnDataChanged;

private:
    friend class TovkEditDsItem;
    void removeItem(TovkEditDsItem *AItem) { m_items.removeOne(AItem); }

    QList<TovkEditDsItem *> m_items;
};
