/*
 * Routes a plain procedure to the recorder created last. Each recorder remembers the one before it
 * and puts it back, so nested recorders must go in reverse order of creation.
 */
#include "tests/support/RecordingCallBack.h"

namespace {

RecordingCallBack *live = nullptr;

} // namespace

RecordingCallBack::RecordingCallBack()
    : m_previous(live)
{
    live = this;
}

RecordingCallBack::~RecordingCallBack()
{
    live = m_previous;
}

TovkCallBack RecordingCallBack::callBack()
{
    return &RecordingCallBack::record;
}

QList<RecordingCallBack::Call> RecordingCallBack::callsOf(int ProcId) const
{
    QList<Call> found;
    for (const Call &call : m_calls)
        if (call.procId == ProcId)
            found << call;
    return found;
}

void RecordingCallBack::record(int ProcId, TovkParams &Params)
{
    if (!live)
        return;
    // Recorded first, because the handler may change the array or raise.
    live->m_calls << Call { ProcId, Params };
    if (live->m_handler)
        live->m_handler(ProcId, Params);
}
