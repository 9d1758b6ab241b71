#include "lib/transport/TransportBatch.h"

#include "lib/data/GloParams.h"
#include "lib/foundation/FileNames.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/transport/TransportImport.h"
#include "lib/transport/TrpProgress.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"
#include "platform/ini/ovkIniFile.h"

#include <QFileInfo>

namespace {

const QString title = QStringLiteral("Transport-Stapel-Import");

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

QStringList transportBatchFiles(const QString &BatchFile)
{
    const TMemIniFile ini(BatchFile);
    QStringList lines;
    ini.ReadSectionValues(QStringLiteral("Files"), lines);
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

bool transportBatchCheck(QWidget *Owner, TovkCustomConnection *Connection, TovkProtokoll *Prot,
    TovkDatasource *DataSource, const QString &BatchFile, bool bImport, bool bAskOnError, bool bNoSkipCheck,
    const QString &ProtFileName, bool bProgress)
{
    if (!bImport)
        return false;
    bool result = false;
    const bool hourglass = HourglassSuspended();
    try {
        const QStringList files = transportBatchFiles(BatchFile);
        if (std::none_of(files.begin(), files.end(), [](const QString &F) { return QFileInfo::exists(F); })) {
            ShowInfo(formatHelp(BatchFile));
            return false;
        }
        SetHourglassSuspended(true);
        setGloBool(QStringLiteral("GloCancel"), false);
        result = true;
        BatchFailures failures;
        QStringList handled;
        TrpProgress progress(bProgress);
        progress.run(title, QStringLiteral("Transport-Stapel vorbereiten..."), files.size(), [&] {
            for (int i = 0; i < files.size(); ++i) {
                if (i > 0)
                    progress.step();
                if (progress.canceled() || gloBool(QStringLiteral("GloCancel"))) {
                    if (AskYesNo(QStringLiteral("Wollen Sie den ") + title + QStringLiteral(" abbrechen?"))) {
                        result = false;
                        break;
                    }
                    progress.resume();
                }
                const QString &file = files.at(i);
                if (handled.contains(file))
                    continue;
                handled << file;
                const bool last = i == files.size() - 1;
                if (!QFileInfo::exists(file)) {
                    const QString missing
                        = QStringLiteral("Die Transport-Datei ") + file + QStringLiteral(" wurde nicht gefunden.");
                    failures.fail(missing);
                    if (last) {
                        ShowInfo(missing);
                        break;
                    }
                    if (!AskYesNo(missing + QStringLiteral(" Wollen Sie den Transport-Import trotzdem fortsetzen?")))
                        break;
                    continue;
                }
                if (TransportImport(Connection, Prot, file, -2, DataSource, true, Owner, false, bNoSkipCheck,
                        ProtFileName, bProgress))
                    continue;
                failures.fail(gloText(QStringLiteral("GloError")));
                if (last)
                    break;
                // The one question after a failure; the next entry does not ask again.
                if (!bAskOnError
                    || !AskYesNo(QStringLiteral("Bei der Abarbeitung der Stapeldatei ") + BatchFile
                        + QStringLiteral(" traten Fehler auf:") + CRLF + gloText(QStringLiteral("GloError")) + CRLF
                        + CRLF + QStringLiteral("Wollen Sie die Abarbeitung der Stapeldatei fortsetzen?")))
                    break;
            }
        });
        failures.finish();
        if (failures.any())
            result = false;
    } catch (const Exception &E) {
        // The run did not complete: whatever it reached, the result is a failure.
        result = false;
        setGloText(QStringLiteral("GloError"), E.message());
        ShowException(E, nullptr, QStringLiteral("transportBatchCheck()"));
    }
    SetHourglassSuspended(hourglass);
    return result;
}
