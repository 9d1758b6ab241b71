/*
 * Reads a batch file and hands its entries one by one to the transport import or the batch export.
 * Both directions go through runEntries, which owns the progress display and the questions after a
 * cancel or a failure; a callback handles the single entry and answers with an EntryOutcome.
 * BatchRun carries the state shared along the way, above all the failures. GloCancel and GloError
 * are global, so the first is cleared before the run and the second is set again after it.
 */
#include "lib/transport/TransportBatch.h"

#include "lib/data/GloParams.h"
#include "lib/files/ExportFinish.h"
#include "lib/foundation/FileNames.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/transport/TransportImport.h"
#include "lib/transport/TrpBatchExport.h"
#include "lib/transport/TrpProgress.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"
#include "platform/ini/ovkIniFile.h"

#include <QFileInfo>

#include <functional>

namespace {

// Also the middle part of the cancel question: "Wollen Sie den Transport-Stapel-Import abbrechen?"
const QString title = QStringLiteral("Transport-Stapel-Import");
const QString exportTitle = QStringLiteral("Transport-Stapel-Export");

QString formatHelp(const QString &BatchFile)
{
    return QStringLiteral("In der Datei ") + BatchFile + QStringLiteral(" wurden keine gültigen Einträge gefunden.")
        + CRLF + CRLF + QStringLiteral("Eine Transport-Stapeldatei (TRS) hat folgenden Aufbau:") + CRLF + CRLF
        + QStringLiteral("[Files]") + CRLF + QStringLiteral("1 = datei1.trp") + CRLF + QStringLiteral("2 = datei2.trp")
        + CRLF + QStringLiteral("3 = datei3.trp") + CRLF + QStringLiteral("...");
}

// Remembers the last failure of the run: a later success empties GloError, the run's result must not forget it.
class BatchFailures {
public:
    void fail(const QString &Text)
    {
        m_last = Text;
        setGloText(QStringLiteral("GloError"), Text);
    }
    // A null text means that no failure was recorded in this run.
    bool any() const { return !m_last.isNull(); }
    void finish() const
    {
        if (any())
            setGloText(QStringLiteral("GloError"), m_last);
    }

private:
    QString m_last;
};

} // namespace

// The line "1 = a.trp;x -- note" gives "a.trp": the text after the first "=", cut at "--", then up
// to the first ";", trimmed. Without "=" indexOf yields -1 and mid(0) takes the whole line;
// without "--" left(-1) keeps the whole value. Lines that end up blank are dropped, so the result
// can be shorter than the section.
QStringList transportBatchFiles(const QString &BatchFile)
{
    const TMemIniFile ini(BatchFile);
    QStringList lines;
    ini.ReadSectionValues(QStringLiteral("Files"), lines);
    // Relative names count from the batch file's folder, so the working directory of the program
    // does not matter.
    const QString folder = QFileInfo(BatchFile).absolutePath();
    QStringList files;
    for (const QString &line : lines) {
        QString value = line.mid(line.indexOf(u'=') + 1);
        value = value.left(value.indexOf(QStringLiteral("--")));
        const QString name = value.section(u';', 0, 0).trimmed();
        if (!name.isEmpty())
            files << AbsoluteFileName(name, folder);
    }
    return files;
}

namespace {

// What became of one entry: handled, failed (the run may go on after the question), or the run ends.
enum class EntryOutcome { Done, Failed, Stop };

// One object per call of transportBatchCheck. The entry handlers and runEntries both record into
// failures, and the caller reads them only after the loop.
struct BatchRun {
    QString batchFile;
    QString title;
    bool askOnError;
    BatchFailures failures;
};

// Imports one listed file; a file already handled in this run is passed over.
EntryOutcome importEntry(BatchRun &Run, const QString &File, bool Last, QStringList &Handled,
    const std::function<bool(const QString &)> &Import)
{
    if (Handled.contains(File))
        return EntryOutcome::Done;
    // Noted before the file is even looked for: a missing file listed twice is reported once, and
    // a file whose import failed is not tried again by a later line.
    Handled << File;
    if (!QFileInfo::exists(File)) {
        const QString missing
            = QStringLiteral("Die Transport-Datei ") + File + QStringLiteral(" wurde nicht gefunden.");
        Run.failures.fail(missing);
        // After the last entry there is nothing left to go on with, so a plain message takes the
        // place of the question.
        if (Last) {
            ShowInfo(missing);
            return EntryOutcome::Stop;
        }
        if (!AskYesNo(missing + QStringLiteral(" Wollen Sie den Transport-Import trotzdem fortsetzen?")))
            return EntryOutcome::Stop;
        // Done, not Failed: the user has already answered, and Failed would make runEntries ask a
        // second time. The run still ends as a failure because the text is recorded in
        // Run.failures.
        return EntryOutcome::Done;
    }
    return Import(File) ? EntryOutcome::Done : EntryOutcome::Failed;
}

// The entries one after another, with the questions after a cancel and after a failure.
bool runEntries(BatchRun &Run, int Count, bool bProgress, const std::function<EntryOutcome(int, bool)> &Handle)
{
    // Turns false only when the user confirms the cancel. After Stop or a failure it stays true,
    // so the caller must look at Run.failures as well.
    bool result = true;
    TrpProgress progress(bProgress);
    progress.run(Run.title, QStringLiteral("Transport-Stapel vorbereiten..."), Count, [&] {
        for (int i = 0; i < Count; ++i) {
            // Counts the entry before this one. It stands at the top because a handled entry
            // leaves the loop body early through continue.
            if (i > 0)
                progress.step();
            // A cancel is noticed between entries, before the next one starts. One that arrives
            // during the last entry is not asked about here.
            if (progress.canceled() || gloBool(QStringLiteral("GloCancel"))) {
                if (AskYesNo(QStringLiteral("Wollen Sie den ") + Run.title + QStringLiteral(" abbrechen?"))) {
                    result = false;
                    break;
                }
                // Both marks of the cancel are taken back, otherwise the same question would come
                // again before the next entry.
                setGloBool(QStringLiteral("GloCancel"), false);
                progress.resume();
            }
            const bool last = i == Count - 1;
            const EntryOutcome outcome = Handle(i, last);
            if (outcome == EntryOutcome::Stop)
                break;
            if (outcome == EntryOutcome::Done)
                continue;
            // Takes over the text the failed entry left in GloError before a following entry can
            // replace it.
            Run.failures.fail(gloText(QStringLiteral("GloError")));
            if (last)
                break;
            // The one question after a failure; the next entry does not ask again.
            if (!Run.askOnError
                || !AskYesNo(QStringLiteral("Bei der Abarbeitung der Stapeldatei ") + Run.batchFile
                    + QStringLiteral(" traten Fehler auf:") + CRLF + gloText(QStringLiteral("GloError")) + CRLF + CRLF
                    + QStringLiteral("Wollen Sie die Abarbeitung der Stapeldatei fortsetzen?")))
                break;
        }
    });
    return result;
}

} // namespace

bool transportBatchCheck(QWidget *Owner, TovkCustomConnection *Connection, TovkProtokoll *Prot,
    TovkDatasource *DataSource, const QString &BatchFile, bool bImport, bool bAppend, bool bOpen, bool bZip, bool bMail,
    bool bAskOnError, int DefaultImportMode, bool bNoSkipCheck, const QString &ProtFileName, bool bProgress,
    TovkProgressBar *)
{
    bool result = false;
    // Kept for the end of the function. The early returns below come before the state is changed,
    // so they have nothing to restore.
    const bool hourglass = HourglassSuspended();
    try {
        BatchRun run { BatchFile, bImport ? title : exportTitle, bAskOnError, {} };
        const QStringList files = bImport ? transportBatchFiles(BatchFile) : QStringList();
        const QList<TrpBatchEntry> entries = bImport ? QList<TrpBatchEntry>() : trpBatchExportEntries(BatchFile);
        // none_of is true for an empty list too, so a batch file without entries and one whose
        // files are all missing both end with the help text. A single existing file is enough to
        // start; the missing ones are then handled one at a time by importEntry.
        if (bImport
            && std::none_of(files.begin(), files.end(), [](const QString &F) { return QFileInfo::exists(F); })) {
            ShowInfo(formatHelp(BatchFile));
            return false;
        }
        if (!bImport && entries.isEmpty()) {
            showBatchExportHelp(BatchFile);
            return false;
        }
        // Exactly the files the entries write; nothing is deleted when one of them cannot be.
        if (!bImport && !bAppend && !deleteBatchExportFiles(entries))
            return false;
        SetHourglassSuspended(true);
        // A cancel left over from an earlier action would otherwise raise the cancel question
        // before the first entry.
        setGloBool(QStringLiteral("GloCancel"), false);
        QStringList handled;
        if (bImport) {
            result = runEntries(run, int(files.size()), bProgress, [&](int i, bool last) {
                return importEntry(run, files.at(i), last, handled, [&](const QString &file) {
                    return TransportImport(Connection, Prot, file, -2, DataSource, true, Owner, false, bNoSkipCheck,
                        ProtFileName, bProgress);
                });
            });
        } else {
            result = runEntries(run, int(entries.size()), bProgress, [&](int i, bool last) {
                return exportBatchEntry(Connection, DataSource, BatchFile, entries.at(i), DefaultImportMode, last)
                    ? EntryOutcome::Done
                    : EntryOutcome::Failed;
            });
        }
        // Has to follow the loop: a successful export empties GloError, so an earlier failure is
        // put back here.
        run.failures.finish();
        // A recorded failure outweighs the loop's own result. The finishing steps for the last
        // file run only after an export without failure or cancel; entries cannot be empty there,
        // as that case returned above.
        if (run.failures.any())
            result = false;
        else if (result && !bImport)
            finishExportFile(entries.last().file, bOpen, bZip, bMail, false);
    } catch (const Exception &E) {
        // The run did not complete: whatever it reached, the result is a failure.
        result = false;
        setGloText(QStringLiteral("GloError"), E.message());
        ShowException(E, nullptr, QStringLiteral("transportBatchCheck()"));
    }
    // Also reached after a caught Exception, as the handler does not throw on.
    SetHourglassSuspended(hourglass);
    return result;
}
