#pragma once

// The progress display of a transport run on the process-wide progress manager, whose window the programs
// install. The run reports byte positions of its file and asks its own question after a cancel, so the manager's
// own question is off while the run shows. Without a manager, or when no display is wanted, the work runs plainly
// and nothing is ever cancelled.

#include <QString>

#include <functional>

class TProgress;

class TrpProgress {
public:
    explicit TrpProgress(bool Wanted)
        : m_wanted(Wanted)
    {
    }
    TrpProgress(const TrpProgress &) = delete;
    TrpProgress &operator=(const TrpProgress &) = delete;

    // Runs Work under a progress of Max steps (a nested one when another progress runs); a failure of Work
    // reaches the caller.
    void run(const QString &Caption, const QString &Info, qint64 Max, const std::function<void()> &Work);
    void setInfo(const QString &Text);
    void setPos(qint64 Pos);
    void step();
    // True once the user has cancelled the display.
    bool canceled() const;
    // The user goes on after a cancel.
    void resume();

private:
    bool m_wanted;
    TProgress *m_progress = nullptr;
    // Positions are shifted right by this many bits, so that a large file fits the bar's int range.
    int m_shift = 0;
};
