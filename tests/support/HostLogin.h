#pragma once

// The log-in of the host program on a test database: the system client SYSTEM with its super-admin ADMIN, the
// client AMT with the key -1 (that of the catalogues every client shares) and in it the user named like the
// connection file's log-on name, with the password the test connection files carry ("Geheim123"); and the
// [Login] chapter of the host's config.ini in ConfigFolder that names them.

#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QString>

inline void addHostLogin(const TestDatabase &Db, const QString &User, const QString &ConfigFolder)
{
    Db.exec(
        QStringLiteral("INSERT INTO vis_s50 (sid, id, code, bez, skz, s50_sid00, s50_sid0, passwort, deleted) VALUES"
                       " (1, 'S50-1', 'SYSTEM', 'System', 1, NULL, NULL, NULL, 0),"
                       " (2, 'S50-2', 'SYSTEM', 'Systemgruppe', 2, 1, NULL, NULL, 0),"
                       " (3, 'S50-3', 'ADMIN', 'Super-Admin', 3, 1, 2, upper(md5('ADMIN')), 0),"
                       " (-1, 'S50-AMT', 'AMT', 'Aufsichtsamt', 1, NULL, NULL, NULL, 0),"
                       " (20, 'S50-20', upper('%1'), 'Sachbearbeitung', 3, -1, NULL, upper(md5('GEHEIM123')), 0)"
                       " ON CONFLICT (sid) DO NOTHING")
            .arg(QString(User).replace(u'\'', QStringLiteral("''"))));
    QDir().mkpath(ConfigFolder);
    writeFile(ConfigFolder + QStringLiteral("/config.ini"),
        QByteArrayLiteral("[Login]\r\nDBAMandant=SYSTEM\r\nDBAUser=ADMIN\r\nMandant=AMT\r\n"));
}
