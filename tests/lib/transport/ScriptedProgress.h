#pragma once

// A progress manager for the transport tests that drives each progress in place and cancels on cue.

#include "lib/runlog/Progress.h"

#include <QList>
#include <QString>
#include <QStringList>

// Drives each progress in place, as the window does for a nested one, and records every new position shown. At
// the cancelAt-th position it cancels, as the window's button does.
class ScriptedManager : public TProgressManager {
public:
    void Run() override
    {
        TProgress *progress = GetProgressByIndex(GetProgressCount() - 1);
        started << progress->Caption();
        DriveProgress(progress);
    }
    void UpdateGUI() override
    {
        const TProgress *progress = GetProgressByIndex(GetProgressCount() - 1);
        captions << progress->Caption();
        infos << progress->Infotext();
        const QString line = QStringLiteral("%1 %2 %3/%4")
                                 .arg(GetProgressCount())
                                 .arg(progress->Infotext())
                                 .arg(progress->Pos())
                                 .arg(progress->Max());
        if (shown.isEmpty() || shown.last() != line)
            shown << line;
        if (line == cancelOn) {
            cancelOn.clear();
            CancelAll(pscCancel);
        }
        if (progress->Pos() == 0 || (!positions.isEmpty() && positions.last() == progress->Pos()))
            return;
        positions << progress->Pos();
        maxima << progress->Max();
        if (positions.size() == cancelAt)
            CancelAll(pscCancel);
    }
    void Resume() override
    {
        ++resumes;
        TProgressManager::Resume();
    }

    int cancelAt = 0;
    int resumes = 0;
    QList<int> positions;
    QList<int> maxima;
    QStringList started;
    QStringList captions;
    QStringList infos;
    // Each change of what the innermost progress shows: "<level> <info> <pos>/<max>".
    QStringList shown;
    // Cancels when this line is shown.
    QString cancelOn;
};
