#pragma once

#include "platform/dataset/DataSet.h"

#include <QList>
#include <QObject>

class TDataLink;

// The connection between one data set and any number of data links (controls, models, detail data sets).
// Several data sources may share one data set.
class TDataSource : public QObject {
    Q_OBJECT
public:
    explicit TDataSource(QObject *Owner = nullptr);
    ~TDataSource() override;

    QString className() const { return QString::fromLatin1(metaObject()->className()); }
    QString Name() const { return objectName(); }
    void setName(const QString &Name) { setObjectName(Name); }
    QObject *Owner() const { return parent(); }

    TDataSet *DataSet() const { return m_dataSet; }
    // Detaches from the old data set and attaches to the new; every link gets ActiveChanged, and DataSetChanged
    // when the new data set is open.
    virtual void setDataSet(TDataSet *DataSet);
    TDataSetState State() const { return m_dataSet ? m_dataSet->State() : TDataSetState::dsInactive; }
    bool Enabled() const { return true; }
    bool AutoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool AutoEdit) { m_autoEdit = AutoEdit; }
    // Puts a browsing data set into Edit when AutoEdit is on and the data set can be modified.
    void Edit();

private:
    friend class TDataSet;
    friend class TDataLink;

    void addLink(TDataLink *Link) { m_links.append(Link); }
    void removeLink(TDataLink *Link) { m_links.removeOne(Link); }
    // From the data set.
    void dataEvent(TDataEvent Event, TField *Field, int Distance);
    void dataSetGone();

    TDataSet *m_dataSet = nullptr;
    QList<TDataLink *> m_links;
    bool m_autoEdit = true;
};

// A party interested in a data source's data set: overrides the notifications it needs.
class TDataLink {
public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink &) = delete;
    TDataLink &operator=(const TDataLink &) = delete;

    TDataSource *DataSource() const { return m_dataSource; }
    // Raises EDatabaseError while DataSourceFixed is set. The link gets ActiveChanged, and DataSetChanged when
    // the new data set is open.
    void setDataSource(TDataSource *Source);
    bool DataSourceFixed() const { return m_dataSourceFixed; }
    void setDataSourceFixed(bool Fixed) { m_dataSourceFixed = Fixed; }
    TDataSet *DataSet() const { return m_dataSource ? m_dataSource->DataSet() : nullptr; }
    bool Active() const { return m_active; }
    bool Editing() const { return m_editing; }
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool ReadOnly) { m_readOnly = ReadOnly; }
    // Asks the data source to edit unless the link is read-only; true when the data set is editing afterwards.
    bool Edit();
    // Calls UpdateData.
    void UpdateRecord();

protected:
    virtual void ActiveChanged() { }
    virtual void DataSetChanged() { }
    virtual void DataSetScrolled(int Distance) { }
    virtual void RecordChanged(TField *Field) { }
    virtual void EditingChanged() { }
    virtual void UpdateData() { }
    virtual void LayoutChanged() { }
    virtual void FocusControl(TField *Field) { }
    virtual void CheckBrowseMode() { }

private:
    friend class TDataSource;

    void dataEvent(TDataEvent Event, TField *Field, int Distance);
    // Works out whether active or editing changed and says so.
    void updateState();
    // The data source switched data sets (or went away): ActiveChanged, then DataSetChanged when open.
    void dataSetSwitched();

    TDataSource *m_dataSource = nullptr;
    bool m_dataSourceFixed = false;
    bool m_active = false;
    bool m_editing = false;
    bool m_readOnly = false;
};
