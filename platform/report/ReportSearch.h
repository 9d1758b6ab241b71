#pragma once

// The search dialog of a report: before the report is shown the user confirms its search criteria, each under its
// prompt with its default filled in.

#include "platform/report/ReportParameters.h"

#include <optional>

class QWidget;

// The values of the parameters: each its default, the search criteria as the user confirms them in the search
// dialog; nullopt when the user cancels it. Parameters without a search criterion show no dialog.
std::optional<ReportValues> askReportParameters(const QList<ReportParameter> &Parameters, QWidget *Parent);
