#pragma once

// The SQL log of a connection: each line goes to the debug monitor and, when the settings say so, into a file per
// day. Numbered lines count for the life of the connection. A file that cannot be written never stops the
// statement its line describes: it is reported once as an internal warning, and its lines are lost.

#include <QSet>
#include <QString>

class TovkConnectIni;

class SqlLog {
public:
    // Nothing unless the settings switch the log on; no password reaches the log.
    void write(const TovkConnectIni &Ini, const QString &Text, bool bIncLfdNr);

private:
    void appendToFile(const QString &FileName, const QString &Line);

    int iProtLfdnr = 0;
    QSet<QString> m_failedFiles;
};
