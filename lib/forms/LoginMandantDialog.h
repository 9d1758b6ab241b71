#pragma once

// The log-in dialog with client choice, which lives in the selection library above the forms: it installs its
// routine here. Tests answer it with a scripted routine.

#include <QString>

#include <functional>

class TovkCustomConnection;

// True when the user confirmed; User, Password and Mandant then hold what was entered.
using TShowLoginMandant = std::function<bool(
    TovkCustomConnection *Connection, QString &User, QString &Password, QString &Mandant, const QString &Caption)>;

// Returns the routine installed before.
TShowLoginMandant installShowLoginMandant(TShowLoginMandant Dialog);

// Without an installed dialog no one can answer, which counts as Cancel.
bool ShowLoginMandant(
    TovkCustomConnection *Connection, QString &User, QString &Password, QString &Mandant, const QString &Caption);
