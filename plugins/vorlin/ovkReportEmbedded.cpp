/*
 * Turns a report definition from the database into a laid-out document, for the screen or a PDF.
 * ReportInit comes first: it reads the definition, writes the template to a temporary file,
 * prepares the data sets without opening them and loads the template. Print and PrintToPdf then
 * open the data sets with their stored SQL and pass them as named pipelines to the layout. Data
 * sets, pipeline names and SQL texts sit in three lists that share one index, so they must grow
 * and be cleared together.
 */
#include "plugins/vorlin/ovkReportEmbedded.h"

#include "lib/data/GloParams.h"
#include "lib/foundation/KeyValueText.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/macros/SqlMacroExpander.h"
#include "lib/runlog/ovkExceSQLRunner.h"
#include "lib/source/BoundValues.h"
#include "lib/source/DataRequest.h"
#include "lib/source/RequestErrors.h"
#include "lib/source/StandardFieldParamText.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/LineBreak.h"
#include "platform/dataset/DataSet.h"
#include "platform/report/ReportPdf.h"
#include "platform/report/ReportSearch.h"
#include "platform/win/winTempFiles.h"
#include "plugins/vorlin/ovkHotKeyPrint.h"

#include <QFile>
#include <QPrinterInfo>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

#include <unistd.h>

namespace {

// The group that no data-set row has: a definition without group has no data sets.
const QString NoGroup = QStringLiteral("-9999");

bool requestFound(TovkDatasource *Source, const QString &SQL, const QString &Caption, const QString &Value)
{
    return data_request_found_params(Source, SQL, Caption, boundValues({ Value }), true);
}

QString fileNamePart(const QString &Text)
{
    QString name = Text;
    // Letters here are Unicode letters, so umlauts stay, while separators, dots and blanks are
    // replaced: "A/1.b" becomes "A_1_b".
    for (QChar &c : name)
        if (!c.isLetterOrNumber() && c != u'_' && c != u'-')
            c = u'_';
    return name;
}

// The printers installed now; the list is what the print routines choose from.
void refreshPrinters()
{
    WriteLogLine(QStringLiteral("Printer Refresh (Report) gestartet"), QStringLiteral("PRINT_REFRESH_RP"));
    QPrinterInfo::availablePrinterNames();
    WriteLogLine(QStringLiteral("Printer Refresh (Report) beendet"), QStringLiteral("PRINT_REFRESH_RP"));
}

} // namespace

QString pipelineName(const QString &Bez)
{
    static const QList<std::pair<QString, QString>> spelled { { QStringLiteral("ä"), QStringLiteral("ae") },
        { QStringLiteral("ö"), QStringLiteral("oe") }, { QStringLiteral("ü"), QStringLiteral("ue") },
        { QStringLiteral("Ä"), QStringLiteral("Ae") }, { QStringLiteral("Ö"), QStringLiteral("Oe") },
        { QStringLiteral("Ü"), QStringLiteral("Ue") }, { QStringLiteral("ß"), QStringLiteral("ss") } };
    QString name = Bez.trimmed();
    // This has to come before the loop below, which knows only ASCII letters and would turn an
    // umlaut into "_".
    for (const auto &[umlaut, spelling] : spelled)
        name.replace(umlaut, spelling);
    bool wordStart = true;
    // Every replaced character, "_" included, starts a new word, and a digit counts as the first
    // character of its word. "Größe KONTROLLEN-2B" is "Groesse KONTROLLEN-2B" by now and ends as
    // "Groesse_Kontrollen_2b".
    for (QChar &c : name) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!plain) {
            c = u'_';
            wordStart = true;
            continue;
        }
        // Proper case: "KONTROLLEN" is a word like "Kontrollen".
        c = wordStart ? c.toUpper() : c.toLower();
        wordStart = false;
    }
    return name;
}

TovkReport_embedded::TovkReport_embedded(
    QWidget *frm, TovkCustomConnection *conn, QWidget *panelOwner, const QString &sReportSID)
    : connection(conn)
    , frmMain(frm)
    , pOwner(panelOwner)
    , sRepSID(sReportSID)
{
    DsInit(connection, dsS1711, QStringLiteral("p0"));
    DsInit(connection, dsS1710, QStringLiteral("p0"));
    DsInit(connection, dsStamm, QStringLiteral("p0"));
}

TovkReport_embedded::~TovkReport_embedded()
{
    FreeAll();
}

bool TovkReport_embedded::ReportInit(bool bPreview)
{
    if (IsEmptyID(sRepSID)) {
        ShowError(QStringLiteral("Es wurde keine Report-SID festgelegt."));
        return false;
    }
    if (!loadDefinition()) {
        ShowError(QStringLiteral("Es wurden keine Datenmengen an den Report übergeben"));
        return false;
    }
    // The file takes its name and content from the definition row, so the definition must be
    // loaded before, and loadTemplate needs the file afterwards.
    writeTemplateFile();
    createDataSets();
    // Appended after the data sets' names, so that those keep the indexes of their data sets: with
    // two data sets the fixed names stand at 2 and 3.
    aPlData << QStringLiteral("Stammsatz") << QStringLiteral("Bericht");
    refreshPrinters();
    loadTemplate();
    if (bPreview && pOwner) {
        FPreview = new TovkHotKeyPrint(pOwner);
        FPreview->setZoom(ReportZoom::PageWidth);
        FPreview->toolBar()->hide();
        FPreview->closeAction()->setVisible(false);
        if (!pOwner->layout())
            new QVBoxLayout(pOwner);
        pOwner->layout()->addWidget(FPreview);
        // When the preview goes, the form around it closes too, also when FreeAll deletes the
        // preview. With the form as context, the connection ends if the form is destroyed first.
        if (frmMain)
            QObject::connect(FPreview, &QObject::destroyed, frmMain, &QWidget::close);
    }
    // A template that failed to load does not change this result; loadTemplate has reported it by
    // then.
    return true;
}

bool TovkReport_embedded::loadDefinition()
{
    requestFound(dsS1711, QStringLiteral("select * from vis_s1711 where sid = :sid"), QString(), sRepSID);
    // A missing definition row and an empty S17_SID both give an empty group, which the next query
    // replaces by NoGroup. The result of the first request therefore needs no check of its own.
    const QString group = dsS1711->IsActive() && dsS1711->DataSet()->RecordCount() > 0
        ? dsS1711->asString(QStringLiteral("S17_SID")).trimmed()
        : QString();
    const bool found = requestFound(dsS1710,
        QStringLiteral("select * from vis_S1710"
                       "\r\n"
                       "where S17_SID = :grp and inaktiv = 0"
                       "\r\n"
                       "order by lfdnr"),
        QString(), group.isEmpty() ? NoGroup : group);
    requestFound(dsStamm, QStringLiteral("select r1.bez as kurzb, r1.* from vis_d0101 r1 where r1.id = :id"), QString(),
        gloText(QStringLiteral("GloMD_D0101_ID")));
    // Only the data-set rows decide: a report without a current establishment is still run.
    return found;
}

void TovkReport_embedded::writeTemplateFile()
{
    // A file of our own in the private folder: nobody else can read or swap the template before it is loaded.
    int fd = -1;
    sTemplateFile = createTempFile(privateTempFolder(), fileNamePart(dsS1711->asString(QStringLiteral("SID"))) + u'_',
        QStringLiteral(".rtm"), &fd);
    if (sTemplateFile.isEmpty())
        return;
    QFile file;
    // Once opened, the QFile owns the descriptor and closes it at the end of the scope. If opening
    // fails, it still belongs to this function and is closed by hand.
    if (file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
        file.write(dsS1711->asVariant(QStringLiteral("TEMPLATE")).toByteArray());
    else
        ::close(fd);
}

void TovkReport_embedded::createDataSets()
{
    const QString fb = dsS1711->asString(QStringLiteral("FB"));
    TDataSet *rows = dsS1710->DataSet();
    for (rows->First(); !rows->Eof(); rows->Next()) {
        TovkDatasource *source = nullptr;
        DsInit(connection, source, QStringLiteral("p0"));
        // Added before the master is looked up, so the new data set itself has the index size() -
        // 1 below.
        aDsData << source;
        const QString params = dsS1710->asString(QStringLiteral("PARAMS"));
        set_standard_field_params(source, params, fb);
        TDataSet *data = source->DataSet();
        const QString master = KeyValueGet(params, QStringLiteral("mastersource")).trimmed();
        bool isIndex = false;
        const int masterIndex = master.toInt(&isIndex);
        data->setIndexFieldNames(KeyValueGet(params, QStringLiteral("indexfields")).trimmed());
        // Only a data set before this one can be its master.
        if (isIndex && masterIndex >= 0 && masterIndex < aDsData.size() - 1) {
            data->setMasterSource(aDsData.at(masterIndex));
            data->setMasterFields(KeyValueGet(params, QStringLiteral("masterfields")).trimmed());
        }
        aPlData << pipelineName(dsS1710->asString(QStringLiteral("BEZ")));
        aDataSQL << dsS1710->asString(QStringLiteral("INHALT"));
    }
}

void TovkReport_embedded::loadTemplate()
{
    QString error;
    rpData = loadReportTemplate(sTemplateFile, error);
    if (!rpData)
        error_or_batch(connection, QStringLiteral("Fehler beim Laden des Templates ") + sTemplateFile + CRLF + error);
}

bool TovkReport_embedded::openDataSets()
{
    bool opened = true;
    for (int i = 0; i < aDsData.size(); ++i) {
        // A copy, because the expansion changes the text in place: the stored SQL keeps its
        // placeholders, and each later run fills them with the values current then.
        QString sql = aDataSQL.at(i);
        strReplaceGloVar(sql, false, aDsData.at(i), false, true, false, false);
        // The call stands before "&& opened", so the remaining data sets are still opened after
        // one has failed; the other order would skip them. Going by index also opens a master
        // before its details.
        opened
            = exec_statements_ds(connection, aDsData.at(i), sql, false, false, false, true, false, false, false, true)
                == 0
            && opened;
    }
    return opened;
}

QList<ReportParameter> TovkReport_embedded::parameters() const
{
    return rpData ? rpData->parameters : QList<ReportParameter>();
}

ReportDocument TovkReport_embedded::layout(const ReportValues &Parameters) const
{
    if (!rpData)
        return ReportDocument::blank(ReportTemplate().pageSize);
    ReportPipelines pipelines;
    for (int i = 0; i < aDsData.size(); ++i)
        pipelines.add(aPlData.at(i), aDsData.at(i)->DataSet());
    pipelines.add(QStringLiteral("Stammsatz"), dsStamm->DataSet());
    // The report's parameters are the fields of the pipeline "Bericht".
    pipelines.addValues(QStringLiteral("Bericht"), Parameters);
    // The first data set's pipeline is the one passed as the main one; value(0) gives an empty
    // name instead of failing when there is none.
    return layoutReport(*rpData, pipelines, aPlData.value(0));
}

void TovkReport_embedded::Print()
{
    if (!FPreview)
        return;
    const std::optional<ReportValues> values = askReportParameters(parameters(), FPreview);
    // Checked again because the preview may have been destroyed while the dialog was open; the
    // QPointer is null then.
    if (!values || !FPreview)
        return;
    openDataSets();
    FPreview->setDocument(layout(*values));
    FPreview->setZoom(zs0);
    FPreview->toolBar()->setVisible(bShowToolbar);
}

// An existing file of the name is replaced only by a PDF written whole.
bool TovkReport_embedded::PrintToPdf(const QString &sFilename)
{
    if (!openDataSets())
        return false;
    return writeReportPdf(layout(reportParameterDefaults(parameters())), sFilename);
}

void TovkReport_embedded::SetZoomMode(int iZoomMode)
{
    // Any number other than 0 and 2 means page width. The mode is only stored here and reaches the
    // preview with the next Print.
    zs0 = iZoomMode == 0 ? ReportZoom::WholePage : iZoomMode == 2 ? ReportZoom::Percent100 : ReportZoom::PageWidth;
}

QStringList TovkReport_embedded::pipelineNames() const
{
    return aPlData;
}

void TovkReport_embedded::FreeAll()
{
    // The preview may be gone already with its panel; the QPointer is null then, and deleting null
    // does nothing.
    delete FPreview.data();
    // Details before their masters.
    for (auto source = aDsData.rbegin(); source != aDsData.rend(); ++source)
        DsFree(*source);
    aDsData.clear();
    aPlData.clear();
    aDataSQL.clear();
    DsFree(dsS1711);
    DsFree(dsS1710);
    DsFree(dsStamm);
    if (!sTemplateFile.isEmpty())
        QFile::remove(sTemplateFile);
    // With the name and the lists cleared, the destructor's call after an explicit FreeAll does
    // not remove the file or free the listed data sets a second time.
    sTemplateFile.clear();
}
