/*
 * Turns a text into a log line: passwords are masked first, the result goes to the monitor, and
 * number and time are added only for the day's file, where a failed write ends in a warning.
 */
#include "lib/data/ovkSqlLog.h"

#include "lib/data/ovkConnectIni.h"
#include "lib/data/ovkSecretMask.h"

#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "platform/core/Exception.h"

void SqlLog::write(const TovkConnectIni &Ini, const QString &Text, bool bIncLfdNr)
{
    if (!Ini.bProtUse)
        return;
    const QString Message = sqlWithoutSecrets(Text);
    WriteLogLine(Message, QStringLiteral("CONNECT_LOG"), !bIncLfdNr, true);
    const bool blank = IsEmptyText(Message);
    // A blank text uses up no number and gets no time; it reaches the file as it stands.
    if (blank && !Ini.bProt2File)
        return;
    QString line = Message;
    if (!blank) {
        // Both forms are five characters wide, so the times line up as far as number 99999.
        const QString number = bIncLfdNr ? strPadRight(QString::number(++iProtLfdnr), 5, QLatin1Char(' '))
                                         : QString(5, QLatin1Char(' '));
        line = number + QLatin1Char(' ') + NowStr() + QStringLiteral("   ") + Message;
    }
    if (Ini.bProt2File)
        appendToFile(Ini.sProtFile + TodayFileStr() + QStringLiteral(".txt"), line);
}

void SqlLog::appendToFile(const QString &FileName, const QString &Line)
{
    try {
        FileAppendLine(FileName, Line);
    } catch (const Exception &E) {
        // Every statement writes a line: one report per file is enough.
        if (!m_failedFiles.contains(FileName)) {
            // The name carries the day, so a lasting failure is reported again for the next day's
            // file.
            m_failedFiles.insert(FileName);
            IntWarning(QStringLiteral("sqlLog: ") + E.message());
        }
    }
}
