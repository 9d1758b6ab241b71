#pragma once

// The condition that filters a data set by one cell's value, in the data sets' filter language.

#include <QString>

class TField;

// "name = null" for a Null value; texts, blobs and date-times as a quoted literal (quotes doubled), numbers in the
// form the filter language reads whatever the display format, the rest as its text.
QString cellFilterCondition(const TField &field);
