#pragma once

// The object log-in: objects open only to a group of numbered users (a code prefix and a count), each of whom
// logs in with the password of his user row of the chosen client.

#include <QString>

class TovkCustomConnection;
class TovkDatasource;

// The text of every refused log-in: it never tells which of user, client or password was wrong.
extern const QString ObjectLoginRefused;

// Whether the upper-cased user code is Prefix + number for number 1 .. Count ("01" .. "09", then plainly).
bool isObjectLoginUser(const QString &UserCode, const QString &Prefix, int Count);

// Whether Password is the password of the live user UserCode (kind 3, not a selection) of the client ClientCode
// (kind 1). User code and client key are bound; the stored hash is compared without regard to case, and a user
// without a stored password never logs in.
bool objectLoginValid(TovkCustomConnection *Connection, TovkDatasource *DataSource, const QString &UserCode,
    const QString &ClientCode, const QString &Password);
