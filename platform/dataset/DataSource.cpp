/*
 * Relays a data set's events to the links attached to a data source and turns them into each
 * link's virtual notifications. A link caches whether its data set is open and editing:
 * deUpdateState compares that cache with the data set and reports differences, while a switch of
 * source or data set refreshes it and reports regardless. Attachment is recorded at both ends, so
 * the two sides have to change together.
 */
#include "platform/dataset/DataSource.h"

#include "platform/dataset/DatabaseError.h"

namespace {

bool isEditing(TDataSetState state)
{
    return state == TDataSetState::dsEdit || state == TDataSetState::dsInsert;
}

} // namespace

// ---- TDataSource -----------------------------------------------------------------------------------------

TDataSource::TDataSource(QObject *Owner)
    : QObject(Owner)
{
}

TDataSource::~TDataSource()
{
    // The list is emptied and each link loses its pointer before it is told, so DataSet() is
    // already null inside ActiveChanged and the link's own destructor later has no source to call.
    const QList<TDataLink *> links = m_links;
    m_links.clear();
    for (TDataLink *link : links) {
        link->m_dataSource = nullptr;
        link->dataSetSwitched();
    }
    if (m_dataSet)
        m_dataSet->m_dataSources.removeOne(this);
}

void TDataSource::setDataSet(TDataSet *DataSet)
{
    if (DataSet == m_dataSet)
        return;
    if (m_dataSet)
        m_dataSet->m_dataSources.removeOne(this);
    m_dataSet = DataSet;
    if (m_dataSet)
        m_dataSet->m_dataSources.append(this);
    // A handler may detach other links, so the loop runs over a copy and skips a link that has
    // left m_links by its turn.
    for (TDataLink *link : QList<TDataLink *>(m_links))
        if (m_links.contains(link))
            link->dataSetSwitched();
}

void TDataSource::Edit()
{
    if (m_autoEdit && m_dataSet && m_dataSet->State() == TDataSetState::dsBrowse && m_dataSet->CanModify())
        m_dataSet->Edit();
}

void TDataSource::dataEvent(TDataEvent Event, TField *Field, int Distance)
{
    // A const copy shares the list; iterating a non-const one would copy it at every scroll.
    const QList<TDataLink *> links = m_links;
    for (TDataLink *link : links)
        if (m_links.contains(link))
            link->dataEvent(Event, Field, Distance);
}

void TDataSource::dataSetGone()
{
    // Cleared before the links hear of it, so they find no data set and become inactive.
    m_dataSet = nullptr;
    for (TDataLink *link : QList<TDataLink *>(m_links))
        if (m_links.contains(link))
            link->dataSetSwitched();
}

// ---- TDataLink -------------------------------------------------------------------------------------------

TDataLink::~TDataLink()
{
    if (m_dataSource)
        m_dataSource->removeLink(this);
}

void TDataLink::setDataSource(TDataSource *Source)
{
    // Tested before the fixed check, so setting the current source again does not raise.
    if (Source == m_dataSource)
        return;
    if (m_dataSourceFixed)
        throw EDatabaseError(QStringLiteral("The data source of this link cannot be changed"));
    if (m_dataSource)
        m_dataSource->removeLink(this);
    m_dataSource = Source;
    if (m_dataSource)
        m_dataSource->addLink(this);
    dataSetSwitched();
}

bool TDataLink::Edit()
{
    if (!m_readOnly && m_dataSource)
        m_dataSource->Edit();
    // The flag is not set here but by updateState, when the data set's change of state arrives as
    // an event. A read-only link still gives true if the data set was already editing.
    return m_editing;
}

void TDataLink::UpdateRecord()
{
    UpdateData();
}

void TDataLink::updateState()
{
    const TDataSet *dataSet = DataSet();
    const bool active = dataSet && dataSet->Active();
    if (active != m_active) {
        m_active = active;
        // Closing while editing is reported by ActiveChanged alone: with the flag cleared here,
        // the comparison below sees false against false and EditingChanged is not called.
        if (!active)
            m_editing = false;
        ActiveChanged();
    }
    const bool editing = active && isEditing(dataSet->State());
    if (editing != m_editing) {
        m_editing = editing;
        EditingChanged();
    }
}

void TDataLink::dataSetSwitched()
{
    const TDataSet *dataSet = DataSet();
    // Both flags are refreshed before the handlers run, so these read the new state; a changed
    // m_editing gets no EditingChanged here.
    m_active = dataSet && dataSet->Active();
    m_editing = m_active && isEditing(dataSet->State());
    ActiveChanged();
    if (m_active)
        DataSetChanged();
}

void TDataLink::dataEvent(TDataEvent Event, TField *Field, int Distance)
{
    // Handled ahead of the active test, because an inactive link learns from this event that its
    // data set has opened.
    if (Event == TDataEvent::deUpdateState) {
        updateState();
        return;
    }
    if (!m_active)
        return;
    switch (Event) {
    case TDataEvent::deFieldChange:
        RecordChanged(Field);
        break;
    case TDataEvent::deRecordChange:
        RecordChanged(nullptr);
        break;
    case TDataEvent::deDataSetChange:
        DataSetChanged();
        break;
    case TDataEvent::deDataSetScroll:
        DataSetScrolled(Distance);
        break;
    case TDataEvent::deLayoutChange:
        LayoutChanged();
        break;
    case TDataEvent::deUpdateRecord:
        UpdateData();
        break;
    case TDataEvent::deCheckBrowseMode:
        CheckBrowseMode();
        break;
    case TDataEvent::deFocusControl:
        FocusControl(Field);
        break;
    case TDataEvent::deUpdateState:
        break;
    }
}
