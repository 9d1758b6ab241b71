#pragma once

// The user table vis_s50: clients (kind 1), groups and users (kind 3) of a client, looked up by code, read by key,
// and a user's stored password. Codes are compared upper-cased; codes and keys are bound, never written into the
// statement, and a key that is no integer finds nothing.

#include <QString>

class TovkCustomConnection;
class TovkDatasource;

// The "sid" of the live row of kind SKZ with Code, empty when there is none. Any kind but "1" belongs to the
// client MandantSID; an empty MandantSID is an error ("MandantSID ist leer.").
QString GetS50SID(TovkCustomConnection *Connection, TovkDatasource *DataSource, const QString &SKZ, const QString &Code,
    const QString &MandantSID);
// The values of Fields (";"-separated) of the row SID, joined by ";"; empty for an empty SID.
QString GetS50Value(
    TovkCustomConnection *Connection, TovkDatasource *DataSource, const QString &SID, const QString &Fields);
// Stores the hash of Password for the live user Code of the client MandantSID; true when it was written.
bool SetS50Passw(TovkCustomConnection *Connection, TovkDatasource *DataSource, const QString &Code,
    const QString &Password, const QString &MandantSID);

// Whether Text is a key the statements can bind: an integer.
bool isS50Key(const QString &Text);
