#pragma once

// Guards of an update run on the database: one run at a time per database (a session-level advisory lock, so
// that a second run never applies a script twice), the right of the logged-on user to change the schema, and
// whether the database has ever finished a structure update.

class TovkCustomConnection;

// True when this session now holds the update lock of its database (or held it already); false when another
// session holds it. The lock goes with ReleaseUpdateLock or with the session.
bool TryUpdateLock(TovkCustomConnection *Conn);
void ReleaseUpdateLock(TovkCustomConnection *Conn);

// True when the logged-on user owns the current schema or may create in it or in the database.
bool MayChangeSchema(TovkCustomConnection *Conn);

// True when the table of the catalogue version record exists, also where the log-on may not see it. The structure
// update creates it last, so a database without it is empty or was left half built.
bool CatalogueRecordTableExists(TovkCustomConnection *Conn);

// True when the run-log table VIS_D91 exists (a new database gets it from its structure update).
bool RunLogTableExists(TovkCustomConnection *Conn);
