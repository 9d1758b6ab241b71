#pragma once

// A report template of our XML band format (README.md): the page, the bands and the printed elements, in
// millimetres.

#include "platform/report/ReportParameters.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

struct ReportElement {
    enum class Kind { Text, Line };
    Kind kind = Kind::Text;
    // A text's box, or a line from its top left to its bottom right corner.
    QRectF rect;
    // With "[Pipeline.FIELD]" and "[Page]" placeholders.
    QString text;
    double fontSize = 10;
    bool bold = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

struct ReportBand {
    enum class Kind { Title, PageHeader, Detail, Summary, PageFooter };
    Kind kind = Kind::Detail;
    double height = 0;
    // The pipeline a detail band runs through, one band per record; none prints the band once.
    QString pipeline;
    QList<ReportElement> elements;
    // Detail bands printed after each record of this band: the details of a master-detail pair.
    QList<ReportBand> children;

    ReportBand() = default;
    ReportBand(const ReportBand &) = default;
    ReportBand(ReportBand &&) noexcept = default;
    ReportBand &operator=(const ReportBand &) = default;
    ReportBand &operator=(ReportBand &&) noexcept = default;
    ~ReportBand();
};

struct ReportTemplate {
    QSizeF pageSize { 210, 297 };
    double marginLeft = 20;
    double marginTop = 15;
    double marginRight = 15;
    double marginBottom = 15;
    QList<ReportBand> bands;
    QList<ReportParameter> parameters;

    // The first band of the kind at the top level.
    const ReportBand *band(ReportBand::Kind Kind) const;
};

// The template in Xml; nullopt with Error set when it is no template of the format.
std::optional<ReportTemplate> parseReportTemplate(const QByteArray &Xml, QString &Error);
// The same for a file; a file that cannot be read is an error too.
std::optional<ReportTemplate> loadReportTemplate(const QString &FileName, QString &Error);
