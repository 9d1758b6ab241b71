#pragma once

// The rights of the logged-on user, as the installation keeps them until the log-on reads them from the user
// context: the section [Rechte.<log-on name>] of settings.ini (the name in any case), with
//
//     Fachbereiche=DH          the letters of the departments the user works in ("%": all of them)
//     Bezirke=01001;01055      the keys of the districts the user works in, separated by ";"
//     MandantSID=-1            the key of the user's client (the global parameter GloMandantSID)
//
// The departments are the menu level's function rights, the districts the user level's access rights, each for
// querying, reading and writing. A key that is missing grants nothing.

#include <QString>

class TovkCustomContext;

// Grants the rights that settings.ini keeps for User through the context. A district key or client key that is
// not a number raises EovkException with the section's name.
void grantUserRights(const TovkCustomContext &Context, const QString &User);
