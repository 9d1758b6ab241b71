#pragma once

// The framework's connection logged on to the bench database. The connection file asks for no login data of its
// own; the log-on names the database.

#include "BenchDatabase.h"

#include "lib/data/ovkDBConnect.h"

#include <QFile>
#include <QTemporaryDir>

class BenchConnection {
public:
    BenchConnection()
    {
        const QString fileName = m_dir.filePath(QStringLiteral("conn.ini"));
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly) || file.write("[Login]\r\nOracle=0\r\n") < 0)
            benchFail(QStringLiteral("cannot write ") + fileName);
        file.close();
        conn.Init(fileName);
        QString error;
        if (conn.login(QString(), QString(), benchConninfo(), error) != 0)
            benchFail(error);
    }

    TovkODACConnection conn;

private:
    QTemporaryDir m_dir;
};
