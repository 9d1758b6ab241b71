#pragma once

// The conditions that limit a statement to the rows the logged-on user may see: access areas (column ZB),
// function areas (column FB), client, deleted state and deregistration. Rights and parameters reach the SQL
// only after they have been checked: access-area items must be digits, function-area letters letters, client
// keys numbers; anything else is left out, so that a bad value narrows and never widens.

#include <QString>

// The access-area condition for Column: the items of List (";"-separated), or the user's own areas (GloZB)
// when List is empty; with Like each item is a prefix.
QString getZBCondition(const QString &Column, bool Like, const QString &List = QString());
// getZBCondition for the column ZB of Alias, or of the establishment alias of SQL; "(1=1)" without alias.
QString getZBFilter(const QString &SQL, const QString &Alias = QString(), bool Like = false);
// The function-area condition for the rights letters; empty for blank rights.
QString getFBCondition(
    const QString &Rights, const QString &Alias, bool UseProz, const QString &Narrowing, bool IsD0101);
// getFBCondition for the user's data-level rights for queries.
QString getFBDataFilter(const QString &Alias);
QString getDeletedFilter(const QString &Alias);
// Rows of all clients (-1) and of the logged-on client; "(1=2)" when the client key is blank or no number.
QString getMandantFilter(const QString &Alias);
QString getMandantListFilter(const QString &Alias);
// Mode 0 registered, 1 deregistered, 2 all (empty), any other no condition; Column defaults to "abmeldung".
QString getAbmeldungFilter(const QString &Alias, int Mode, const QString &Column);
// The statement over the log-on's id table vis_s5011, upper-cased.
QString getIdTableSQL(const QString &Table, bool IdOnly);

// The alias of the establishment table in SQL: the hint D0101_ALIAS, else the upper-cased alias of the first
// establishment table of the from-clause; empty when there is none.
QString establishmentAlias(const QString &SQL);
// The access-area codes of a ";"-separated list that are digits, trimmed, empty ones skipped.
QStringList accessAreaItems(const QString &List);
// The characters of rights letters that may enter SQL: letters, "%" and "-".
QString rightsLetters(const QString &Rights);
