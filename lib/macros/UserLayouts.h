#pragma once

// The layouts a user saves for report templates (kind 1), match definitions (kind 2) and other things (kind 3) in
// vis_s5010. A saved layout counts only while it is not older than its template.

#include <QString>

class TovkCustomConnection;

// The field FieldName of the user's saved row, read from the cached data set of GloS5010_SQL; Default when there is
// no lookup cache, no such row, or the row is older than its template. UserKey defaults to GloUserSID.
QString getUserLayout(TovkCustomConnection *Connection, int Kind, const QString &Code, const QString &Default,
    const QString &S5200Key, const QString &S1711Key, const QString &UserKey, const QString &FieldName);
// Stores Layout in the user's row (the first one found, else a new one); an empty layout marks the user's rows
// deleted. True when the changes were applied.
bool saveUserLayout(TovkCustomConnection *Connection, int Kind, const QString &Code, const QString &Layout,
    const QString &S5200Key, const QString &S1711Key);
