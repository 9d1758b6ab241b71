/*
 * Each override lets the base class process the notification first and then fires the matching
 * event, so a handler runs after that processing.
 */
#include "lib/controls/ovkDataLink.h"

namespace {

void fire(const TovkDataLinkNotifyEvent &event, TovkDataLink *sender)
{
    // Calling an empty std::function would throw, and an event may have no handler.
    if (event)
        event(sender);
}

} // namespace

void TovkDataLink::DataSetScrolled(int Distance)
{
    TDataLink::DataSetScrolled(Distance);
    fire(OnDataSetScrolled, this);
}

void TovkDataLink::RecordChanged(TField *Field)
{
    TDataLink::RecordChanged(Field);
    fire(OnRecordChanged, this);
}

void TovkDataLink::DataSetChanged()
{
    TDataLink::DataSetChanged();
    fire(OnDataSetChanged, this);
}

void TovkDataLink::EditingChanged()
{
    TDataLink::EditingChanged();
    fire(OnEditingChanged, this);
}
