#pragma once

// What the user is told when a selection cannot run because its set-up is wrong (no table, no key field, no
// connection ...): the match control only writes such faults to the internal log, and the user would see a
// button that does nothing.

#include <QString>

// The German reason for a result code of TMatchControl::Match; empty for the codes that are no fault of the
// set-up (chosen, cancelled, nothing found, a failed statement that has been shown already).
QString matchSetupFailureReason(int Code);

// Shows the reason as an error through the user-interaction service, naming the selection by Caption; true when
// the code was such a fault.
bool showMatchSetupFailure(const QString &Caption, int Code);
