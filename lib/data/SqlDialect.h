#pragma once

// The framework's SQL dialect: one text for both kinds of server, with dialect sections that are kept or turned
// into comments for the connected server, and a few portable names rewritten for it. Our database is the one the
// sections call "ora"; the SQL Server branch is resolved as text only (there is no such server here).

#include <QString>

class TovkCustomConnection;

// The server kinds whose sections a text may carry.
enum class SqlDialectKind { Oracle, SqlServer };

// Keeps the sections of Kind (and of the main version VersionMain, the text of GloDBVersionMain) and comments out
// the others: "::x::" becomes "--", "::x_begin::" "/*" and "::x_end::" "*/"; markers of kept sections go.
QString applyDialectSections(const QString &SQL, SqlDialectKind Kind, const QString &VersionMain);
// sys_guid(), "::sys_guid::" and sysDate in the form of Kind.
QString replacePortableNames(const QString &SQL, SqlDialectKind Kind);

// The kind of a connection: SQL Server when it answers isADO, our database otherwise (also without one).
SqlDialectKind dialectOf(const TovkCustomConnection *Connection);
// The sections for the connection and the main version in GloDBVersionMain.
void sql_dialect_sections(const TovkCustomConnection *Connection, QString &SQL);
