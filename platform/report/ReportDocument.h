#pragma once

// A report laid out into pages of filled elements, ready to be painted on any device.

#include "platform/report/ReportTemplate.h"

#include <QHash>
#include <QList>
#include <QSizeF>
#include <QString>

class QPagedPaintDevice;
class QPainter;
class TDataSet;

// The data pipelines of a report by name, compared without regard to case; a pipeline without data set has no
// fields. A pipeline of values (the report's parameters) has them as its fields and no records.
class ReportPipelines {
public:
    void add(const QString &Name, TDataSet *Data);
    void addValues(const QString &Name, const ReportValues &Values);
    bool contains(const QString &Name) const;
    TDataSet *data(const QString &Name) const;
    // The display text of the field in the pipeline's current record, or the value of that name.
    QString fieldText(const QString &Name, const QString &FieldName) const;

private:
    QHash<QString, TDataSet *> m_data;
    QHash<QString, ReportValues> m_values;
};

struct ReportDocument {
    QSizeF pageSize { 210, 297 };
    // Each page's elements with their placeholders filled, positioned on the page in millimetres.
    QList<QList<ReportElement>> pages;

    // A single empty page of the template's size: the blank report.
    static ReportDocument blank(const QSizeF &PageSize);
};

// Runs the template's bands through the pipelines; the top-level detail bands without a pipeline of their own
// run through MainPipeline. When the main pipeline has no records the report is blank.
ReportDocument layoutReport(
    const ReportTemplate &Template, const ReportPipelines &Pipelines, const QString &MainPipeline);

// Paints page Index of Document filling the painter's device; the painter's window is set to the page in
// millimetres.
void paintReportPage(QPainter &Painter, const ReportDocument &Document, int Index);

// Paints every page of Document on Device, one device page each of the document's page size, through Painter; false
// when the painter cannot begin or end on the device or a new page cannot be started.
bool paintReportPages(QPainter &Painter, QPagedPaintDevice &Device, const ReportDocument &Document);
