#pragma once

// The session context of the database package ovk_sys: the establishment, the client and user, the object code and
// the history triggers. Each call runs one block through the statement runner, only on a connected connection.

#include <QString>

class TovkCustomConnection;

bool dbSetD0101ID(TovkCustomConnection *Connection);
// A super administrator sends the client -1.
bool dbInitGlobalVars(TovkCustomConnection *Connection);
// Sends the part of the code before the first "@" and keeps it in GloDB_ObjCode; nothing when GloDB_ObjCode already
// equals the code.
bool dbSetObjCode(TovkCustomConnection *Connection, const QString &ObjCode);
bool dbSetHistTrigger(TovkCustomConnection *Connection, bool On);
