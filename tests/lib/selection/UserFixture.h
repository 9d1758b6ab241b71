/*
 * Fills a test database with clients, groups and users and gives the tests a short way to log on
 * to it. The data is written once for the whole suite, while connection and configuration are set
 * up for each test, so a change to a row stays visible to later tests. A log-on through check()
 * leaves the returned keys in the members, where the test compares them.
 */
#pragma once

// A test database with a system client and its super-admin, the client AMT with its register object, department
// entry and roles, and the user MEIER (password "Geheim") of AMT; a logged-on connection and a scripted user.

#include "lib/foundation/qzvCipher.h"
#include "lib/selection/UserContext.h"
#include "tests/lib/source/RequestFixture.h"

class UserFixture : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        createDatabase("");
        // In vis_s50 the skz tells the kind of row: 1 client, 2 group, 3 user. s50_sid00 points to
        // the client and s50_sid0 to the group, so user 12 belongs to client 10 and group 11. Rows
        // 12 and 13 share one password; 14 repeats the code MEIER in the system client.
        db->exec(QStringLiteral(
            "INSERT INTO vis_s50 (sid, code, bez, skz, s50_sid00, s50_sid0, s52_sid, passwort, d0101_id, d0102_id,"
            " params) VALUES"
            " (1, 'SYSTEM', 'System', 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
            " (2, 'SYSTEM', 'Systemgruppe', 2, 1, NULL, NULL, NULL, NULL, NULL, NULL),"
            " (3, 'ADMIN', 'Super-Admin', 3, 1, 2, NULL, '%1', NULL, NULL, NULL),"
            " (10, 'AMT', 'Amt', 1, NULL, NULL, NULL, NULL, 'OBJ1', NULL, 'mp=1'),"
            " (11, 'SACHB', 'Sachbearbeitung', 2, 10, NULL, NULL, NULL, NULL, NULL, NULL),"
            " (12, 'MEIER', 'Hans Meier', 3, 10, 11, 5, '%2', NULL, 'P1', 'up=1'),"
            " (13, 'O''NEIL', '', 3, 10, 11, NULL, '%2', NULL, NULL, NULL),"
            " (14, 'MEIER', 'Meier im System', 3, 1, 2, NULL, '%3', NULL, NULL, NULL);"
            "UPDATE vis_s50 SET id = 'S50-' || sid;"
            "INSERT INTO vis_d0101 (id, skz, glo_a24_sid, kom_tel, kom_email, kom_internet) VALUES"
            " ('OBJ1', 7, 276, '0301', 'amt@example.de', 'www.amt.example.de');"
            "INSERT INTO glo_a24 (sid, iso, bez) VALUES (276, 'DE', 'Deutschland');"
            "INSERT INTO vis_d010200 (id, code, kuerzel, d0101_id, d0102_id, kom_tel, kom_email) VALUES"
            " ('E1', 'ABT1', 'A1', 'OBJ1', 'P1', '0302', ' ');"
            "INSERT INTO vis_d0102 (id, bez) VALUES ('P1', 'Sachgebiet Meier');"
            "INSERT INTO vis_s52 (sid, code, bez) VALUES (5, 'R1', 'Zulassung'), (6, 'R2', 'Aufsicht');"
            "INSERT INTO vis_s5001 (s50_sid, s52_sid) VALUES (12, 5), (12, 6);")
                     .arg(PasswordHash(QStringLiteral("admin")), PasswordHash(QStringLiteral("Geheim")),
                         PasswordHash(QStringLiteral("System"))));
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        host->setConfig(QStringLiteral("app"), QStringLiteral("CheckSystemTime"), QStringLiteral("0"));
        // These two name rows 1 and 3. The super-admin must be found before anyone can log on.
        setGlo("GloDBAMandant", QStringLiteral("SYSTEM"));
        setGlo("GloDBAUser", QStringLiteral("ADMIN"));
    }

    // LoadUserContext for the client AMT; the keys it returns land in the members.
    bool check(const QString &name, const QString &password, const QString &client = QStringLiteral("AMT"))
    {
        // The empty argument is the place of a ready-made hash; left empty, the password is what
        // counts.
        return LoadUserContext(conn.get(), name, password, QString(), profile, mandantSID, userSID, client);
    }

    QString profile;
    QString mandantSID;
    QString userSID;
};
