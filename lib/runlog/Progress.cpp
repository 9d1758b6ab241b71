/*
 * Keeps the state of long operations and steps them until their status is no longer pscRunning.
 * TProgress::Run registers the progress and hands control to its manager; DriveProgress is the
 * loop that calls the step callback and watches the status. Position changes pass through
 * checkPos, which ends a counted progress. Manager and progresses each hold a copy of the shared
 * settings, and the two share templates keep these copies equal by calling each other.
 */
#include "lib/runlog/Progress.h"

#include "lib/foundation/qzvMessages.h"
#include "platform/core/Exception.h"

// A QPointer turns null by itself when the manager is destroyed.
QPointer<TProgressManager> MyProgressManager;

namespace {

// Only the codes that stop a progress may cancel it.
void checkCancelCode(TProgressStatusCode Code)
{
    // pscInit, pscError and pscCancel pass both tests.
    if (Code == pscRunning)
        throw Exception(QStringLiteral("\"Running\" ist kein gültiger ErrorCode für einen Abbruch."));
    if (Code == pscDone)
        throw Exception(QStringLiteral("\"Done\" ist kein gültiger ErrorCode für einen Abbruch."));
}

// Runs the operation and raises its failure again with the operation's name in front.
template <class Operation> void withPrefix(const QString &prefix, Operation operation)
{
    try {
        operation();
    } catch (const Exception &e) {
        // Prefixes add up when calls nest: RemoveProgress(5) on two entries reports its own name,
        // then that of GetProgressByIndex, then the reason. What leaves here is a plain Exception,
        // whatever derived class was caught.
        throw Exception(prefix + e.message());
    }
}

} // namespace

// --- Progress ------------------------------------------------------------------------------------------------------

TProgress::TProgress(QObject *AOwner, TProgressManager *AManager)
    : QObject(AOwner)
    , m_manager(AManager)
{
    // Without a manager the defaults of the settings struct stay in force.
    if (m_manager)
        m_shared = m_manager->SharedSettings();
}

TProgress::~TProgress()
{
    m_onProgressStep = nullptr;
    // Takes the progress off the list, which would otherwise keep a pointer to a freed object.
    if (m_manager)
        m_manager->RemoveProgress(this);
}

// Min, Pos and the progress type stay as they are, and iMax is not compared with Min until Run.
void TProgress::Init(const QString &sCaption, const QString &sInfotext, int iMax, TProgressStepEvent OnProgressStep)
{
    m_caption = sCaption;
    m_infotext = sInfotext;
    m_max = iMax;
    m_onProgressStep = std::move(OnProgressStep);
}

void TProgress::InitOpenEnd(const QString &sCaption, const QString &sInfotext, TProgressStepEvent OnProgressStep)
{
    m_caption = sCaption;
    m_infotext = sInfotext;
    m_onProgressStep = std::move(OnProgressStep);
    // An open-ended progress never has its position compared with Max, so counting alone does not
    // finish it.
    m_progressType = ptOpenEnd;
    m_textOnly = true;
}

void TProgress::Run()
{
    // Checked here and not in setMax, so Min and Max can be set in either order. The test also
    // holds for open-ended progresses, whose Max is 10 unless set.
    if (m_max < m_min)
        throw Exception(
            QStringLiteral("TProgress.SetMax: Der Maximumswert darf nicht kleiner als der Minimumswert sein."));
    setLevel(m_level);
    if (!m_manager)
        throw Exception(QStringLiteral("TProgress.Run: Es gibt keinen Progress-Manager."));
    if (m_progressType == ptMinMax)
        checkPos();
    // The status must be pscRunning and the progress registered before the manager runs:
    // DriveProgress does not enter its loop otherwise, and the manager drives the entry registered
    // last.
    m_running = true;
    m_statusCode = pscRunning;
    m_manager->AddProgress(this);
    m_manager->Run();
}

void TProgress::Cancel(TProgressStatusCode Code)
{
    withPrefix(QStringLiteral("TProgress.Cancel: "), [&] {
        checkCancelCode(Code);
        setStatusCode(Code);
    });
}

void TProgress::CancelAll(TProgressStatusCode Code)
{
    withPrefix(QStringLiteral("TProgress.CancelAll: "), [&] {
        checkCancelCode(Code);
        // Set here as well because the manager reaches only registered progresses, and this one
        // may not have been started yet.
        setStatusCode(Code);
        if (m_manager)
            m_manager->CancelAll(Code);
    });
}

TProgressStatusCode TProgress::DoCallBack()
{
    if (m_onProgressStep)
        m_onProgressStep(this);
    return m_autoIncPos ? IncPos(m_stepWidth) : m_statusCode;
}

TProgressStatusCode TProgress::IncPos(int value)
{
    setPos(m_pos + value);
    // Read after the move, so the step that passes Max already answers pscDone.
    return m_statusCode;
}

void TProgress::UpdateGUI()
{
    if (m_manager)
        m_manager->UpdateGUI();
}

void TProgress::setMin(int value)
{
    m_min = value;
    // Written directly, without setPos, so no range warning or display update comes up while the
    // limits are still being set.
    m_pos = value;
}

void TProgress::setPos(int value)
{
    m_pos = value;
    // Checked before the display update, so the display already finds the new status.
    if (m_progressType == ptMinMax)
        checkPos();
    if (m_autoUpdate)
        UpdateGUI();
}

// A count from Min to Max runs Max - Min + 1 steps and is done once the position passes Max.
void TProgress::checkPos()
{
    if (m_pos < m_min)
        IntWarning(QStringLiteral(
            "TProgress.CheckPos: Die Position des Fortschrittsbalken ist kleiner als der Minimumswert."));
    // With Min 0 and Max 10 the positions 0 to 10 make eleven steps, and the last one leaves Pos
    // at 11: done, and no warning. With StepWidth 5 the positions are 0, 5, 10 and 15; 15 is above
    // 11, so it warns and is done as well. A warning alone does not stop the progress.
    if (m_pos > m_max + 1)
        IntWarning(
            QStringLiteral("TProgress.CheckPos: Die Position des Fortschrittsbalken ist größer als der Maximumswert."));
    if (m_pos > m_max)
        setStatusCode(pscDone);
}

void TProgress::setInfotext(const QString &value)
{
    m_infotext = value;
    // Unlike a move of the position, a new text is shown even with AutoUpdate off, but only while
    // the progress runs.
    if (m_running)
        UpdateGUI();
}

void TProgress::setStatusCode(TProgressStatusCode value)
{
    m_statusCode = value;
    // Works in one direction: setting pscRunning does not set m_running, which is left to Run and
    // Resume.
    if (value != pscRunning)
        m_running = false;
}

void TProgress::setLevel(int value)
{
    if (value < 0)
        throw Exception(QStringLiteral("TProgress.SetLevel: Der Level-Wert darf nicht kleiner Null sein."));
    m_level = value;
}

template <class T> void TProgress::share(T TProgressSharedSettings::*setting, const T &value)
{
    // Ends the mutual calls between progress and manager. Say CancelQuery becomes false on one of
    // two registered progresses: it stores false and calls the manager, which stores it and skips
    // the first, now equal; the second stores it, finds the manager equal and stops. The value
    // must therefore be stored before it is passed on.
    if (m_shared.*setting == value)
        return;
    m_shared.*setting = value;
    if (m_manager && m_manager->m_shared.*setting != value)
        m_manager->share(setting, value);
}

void TProgress::setDelayedClose(bool value)
{
    share(&TProgressSharedSettings::DelayedClose, value);
}

void TProgress::setCancelQuery(bool value)
{
    share(&TProgressSharedSettings::CancelQuery, value);
}

void TProgress::setCancelQueryMessage(const QString &value)
{
    share(&TProgressSharedSettings::CancelQueryMessage, value);
}

void TProgress::setShowCancelButton(bool value)
{
    share(&TProgressSharedSettings::ShowCancelButton, value);
}

void DriveProgress(TProgress *Progress, const std::function<void(TProgress *)> &beforeStep)
{
    const QPointer<TProgress> progress(Progress);
    while (progress && progress->StatusCode() == pscRunning) {
        if (beforeStep)
            beforeStep(progress);
        progress->DoCallBack();
        // Without AutoIncPos one call is the whole work, so a status still running is set to done;
        // a cancel or error set by the callback is kept. With AutoIncPos and the range 0 to 2 the
        // callback runs three times, and an open-ended progress goes on until something changes
        // its status.
        if (progress && !progress->AutoIncPos() && progress->StatusCode() == pscRunning)
            progress->setStatusCode(pscDone);
    }
}

// --- Manager -------------------------------------------------------------------------------------------------------

TProgressManager::TProgressManager(QObject *AOwner)
    : QObject(AOwner)
{
}

TProgressManager::~TProgressManager()
{
    try {
        freeProgressListItems();
    } catch (const Exception &) {
        // A destructor must not raise; freeing a progress has nothing that fails.
    }
}

void TProgressManager::Reset()
{
    freeProgressListItems();
}

// From the last entry to the first: each progress is out of the list before it is freed, so its destructor
// finds nothing to remove.
void TProgressManager::freeProgressListItems()
{
    withPrefix(QStringLiteral("TProgressManager.FreeProgressListItems: "), [this] {
        while (!m_list.isEmpty())
            delete m_list.takeLast();
    });
}

void TProgressManager::CancelAll(TProgressStatusCode Code)
{
    withPrefix(QStringLiteral("TProgressManager.Cancel: "), [&] {
        // Tested before anything is changed, so a refused code leaves the manager and its
        // progresses as they were.
        checkCancelCode(Code);
        m_running = false;
        m_statusCode = Code;
        // The loop walks a copy of the list, so a change to the list meanwhile does not disturb
        // it.
        for (TProgress *progress : QList<TProgress *>(m_list))
            progress->Cancel(Code);
    });
}

void TProgressManager::Resume()
{
    m_statusCode = pscRunning;
    for (TProgress *progress : QList<TProgress *>(m_list)) {
        // Only cancelled progresses come back; those that are done or failed keep their status.
        // Both fields are written directly because setStatusCode would not switch m_running on
        // again.
        if (progress->m_statusCode == pscCancel) {
            progress->m_statusCode = pscRunning;
            progress->m_running = true;
        }
    }
}

void TProgressManager::AddProgress(TProgress *Progress)
{
    if (!Progress)
        throw Exception(QStringLiteral("TProgressManager.AddProgress: Progress ist NIL"));
    // Appending keeps the main progress first and the most deeply nested one last.
    m_list.append(Progress);
}

void TProgressManager::RemoveProgress(int Index)
{
    withPrefix(QStringLiteral("TProgressManager.RemoveProgress: "), [&] {
        if (m_list.isEmpty())
            return;
        // Called just for its range check, which raises for a bad index. An empty list has already
        // returned quietly above. The progress is taken off the list but not freed.
        GetProgressByIndex(Index);
        m_list.removeAt(Index);
    });
}

void TProgressManager::RemoveProgress(TProgress *Progress)
{
    m_list.removeOne(Progress);
}

TProgress *TProgressManager::GetMainProgress() const
{
    if (m_list.isEmpty())
        throw Exception(QStringLiteral("TProgressManager.GetMainProgress: Die Progressliste ist leer."));
    return m_list.first();
}

TProgress *TProgressManager::GetProgressByIndex(int Index) const
{
    const QString prefix = QStringLiteral("TProgressManager.GetProgressByIndex: ");
    // The empty list is tested first to get its own message. With two entries the indexes 0 and 1
    // are valid, and 2 raises.
    if (m_list.isEmpty())
        throw Exception(prefix + QStringLiteral("Progressliste ist leer."));
    if (Index < 0)
        throw Exception(prefix + QStringLiteral("Index (%1) darf nicht kleiner Null sein.").arg(Index));
    if (Index >= m_list.size())
        throw Exception(prefix
            + QStringLiteral("Index (%1) ist größer als die Länge der Progressliste (%2).")
                  .arg(Index)
                  .arg(m_list.size()));
    return m_list.at(Index);
}

template <class T> void TProgressManager::share(T TProgressSharedSettings::*setting, const T &value)
{
    // There is no early return for an equal value here, so setting the same value again still
    // brings a differing progress into line.
    m_shared.*setting = value;
    for (TProgress *progress : QList<TProgress *>(m_list)) {
        if (progress->m_shared.*setting != value)
            progress->share(setting, value);
    }
}

// The pointer to member tells share which setting to copy. A new shared setting needs its field in
// the struct and a setter like this one in both classes.
void TProgressManager::setDelayedClose(bool value)
{
    share(&TProgressSharedSettings::DelayedClose, value);
}

void TProgressManager::setCancelQuery(bool value)
{
    share(&TProgressSharedSettings::CancelQuery, value);
}

void TProgressManager::setCancelQueryMessage(const QString &value)
{
    share(&TProgressSharedSettings::CancelQueryMessage, value);
}

void TProgressManager::setShowCancelButton(bool value)
{
    share(&TProgressSharedSettings::ShowCancelButton, value);
}
