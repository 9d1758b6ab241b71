#pragma once

// What stands in for the import wizard while it is not built: it shows nothing and decides only what needs no
// choice of the user.

#include <QString>

class TovkCustomConnection;

// True, the package's own proposals standing, unless the duplicate search found register operators or
// establishments that the notice may be: choosing one of them is the user's, so such a notice stays open, as it
// does in a run.
bool wizardStandIn(TovkCustomConnection *Connection, const QString &D_BTS_ID);
