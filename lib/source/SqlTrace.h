#pragma once

// The SQL trace of one data request: a block appended to "sqlTrace.txt" in GloTempPath. GloSQLtraceOn is read
// anew at each step, so switching it mid-request leaves out what follows. Passwords never reach the file.

#include "platform/core/DateTimeValue.h"

#include <QString>

class SqlTrace {
public:
    // A blank line and "SQL-DataRequest: " with the start time.
    void start(TDateTime Now);
    // Text and CR LF.
    void addLine(const QString &Text);
    // "beendet : ", the time, "Dauer   : ", the milliseconds elapsed as hh:mm:ss, and " LogChanges=" with 0 or 1.
    void finished(TDateTime Now, qint64 ElapsedMs, bool LogChanges);
    // "Fehler: ", the time and the message.
    void failed(TDateTime Now, const QString &Message);
    // Appends the block to the file.
    void write() const;

    static bool on();
    static QString fileName();

private:
    QString m_text;
};
