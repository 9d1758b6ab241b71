#pragma once

// Records read ahead of their import: each kept as the reading data set held it, value for value, without a
// conversion in between.

#include "platform/dataset/ClientDataSet.h"

#include <memory>

class TrpRecordRows : public TClientDataSet {
public:
    // Empty, with the fields of Structure.
    explicit TrpRecordRows(const TDataSet &Structure);

    // Keeps the current record of Record, a data set with the same fields.
    void keep(const TDataSet &Record);
    // The rows kept since the last call become visible, the first of them current.
    void showKept() { StoreChanged(); }
};
