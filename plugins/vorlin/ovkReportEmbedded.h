#pragma once

// A report stored in the database, run into a preview on a panel or, without any dialog, into a PDF file: the
// definition row of vis_s1711 with its template, one data set and one data pipeline per active data-set row of
// its group in vis_S1710 (with their master-detail settings), and the fixed pipelines "Stammsatz" (the current
// register establishment) and "Bericht".

#include "platform/report/ReportTemplate.h"
#include "plugins/vorlin/ovkHotKeyPrint.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;
class TovkCustomConnection;
class TovkDatasource;

class TovkReport_embedded {
public:
    TovkReport_embedded(QWidget *frm, TovkCustomConnection *conn, QWidget *panelOwner, const QString &sReportSID);
    ~TovkReport_embedded();
    TovkReport_embedded(const TovkReport_embedded &) = delete;
    TovkReport_embedded &operator=(const TovkReport_embedded &) = delete;

    // Loads definition, template and data sets; with bPreview also the preview. False when the SID is no record
    // key or the report has no data sets (each told first).
    bool ReportInit(bool bPreview);
    // Opens the data sets and shows the report in the preview once the user has confirmed the template's search
    // criteria (a template without them asks nothing); Cancel leaves the preview as it was. Needs ReportInit
    // with preview.
    void Print();
    // Opens the data sets and writes the report to sFilename, its parameters at their defaults; true when it was
    // written. A data set that cannot be opened or a failed write leaves an older file of the name as it was.
    bool PrintToPdf(const QString &sFilename);
    void ShowToolbar(bool bShow) { bShowToolbar = bShow; }
    void SetZoomMode(int iZoomMode);
    // Frees the preview, the data sets and the three fixed data sources, and the template's temporary file.
    void FreeAll();

    // The pipeline names by index, the data sets first.
    QStringList pipelineNames() const;
    TovkHotKeyPrint *preview() const { return FPreview; }
    QString templateFile() const { return sTemplateFile; }

private:
    bool loadDefinition();
    void writeTemplateFile();
    void createDataSets();
    void loadTemplate();
    bool openDataSets();
    // The loaded template's parameters; none without a template.
    QList<ReportParameter> parameters() const;
    ReportDocument layout(const ReportValues &Parameters) const;

    TovkCustomConnection *connection = nullptr;
    TovkDatasource *dsS1711 = nullptr;
    TovkDatasource *dsS1710 = nullptr;
    TovkDatasource *dsStamm = nullptr;
    QList<TovkDatasource *> aDsData;
    QPointer<QWidget> frmMain;
    QPointer<QWidget> pOwner;
    bool bShowToolbar = false;
    ReportZoom zs0 = ReportZoom::PageWidth;
    QStringList aPlData;
    // The loaded template; none when it could not be loaded, and the report prints blank.
    std::optional<ReportTemplate> rpData;
    QPointer<TovkHotKeyPrint> FPreview;
    QString sRepSID;
    QString sTemplateFile;
    // The data-set rows' SQL by index.
    QStringList aDataSQL;
};

// The pipeline name of a data-set row's bez: umlauts spelled out, every other character but letters, digits and
// "_" as "_", each word begun with a capital and the rest of it in small letters.
QString pipelineName(const QString &Bez);
