#pragma once

// The SQL of a user's record lists (table vis_s5011) and the conditions for the favourite establishments that
// the filter dialog offers.

#include <QString>

// The statement that selects the user's favourites (modus 1) of the table TableName: with Fields "select " +
// Fields, with IdOnly the keys only, otherwise key, running number, listed key and the establishment's display
// text. UserSID defaults to the global parameter GloUserSID and must be an integer, otherwise EovkException.
// For "VIS_D0101" the list of the trace parameter S5010_04_SID counts, which is reset to 1035001 while it is no
// key of digits only. The whole statement is in upper case.
void GetUserListSQL(const QString &TableName, const QString &UserSID, bool IdOnly, const QString &Fields, QString &SQL);

// "(" + Alias + ".id in (" + the keys of the user's favourites + "))" in upper case; blank arguments give
// "VIS_D0101", "D0101" and GloUserSID.
void GetFavoritesFilter(const QString &TableName, const QString &Alias, const QString &UserSID, QString &Filter);

// "(not " + the favourite establishments of the current user + ")".
void GetNotFavoritesFilter(QString &Filter);
