#pragma once

// The user check of a log-in: the login name and password against the user table of the chosen client, and the
// global parameters of user and client that a successful check loads into the context.

#include <QString>
#include <QStringList>

class TovkCustomConnection;

// The information of every refused name or password: it never tells which of the two was wrong.
extern const QString UserCheckRefused;

// Checks LoginName with Password (or with PasswordHash when given) for the client MandantCode and loads the user
// context; true for a valid log-in. Refusals are shown and their reason is kept in GloError. A blank password or
// a user without stored password never passes; validity counts whole days. On false UserSID and MandantSID are
// empty.
bool LoadUserContext(TovkCustomConnection *Connection, const QString &LoginName, const QString &Password,
    const QString &PasswordHash, QString &ProfileSID, QString &MandantSID, QString &UserSID,
    const QString &MandantCode);

// Whether the last LoadUserContext succeeded.
bool userContextLoaded();

// The global parameters a user check writes.
const QStringList &userContextParams();

// Keeps the user-context parameters while it lives and puts them back when it goes, so that checking another
// user's password leaves the context as it was; with a connection, also the user its writes are stamped with.
class UserContextKeeper {
public:
    explicit UserContextKeeper(TovkCustomConnection *Connection = nullptr);
    ~UserContextKeeper();
    UserContextKeeper(const UserContextKeeper &) = delete;
    UserContextKeeper &operator=(const UserContextKeeper &) = delete;

private:
    QStringList m_values;
    bool m_loaded;
    TovkCustomConnection *m_connection;
    QString m_updUser;
};
