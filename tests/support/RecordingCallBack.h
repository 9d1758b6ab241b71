#pragma once

// A host callback for tests: it records every call (the process and the array as the form built it) and answers
// through a scripted handler, which may change the array in place or raise. The callback is a plain procedure, so
// one recorder is live at a time: the last one created, until it goes.

#include "host/HostCallBack.h"
#include "lib/foundation/ovkCallParams.h"

#include <QList>

#include <functional>

class RecordingCallBack {
public:
    using Call = HostCallRecord;
    using Handler = std::function<void(int ProcId, TovkParams &Params)>;

    RecordingCallBack();
    ~RecordingCallBack();
    RecordingCallBack(const RecordingCallBack &) = delete;
    RecordingCallBack &operator=(const RecordingCallBack &) = delete;

    // The procedure to hand to a form; it reaches the live recorder.
    static TovkCallBack callBack();

    // Answers every later call; without a handler the host leaves the array alone.
    void answer(Handler AHandler) { m_handler = std::move(AHandler); }
    const QList<Call> &calls() const { return m_calls; }
    // The calls of one process, in order.
    QList<Call> callsOf(int ProcId) const;
    void clear() { m_calls.clear(); }

private:
    static void record(int ProcId, TovkParams &Params);

    QList<Call> m_calls;
    Handler m_handler;
    RecordingCallBack *m_previous = nullptr;
};
