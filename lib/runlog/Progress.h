#pragma once

// Progress of a long operation of a plug-in call: the caller fills a TProgress (caption, info text, maximum, step
// callback) and calls Run; the process-wide progress manager shows the work and calls the step callback until
// the progress is done or cancelled. A progress started while another runs is nested into the running one.
// The manager is abstract here; lib/dialogs/WinProgressManager.h shows the work in a window.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

enum TProgressStatusCode { pscInit, pscRunning, pscDone, pscError, pscCancel };
enum TProgressType { ptMinMax, ptOpenEnd };

class TProgress;
class TProgressManager;

// The work step: called with its progress, it moves Pos (or lets AutoIncPos do it) and may set StatusCode.
using TProgressStepEvent = std::function<void(TProgress *Progress)>;

// The four settings that a manager and all its progresses share: writing one anywhere writes it everywhere.
struct TProgressSharedSettings {
    bool DelayedClose = false;
    bool CancelQuery = true;
    QString CancelQueryMessage = QStringLiteral("Wollen Sie den Vorgang wirklich abbrechen?");
    bool ShowCancelButton = true;
};

// The process-wide manager; it exists for the length of one plug-in call (lib/dialogs/WinProgressManager.h creates
// and frees it). Progresses created meanwhile belong to it.
extern QPointer<TProgressManager> MyProgressManager;

class TProgress : public QObject {
    Q_OBJECT
public:
    // Belongs to AManager, by default to the process-wide manager, and takes the shared settings from it.
    explicit TProgress(QObject *AOwner = nullptr, TProgressManager *AManager = MyProgressManager.data());
    ~TProgress() override;

    void Init(const QString &sCaption, const QString &sInfotext, int iMax, TProgressStepEvent OnProgressStep);
    // A progress without a known end: text only.
    void InitOpenEnd(const QString &sCaption, const QString &sInfotext, TProgressStepEvent OnProgressStep);

    // Registers with the manager and returns when the manager has finished it.
    void Run();
    // Codes other than pscRunning and pscDone stop the progress; CancelAll also stops the manager and every
    // progress registered with it.
    void Cancel(TProgressStatusCode Code);
    void CancelAll(TProgressStatusCode Code);
    // One step: the callback, then with AutoIncPos the position moves by StepWidth. Answers StatusCode.
    TProgressStatusCode DoCallBack();
    TProgressStatusCode IncPos(int value = 1);
    void UpdateGUI();
    bool IsRunning() const { return m_running; }

    int Min() const { return m_min; }
    // Also moves Pos to the new minimum.
    void setMin(int value);
    int Max() const { return m_max; }
    void setMax(int value) { m_max = value; }
    int Pos() const { return m_pos; }
    void setPos(int value);
    int StepWidth() const { return m_stepWidth; }
    void setStepWidth(int value) { m_stepWidth = value; }
    QString Infotext() const { return m_infotext; }
    void setInfotext(const QString &value);
    QString Caption() const { return m_caption; }
    void setCaption(const QString &value) { m_caption = value; }
    const TProgressStepEvent &OnProgressStep() const { return m_onProgressStep; }
    void setOnProgressStep(TProgressStepEvent value) { m_onProgressStep = std::move(value); }
    TProgressStatusCode StatusCode() const { return m_statusCode; }
    void setStatusCode(TProgressStatusCode value);
    int Level() const { return m_level; }
    void setLevel(int value);
    bool TextOnly() const { return m_textOnly; }
    void setTextOnly(bool value) { m_textOnly = value; }
    TProgressType ProgressType() const { return m_progressType; }
    void setProgressType(TProgressType value) { m_progressType = value; }
    bool AutoUpdate() const { return m_autoUpdate; }
    void setAutoUpdate(bool value) { m_autoUpdate = value; }
    bool AutoIncPos() const { return m_autoIncPos; }
    void setAutoIncPos(bool value) { m_autoIncPos = value; }
    bool ShowTime() const { return m_showTime; }
    void setShowTime(bool value) { m_showTime = value; }

    bool DelayedClose() const { return m_shared.DelayedClose; }
    void setDelayedClose(bool value);
    bool CancelQuery() const { return m_shared.CancelQuery; }
    void setCancelQuery(bool value);
    QString CancelQueryMessage() const { return m_shared.CancelQueryMessage; }
    void setCancelQueryMessage(const QString &value);
    bool ShowCancelButton() const { return m_shared.ShowCancelButton; }
    void setShowCancelButton(bool value);

    TProgressManager *Manager() const { return m_manager; }

private:
    friend class TProgressManager;

    template <class T> void share(T TProgressSharedSettings::*setting, const T &value);
    void checkPos();

    int m_min = 0;
    int m_max = 10;
    int m_pos = 0;
    int m_stepWidth = 1;
    QString m_infotext;
    QString m_caption;
    TProgressStepEvent m_onProgressStep;
    TProgressStatusCode m_statusCode = pscInit;
    int m_level = 0;
    bool m_textOnly = false;
    TProgressType m_progressType = ptMinMax;
    bool m_autoUpdate = true;
    bool m_autoIncPos = false;
    bool m_showTime = true;
    bool m_running = false;
    TProgressSharedSettings m_shared;
    QPointer<TProgressManager> m_manager;
};

// The list of registered progresses (the first is the main progress) and the settings they share. How the work
// is shown and driven is left to descendants.
class TProgressManager : public QObject {
    Q_OBJECT
public:
    explicit TProgressManager(QObject *AOwner = nullptr);
    // Frees the progresses still registered.
    ~TProgressManager() override;

    // Frees the progresses still registered; their owners must not free them afterwards.
    void Reset();
    void CancelAll(TProgressStatusCode Code);
    // Takes a cancel back when the work goes on after all: the manager and its cancelled progresses run again.
    virtual void Resume();
    void AddProgress(TProgress *Progress);
    // Removing a progress that is not registered does nothing.
    void RemoveProgress(int Index);
    void RemoveProgress(TProgress *Progress);
    TProgress *GetMainProgress() const;
    TProgress *GetProgressByIndex(int Index) const;
    int GetProgressCount() const { return int(m_list.size()); }
    // Nothing sets the manager running, so this answers false.
    bool IsRunning() const { return m_running; }
    TProgressStatusCode StatusCode() const { return m_statusCode; }

    // Drives the progress registered last until it is finished.
    virtual void Run() = 0;
    virtual void UpdateGUI() = 0;

    bool DelayedClose() const { return m_shared.DelayedClose; }
    void setDelayedClose(bool value);
    bool CancelQuery() const { return m_shared.CancelQuery; }
    void setCancelQuery(bool value);
    QString CancelQueryMessage() const { return m_shared.CancelQueryMessage; }
    void setCancelQueryMessage(const QString &value);
    bool ShowCancelButton() const { return m_shared.ShowCancelButton; }
    void setShowCancelButton(bool value);
    const TProgressSharedSettings &SharedSettings() const { return m_shared; }

private:
    friend class TProgress;

    template <class T> void share(T TProgressSharedSettings::*setting, const T &value);
    void freeProgressListItems();

    bool m_running = false;
    TProgressStatusCode m_statusCode = pscRunning;
    TProgressSharedSettings m_shared;
    QList<TProgress *> m_list;
};

// Calls the progress's step callback while it reports pscRunning; beforeStep, when given, runs before each call.
// A callback without AutoIncPos does the whole work in one call, so the progress is done after it. Stops early
// when the progress is freed by its own callback.
void DriveProgress(TProgress *Progress, const std::function<void(TProgress *)> &beforeStep = nullptr);
