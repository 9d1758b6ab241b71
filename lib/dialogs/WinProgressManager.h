#pragma once

// The progress manager of a plug-in call: the first progress gets a modal window, a progress started from its
// step callback is driven right there and shows in the window's second bar. The plug-in frame creates the
// process-wide manager before the call and frees it afterwards.

#include "lib/runlog/Progress.h"

#include <QPointer>

class TfrmProgress;

class TWinProgressManager : public TProgressManager {
    Q_OBJECT
public:
    explicit TWinProgressManager(QObject *AOwner = nullptr);
    ~TWinProgressManager() override;

    // The main progress: shows the window until the work is finished and raises again what the work raised.
    // A nested progress: calls its step callback until it is finished.
    void Run() override;
    void UpdateGUI() override;
    void Resume() override;

    // The window while the main progress runs.
    TfrmProgress *Form() const;

private:
    void runMain();
    void runNested();

    QPointer<TfrmProgress> m_form;
};

// Creates MyProgressManager as a TWinProgressManager; raises when it exists.
void CreateProgressManager();
// Frees MyProgressManager with the progresses still registered; raises when there is none.
void FreeProgressManager();
