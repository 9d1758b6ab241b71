#pragma once

// A data link that passes four of its notifications on to events, for the data forms and the edit data sources.

#include "platform/dataset/DataSource.h"

#include <functional>

class TovkDataLink;

using TovkDataLinkNotifyEvent = std::function<void(TovkDataLink *Sender)>;

class TovkDataLink : public TDataLink {
public:
    // Each fires with the link as sender after the base processing of the notification of its name.
    TovkDataLinkNotifyEvent OnDataSetScrolled;
    TovkDataLinkNotifyEvent OnRecordChanged;
    TovkDataLinkNotifyEvent OnDataSetChanged;
    TovkDataLinkNotifyEvent OnEditingChanged;

protected:
    void DataSetScrolled(int Distance) override;
    void RecordChanged(TField *Field) override;
    void DataSetChanged() override;
    void EditingChanged() override;
};
