#pragma once

// The department and district rights of the user whom the log-in checked, as the installation keeps them: the
// section [Rechte.<log-in name>] of settings.ini (the name in any case), with
//
//     Fachbereiche=DH          the letters of the departments the user works in ("%": all of them)
//     Bezirke=01001;01055      the keys of the districts the user works in, separated by ";"
//
// The departments are the menu level's function rights, the districts the user level's access rights, each for
// querying, reading and writing. A key that is missing grants nothing. The user's client comes from the user
// check (GloMandantSID), not from this section.

#include <QString>

class TovkCustomContext;

// Grants the rights that settings.ini keeps for User through the context. A district key that is not a number and
// a letter that is no department's (a small one among them) raise EovkException with the section's name.
void grantUserRights(const TovkCustomContext &Context, const QString &User);
