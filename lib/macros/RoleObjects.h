#pragma once

// The role object of an object code: the object assigned to the user's active role, else the standard object.

#include <QString>

class TovkCustomConnection;

// The key of the object with that code assigned to the active role (both rows live), else the key of the standard
// object of that code; "-1" when there is none.
QString getRoleObjectSID(TovkCustomConnection *Connection, const QString &ObjCode);
