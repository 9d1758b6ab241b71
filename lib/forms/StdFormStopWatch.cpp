/*
 * Measures elapsed milliseconds on one shared monotonic clock and counts nested starts, so that
 * inner start and stop pairs leave the outer time running.
 */
#include "lib/forms/StdFormStopWatch.h"

#include "lib/foundation/qzvDates.h"

qint64 TStdFormStopWatch::tick()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    // 0 stands for "not running".
    return clock.elapsed() + 1;
}

bool TStdFormStopWatch::start()
{
    if (isRunning()) {
        ++m_nesting;
        return false;
    }
    m_startTick = tick();
    return true;
}

QString TStdFormStopWatch::stopTimeString(qint64 StartTick)
{
    if (m_nesting > 0) {
        --m_nesting;
        return QString();
    }
    // With no level open, a reading against a passed tick leaves the watch itself untouched.
    if (StartTick != 0)
        return MsecToStr(tick() - StartTick, true);
    const QString text = MsecToStr(isRunning() ? tick() - m_startTick : 0, true);
    reset();
    return text;
}

void TStdFormStopWatch::reset()
{
    m_startTick = 0;
    m_nesting = 0;
}
