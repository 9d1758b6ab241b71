/*
 * Runs work under a progress bar and lets that work move the bar. While the work runs, m_progress
 * points to the bar local to run; outside a run it is null, so the other methods do nothing and
 * canceled is false.
 */
#include "lib/transport/TrpProgress.h"

#include "lib/runlog/Progress.h"

#include <limits>
#include <utility>

void TrpProgress::run(const QString &Caption, const QString &Info, qint64 Max, const std::function<void()> &Work)
{
    const QPointer<TProgressManager> manager = MyProgressManager;
    if (!m_wanted || !manager) {
        Work();
        return;
    }
    m_shift = 0;
    // A Max of 5,000,000,000 gives m_shift 2 and a bar of 1,250,000,000 steps; setPos shifts its
    // positions alike.
    while ((Max >> m_shift) > std::numeric_limits<int>::max() - 1)
        ++m_shift;
    const bool askOnCancel = manager->CancelQuery();
    manager->setCancelQuery(false);
    TProgress progress(nullptr, manager);
    progress.Init(Caption, Info, int(Max >> m_shift), [&Work](TProgress *) { Work(); });
    m_progress = &progress;
    // Needed on both exits: m_progress must not outlive the local bar, and the manager may be gone
    // by then.
    auto restore = [&] {
        m_progress = nullptr;
        if (manager)
            manager->setCancelQuery(askOnCancel);
    };
    try {
        progress.Run();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TrpProgress::setInfo(const QString &Text)
{
    if (m_progress)
        m_progress->setInfotext(Text);
}

void TrpProgress::setPos(qint64 Pos)
{
    // A position past the maximum would end the progress before its work.
    if (m_progress && m_progress->StatusCode() == pscRunning)
        m_progress->setPos(std::min(int(Pos >> m_shift), m_progress->Max()));
}

void TrpProgress::step()
{
    // Adds one bar unit, not shifted by m_shift.
    if (m_progress && m_progress->StatusCode() == pscRunning)
        m_progress->setPos(std::min(m_progress->Pos() + 1, m_progress->Max()));
}

bool TrpProgress::canceled() const
{
    return m_progress && m_progress->StatusCode() == pscCancel;
}

void TrpProgress::resume()
{
    if (m_progress && m_progress->Manager())
        m_progress->Manager()->Resume();
}
