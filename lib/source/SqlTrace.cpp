/*
 * Gathers the trace of one request in m_text and writes it out in one go. start sets the text anew
 * and the other steps append to it, so start has to come first and write last.
 */
#include "lib/source/SqlTrace.h"

#include "lib/data/GloParams.h"
#include "lib/data/ovkSecretMask.h"
#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvTextPos.h"
#include "platform/core/LineBreak.h"

#include <QDir>

bool SqlTrace::on()
{
    return gloBool(QStringLiteral("GloSQLtraceOn"));
}

QString SqlTrace::fileName()
{
    return QDir(gloText(QStringLiteral("GloTempPath"))).filePath(QStringLiteral("sqlTrace.txt"));
}

void SqlTrace::start(TDateTime Now)
{
    if (on())
        m_text = CRLF + CRLF + QStringLiteral("SQL-DataRequest: ") + DateTimeToStrDE(Now) + CRLF;
}

void SqlTrace::addLine(const QString &Text)
{
    if (on())
        m_text += Text + CRLF;
}

void SqlTrace::finished(TDateTime Now, qint64 ElapsedMs, bool LogChanges)
{
    // The elapsed milliseconds become a time on day 0: 65000 is written as 00:01:05.
    if (on())
        m_text += QStringLiteral("beendet : ") + DateTimeToStrDE(Now) + CRLF + QStringLiteral("Dauer   : ")
            + DurationStr(0, DateTimeParts::composeDateTime(0, ElapsedMs)) + QStringLiteral(" LogChanges=")
            + (LogChanges ? QStringLiteral("1") : QStringLiteral("0"));
}

void SqlTrace::failed(TDateTime Now, const QString &Message)
{
    if (on())
        m_text += QStringLiteral("Fehler: ") + DateTimeToStrDE(Now) + CRLF + Message;
}

void SqlTrace::write() const
{
    // Secrets are masked here, over the whole block; until then m_text holds the statements as
    // they were passed in.
    if (on() && !m_text.isEmpty())
        FileAppendLine(fileName(), sqlWithoutSecrets(m_text));
}
