#pragma once

// Guards of an update run on the database: one run at a time per database (a session-level advisory lock, so
// that a second run never applies a script twice), and the right of the logged-on user to change the schema.

class TovkCustomConnection;

// True when this session now holds the update lock of its database (or held it already); false when another
// session holds it. The lock goes with ReleaseUpdateLock or with the session.
bool TryUpdateLock(TovkCustomConnection *Conn);
void ReleaseUpdateLock(TovkCustomConnection *Conn);

// True when the logged-on user owns the current schema or may create in it or in the database.
bool MayChangeSchema(TovkCustomConnection *Conn);
