#pragma once

// A data source's standard-field switches set from a key=value text (CR LF separated), as forms and plug-ins
// keep them in their parameters.

#include <QString>

class TovkDatasource;

// In this order: "StandardFieldParams" "1" enables, "0" disables for good; "FB_Filter" clears FBFilterActive and
// sets FB: "0" empty, "v" (any case) Value, a level letter ("B", "M", "O", "D") the user's query rights of that
// level, anything else empty, a non-empty FB enables; "ZB_Filter" "1" sets ZBFilterActive and enables, "0" clears
// it; "DELETED_Filter" "1" sets HasFieldDeleted and enables, "0" clears it. Other values change nothing.
void set_standard_field_params(TovkDatasource *DataSource, const QString &ParamText, const QString &Value);
