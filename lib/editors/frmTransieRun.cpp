// The OK steps of the transport dialog: the names checked, then the run over the chosen objects into one file
// series (or, in TRS mode, a series per object and the batch file's new lines), committed only when every object
// was written.
#include "lib/editors/frmTransie.h"

#include "lib/controls/ControlFocus.h"
#include "lib/controls/ovkBitBtn.h"
#include "lib/controls/ovkEdit.h"
#include "lib/data/GloParams.h"
#include "lib/editors/TransieTrsFiles.h"
#include "lib/files/ExportFinish.h"
#include "lib/forms/ovkStdForm.h"
#include "lib/foundation/FileNames.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/ovkProgressDlg.h"
#include "lib/foundation/qzvFileOps.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/ovkDBTreeList.h"
#include "lib/selection/ovkMatchEdit.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "lib/transport/TransReplicaLib.h"
#include "lib/transport/TransportBatch.h"
#include "lib/transport/TransportExport.h"
#include "lib/transport/TrpFileSeries.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"
#include "platform/core/SystemCase.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "platform/ini/ovkIniFile.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QScopeGuard>

namespace {

const QString GloError = QStringLiteral("GloError");

// A missing source or data set counts as a missing field, so callers need no null check of their
// own.
bool hasField(TovkDatasource *Source, const QString &Name)
{
    TDataSet *rows = Source ? Source->DataSet() : nullptr;
    return rows && rows->FindField(Name);
}

// Text of the field in the current record. A missing source, data set or field gives an empty
// string, which callers can't tell from an empty field.
QString fieldText(TovkDatasource *Source, const QString &Name)
{
    TDataSet *rows = Source ? Source->DataSet() : nullptr;
    TField *field = rows ? rows->FindField(Name) : nullptr;
    return field ? field->AsString() : QString();
}

} // namespace

// --- Steps 1 to 5 --------------------------------------------------------------------------------------------------

bool TfrmTransie::namesAccepted()
{
    // Batch mode goes before TRS mode, and both before the plain transport file. Only the edit of
    // the active mode has to be filled, and it gets the focus when it is blank.
    TovkEdit *edit = batchMode() ? edStapel : trsModeOn() ? edTRSFile : edFile;
    const QString name = edit->text().trimmed();
    if (name.isEmpty()) {
        ctrlSetFocus(edit);
        ShowInfo(QStringLiteral("Geben Sie bitte einen Dateinamen an."));
        return false;
    }
    // Appending overwrites nothing: no question.
    if (!batchMode() && !trsModeOn() && !chkAppend->isChecked() && FileExists(trpExportFileName(name))
        && !AskYesNo(QStringLiteral("Wollen Sie die bestehende Datei ") + trpExportFileName(name)
            + QStringLiteral(" überschreiben?"))) {
        ctrlSetFocus(edFile);
        return false;
    }
    // Set only for an accepted name; runObjects shows it in the progress title and the replication
    // gets it as the export name.
    sExportName = name;
    return true;
}

void TfrmTransie::actOkExecute(QObject *)
{
    // A pending entry is finished first.
    if (!ctrlSetFocus(btnOk) || focusWidget() != btnOk)
        return;
    sFile = edFile->text().trimmed();
    sTRSFile = edTRSFile->text().trimmed();
    // Saved before the names are checked, so the choices are kept even when a name is refused and
    // the dialog stays open.
    SaveSettings();
    if (!namesAccepted())
        return;
    // The run starts as a success. In runObjects and the steps below it bResult is only ever
    // cleared, so one failed object decides the whole run.
    bResult = true;
    // The run follows the closed dialog (Execute), which shows it again after a failure.
    accept();
}

bool TfrmTransie::Execute()
{
    for (;;) {
        if (exec() != QDialog::Accepted)
            return false;
        run();
        if (bResult)
            return true;
        // Steps that fail without a message box of their own leave their text in GloError; it is
        // shown here before the dialog returns or Execute ends.
        if (!gloText(GloError).trimmed().isEmpty())
            ShowInfo(gloText(GloError));
        if (m_cancelled)
            return false;
    }
}

void TfrmTransie::run()
{
    // Both are reset for each attempt, since Execute may call this several times; a text left from
    // an earlier failure would be shown again.
    m_cancelled = false;
    setGloText(GloError, QString());
    try {
        if (batchMode())
            runBatch();
        else
            runObjects();
        // Batch mode has already handed the open, zip and mail switches to transportBatchCheck, so
        // finishRun is left to the other modes.
        if (bResult && !batchMode())
            finishRun();
    } catch (const Exception &E) {
        ShowException(E, this, QStringLiteral("actOkExecute()"));
        bResult = false;
    } catch (const std::exception &E) {
        ShowError(QString::fromLocal8Bit(E.what()));
        bResult = false;
    }
}

// --- Step 6: batch mode --------------------------------------------------------------------------------------------

void TfrmTransie::runBatch()
{
    // Replaces the transport file name that actOkExecute put here, because runBatchExport reads
    // sFile; the next OK sets it from edFile again.
    sFile = edStapel->text().trimmed();
    // A batch file that is missing ran nothing: no success to report.
    if (!CheckFileExists(sFile)) {
        bResult = false;
        return;
    }
    // Compared in upper case, so "tsx" and "TSX" are treated alike.
    const QString ext = strUpperSys(GetFileExtNoDot(sFile));
    if (ext == QLatin1String("TSX") || ext == QLatin1String("TRSX")) {
        ShowNotAvailable();
        bResult = false;
        return;
    }
    bResult = runBatchExport();
}

// --- Step 7: the objects -------------------------------------------------------------------------------------------

int TfrmTransie::countObjects()
{
    // Visits the tree with the same two switches as exportObjects, so the count matches the visits
    // that follow. Without a tree it is the record count for all entries and 1 for the current
    // one.
    if (tv) {
        int count = 0;
        tv->ExecForAll(rb0->isChecked(), !rb2->isChecked(),
            [&count](TovkDatasource *, const QModelIndex &, const QVariant &, const QVariant &, bool &) { ++count; });
        return count;
    }
    if (rb0->isChecked())
        return ds1->DataSet() ? ds1->DataSet()->RecordCount() : 0;
    return 1;
}

TTRP_Options TfrmTransie::exportOptions() const
{
    TTRP_Options options;
    options.iImportMode = edImportMode->Value().toInt();
    options.iKatalogMode = 0;
    // Without a GlobalContext the version text is empty, and StrToTRPVersion decides what that
    // means.
    const QString version = GlobalContext
        ? GlobalContext->GetConfig(QStringLiteral("TransportExport"), QStringLiteral("TRP_Version"), QString())
        : QString();
    options.TRP_Version = StrToTRPVersion(version);
    return options;
}

// Sets up what the objects are written to: the replication object first, then the batch file in
// TRS mode or else the single series. False ends the run before any object is exported.
bool TfrmTransie::prepareRun()
{
    // A blank definition is derived from the table and key field of ds1.
    QString def = sTableDef;
    if (def.trimmed().isEmpty())
        def = getTransReplicaDef(ds1->TableName(), ds1->ovkKeyField(), true, true);
    // An invalid definition has been reported; nothing was exported, which is no success.
    if (!transportExportReplicaInit(conn, m_dsTemp, trReplica, def))
        return false;
    dsTemp = m_dsTemp.get();
    if (trsModeOn()) {
        // Lines added during the run stay in memory until commitRun calls UpdateFile, so a failed
        // run leaves the batch file untouched.
        m_trsBatch = std::make_unique<TMemIniFile>(sTRSFile);
        // Written back, a file that could not be read would lose its lines.
        if (m_trsBatch->Unreadable()) {
            setGloText(
                GloError, QStringLiteral("Die Datei ") + sTRSFile + QStringLiteral(" kann nicht gelesen werden."));
            return false;
        }
        return true;
    }
    QString error;
    m_series = std::make_unique<TrpFileSeries>();
    if (!m_series->open(trpExportFileName(sFile), chkAppend->isChecked(), exportOptions().TRP_Version, error, true)) {
        setGloText(GloError, error);
        return false;
    }
    return true;
}

void TfrmTransie::runObjects()
{
    iCount = 0;
    iCount0 = countObjects();
    m_trsSeries.clear();
    m_trsBatch.reset();
    m_series.reset();
    // Set up before prepareRun, so a setup that stops halfway is cleaned up too, as is every later
    // return or exception. After a commit it merely releases the objects.
    const auto dropAll = qScopeGuard([this] {
        // Whatever was not committed stays as it was.
        m_series.reset();
        m_trsSeries.clear();
        m_trsBatch.reset();
        dsTemp = nullptr;
        // The writer belongs to a series that has just been destroyed, so the pointer must not
        // outlive it.
        if (trReplica)
            trReplica->f = nullptr;
        transportExportReplicaClose(m_dsTemp, trReplica, QString(), false, bResult);
    });
    if (!prepareRun()) {
        bResult = false;
        return;
    }
    progress = progressStart(parentWidget(), windowTitle() + QStringLiteral(": ") + sExportName,
        QStringLiteral("Transport-Replikation..."), iCount0, true);
    // Destroyed before dropAll, as guards unwind in reverse order: the progress window closes
    // before the replication is taken down.
    const auto closeProgress = qScopeGuard([this] {
        if (progress)
            progress->close();
        progress = nullptr;
    });
    // The key comes from the main table's primary key as the definition names it. If the query
    // lacks that field, MAIN_ID is tried, and without either no object can be identified.
    sKeyField = trReplica->sMainPrimKey;
    if (!hasField(ds1, sKeyField))
        sKeyField = QStringLiteral("MAIN_ID");
    if (!hasField(ds1, sKeyField)) {
        setGloText(GloError,
            QStringLiteral("Das Schlüsselfeld ") + strUpperSys(sKeyField)
                + QStringLiteral("/ID ist nicht in der Abfrage enthalten. Der Export kann nicht durchgeführt werden."));
        bResult = false;
        // Counts as cancelled, so Execute ends after the message instead of showing the dialog
        // again.
        m_cancelled = true;
        return;
    }
    // Caught here and not left to run(), so that bResult is already false when dropAll passes it
    // to transportExportReplicaClose.
    try {
        exportObjects();
    } catch (const Exception &E) {
        ShowException(E, this, QStringLiteral("actOkExecute()"));
        bResult = false;
    }
    if (bResult)
        commitRun();
}

// Chooses between four ways: a visit of the tree, the current record alone, all records one by one
// in TRS mode, or the whole data set in a single call.
void TfrmTransie::exportObjects()
{
    bool abort = false;
    if (tv) {
        tv->ExecForAll(rb0->isChecked(), !rb2->isChecked(),
            [this](TovkDatasource *, const QModelIndex &, const QVariant &, const QVariant &, bool &Abbruch) {
                // The key is read from the current record of ds1, not from the visitor's
                // arguments, so ds1 must stand on the visited entry.
                doExecForAll(ds1->asVariant(sKeyField), Abbruch);
            });
        return;
    }
    if (!rb0->isChecked()) {
        doExecForAll(ds1->asVariant(sKeyField), abort);
        return;
    }
    if (trsModeOn()) {
        // Every object a file of its own: the entries one by one.
        TDataSet *rows = ds1->DataSet();
        // The loop moves the form's own data set; the guard returns it to the user's record, also
        // after an exception.
        const TBookmark here = rows->GetBookmark();
        const auto back = qScopeGuard([rows, &here] {
            if (rows->BookmarkValid(here))
                rows->GotoBookmark(here);
        });
        for (rows->First(); !rows->Eof() && !abort; rows->Next())
            doExecForAll(ds1->asVariant(sKeyField), abort);
        return;
    }
    bUseDS = true;
    // dsTemp borrows the data set of ds1 for the call. The guard must give it back before dropAll
    // closes dsTemp.
    dsTemp->setDataset(ds1);
    const auto giveBack = qScopeGuard([this] {
        dsTemp->resetDataset();
        bUseDS = false;
    });
    // No single key stands for the whole data set, so it stays empty and bUseDS tells exportObject
    // to take the rows as they are.
    doExecForAll(QVariant(), abort);
}

QString TfrmTransie::objectCaption(const QVariant &KeyValue) const
{
    // With the whole data set, BEZ of the current record would name just one of many, so the empty
    // key is used instead.
    const QString bez = bUseDS ? QString() : fieldText(ds1, QStringLiteral("BEZ"));
    return bez.trimmed().isEmpty() ? KeyValue.toString() : bez;
}

// The step that all four ways share: progress, export, count, stop. Once bResult is false nothing
// more is exported and Abbruch ends the visit.
void TfrmTransie::doExecForAll(const QVariant &KeyValue, bool &Abbruch)
{
    if (progress) {
        progress->setMessage(objectCaption(KeyValue) + QStringLiteral("..."));
        // A progressBy that returns false only raises the question; after a "no" the object is
        // exported as usual.
        if (!progress->progressBy(1) && AskYesNo(QStringLiteral("Wollen Sie den Transport-Export abbrechen?"))) {
            bResult = false;
            m_cancelled = true;
        }
    }
    if (bResult && !exportObject(KeyValue))
        bResult = false;
    ++iCount;
    // The replication's own cancel stops the visit as well.
    if (bResult && gloBool(QStringLiteral("GloCancel"))) {
        bResult = false;
        m_cancelled = true;
    }
    if (!bResult)
        Abbruch = true;
}

bool TfrmTransie::exportObject(const QVariant &KeyValue)
{
    const QString key = KeyValue.toString();
    TrpFileSeries *series = m_series.get();
    QString trsName;
    if (trsModeOn()) {
        // In TRS mode each object gets a file in the folder of the batch file, opened without
        // appending.
        trsName = trsObjectFileName(trReplica->sMainTable, fieldText(ds1, QStringLiteral("BEZ")), key);
        auto own = std::make_unique<TrpFileSeries>();
        QString error;
        if (!own->open(GetFileDir(sTRSFile) + trsName, false, exportOptions().TRP_Version, error, true)) {
            setGloText(GloError, error);
            return false;
        }
        series = own.get();
        // Kept until commitRun; moving the owner leaves the raw pointer in series valid.
        m_trsSeries.push_back(std::move(own));
    }
    // The run's series takes every block; it is committed or dropped as a whole.
    trReplica->f = &series->writer();
    // iCount is raised only after the export: with iCount0 = 3 the third object sees 2, and 2 + 1
    // >= 3 makes it the last. In TRS mode every object is the last of its own file.
    const bool last = trsModeOn() || iCount + 1 >= iCount0;
    bool ok = false;
    if (sObjekt.compare(QLatin1String("frmKat"), Qt::CaseInsensitive) == 0 && !bUseDS)
        ok = exportCatalogueObject(series->fileName(), last);
    else
        ok = trReplica->transportExportReplica(
            dsTemp, series->fileName(), exportOptions(), key, sExportName, bUseDS, true, last, bUseDS);
    if (trReplica)
        trReplica->f = nullptr;
    // Many objects must not hold a file open each until the end.
    if (trsModeOn())
        series->writer().Close();
    // Only a written object gets a line in the batch file.
    if (ok && trsModeOn())
        addTrsBatchEntry(*m_trsBatch, trsName, trReplica->sMainTable, trReplica->sMainPrimKey, key);
    return ok;
}

// Loads the rows of the catalogue select into dsTemp and exports them as a data set, hence the
// empty key.
bool TfrmTransie::exportCatalogueObject(const QString &File, bool bLast)
{
    const QString sql = TfrmovkStdForm::getKatalogSelect(ds1);
    if (sql.trimmed().isEmpty() || data_request(conn, dsTemp, sql, QString(), QString(), true) != 0) {
        ShowError(QStringLiteral("Fehler bei Transportreplikation: ") + gloText(QStringLiteral("GloReconcileText"))
            + CRLF + sql);
        return false;
    }
    // Kept across init and put back afterwards, so the export still writes into the current
    // series.
    TTRP_Writer *writer = trReplica->f;
    if (!trReplica->init(conn, dsTemp->TableName()))
        return false;
    trReplica->f = writer;
    return trReplica->transportExportReplica(
        dsTemp, File, exportOptions(), QString(), sExportName, true, true, bLast, false);
}

// The batch file comes last, so it names new objects only after all their files were committed.
// The first failure leaves its text in GloError and stops.
void TfrmTransie::commitRun()
{
    QString error;
    if (m_series && !m_series->commit(error)) {
        setGloText(GloError, error);
        bResult = false;
        return;
    }
    for (const auto &series : m_trsSeries)
        if (!series->commit(error)) {
            setGloText(GloError, error);
            bResult = false;
            return;
        }
    if (m_trsBatch) {
        try {
            m_trsBatch->UpdateFile();
        } catch (const EIniFileException &E) {
            setGloText(GloError, E.message());
            bResult = false;
        }
    }
}

// --- Step 8 --------------------------------------------------------------------------------------------------------

void TfrmTransie::finishRun()
{
    // The open, zip and mail switches apply to the single transport file only. runObjects has
    // released its series by now.
    if (trsModeOn())
        ShowInfo(QStringLiteral("Export im TRS-Modus abgeschlossen."));
    else
        finishExportFile(trpExportFileName(sFile), chkAutoOpen->isChecked(), chkAutoZip->isChecked(),
            chkAutoEMail->isChecked(), true);
}
