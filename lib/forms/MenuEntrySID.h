#pragma once

// The menu entry (vis_s5201) of an object in the user's role.

#include <QString>

class TovkCustomConnection;

// The "sid" of the menu entry of the object ObjectSID in the role of the global parameter "GloUserRole"; "-1" when
// there is none. Both keys are bound, never written into the statement.
QString menuEntrySID(TovkCustomConnection *Connection, const QString &ObjectSID);
