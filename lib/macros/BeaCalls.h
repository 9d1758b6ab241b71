#pragma once

// The outside establishment library ovkBEA of the plug-in folder, in its modes "BT" and "BS": it lets the user
// choose an establishment and answers through the user parameters "BEA"/"Result".

#include <QString>

class TovkCustomConnection;

// True when the library ran and answered a record key, which D0101ID then holds; its message is shown (as error
// when it failed). The database object code is the library's while it runs and comes back afterwards.
bool execBeaBT(TovkCustomConnection *Connection, QString &D0101ID);
bool execBeaBS(TovkCustomConnection *Connection, QString &D0101ID);
