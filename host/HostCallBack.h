#pragma once

// The host's answer to the callback of the standard forms it opens. It answers what it can: process 32 with 0 (the
// object may be opened) unless it knows the object, which then answers itself; 66 and 67 with the form that
// published itself last ("GloObjFormname", "GloObjCode"); 9 by keeping the status text; 12 and 13 over the user's
// parameters, module the form's component name. Every other process is recorded and its array left alone.
//
// Settings are kept as text: binary values in Base64, Booleans "1"/"0", dates ISO, numbers in invariant form.

#include "lib/foundation/ovkCallParams.h"

#include <QList>
#include <QString>

#include <functional>

// The procedure to hand to a form.
void hostCallBack(int ProcId, TovkParams &Params);

// An object whose form the host opens itself: the answer of process 32 for it (0 opened or may be opened).
using THostObjectOpener = std::function<int(TovkCallParams &Block, bool CheckOnly)>;
void registerHostObject(const QString &Code, THostObjectOpener Opener);
void unregisterHostObject(const QString &Code);

// The calls the host did not answer, oldest first.
struct HostCallRecord {
    int procId = 0;
    TovkParams params;
};
QList<HostCallRecord> unansweredHostCalls();
void clearUnansweredHostCalls();

// The status text of a section, as process 9 left it.
QString hostStatusText(int Index);
