#pragma once

// The stop watch of a standard form: nested starts count levels, and only the outermost reading stops it.

#include <QElapsedTimer>
#include <QString>

class TStdFormStopWatch {
public:
    // True when it started; false when it was running already (one more level).
    bool start();
    // While levels are open one is closed and the text is empty. Otherwise the time since StartTick (a reading of
    // tick()) as "mm:ss.zzz", or, for 0, since the start, which also stops the watch.
    QString stopTimeString(qint64 StartTick);
    void reset();
    bool isRunning() const { return m_startTick != 0; }
    // Milliseconds of a monotonic clock, never 0.
    static qint64 tick();

private:
    qint64 m_startTick = 0;
    int m_nesting = 0;
};
