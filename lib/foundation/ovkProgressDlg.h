#pragma once

// The shared, non-modal "Bitte warten..." dialog with a stack of nested levels. A routine opens a level, reports
// steps, changes the message and closes the level again; closing an inner level restores the outer one. While a
// level is open the program's other windows are disabled. There is no thread: the display is brought up to date
// whenever the caller reports progress, and pending events (among them a click on the cancel button) are
// processed there.

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

// The window of the progress dialog: created on the first open level, freed when the last level closes.
// Heights of the layouts are form heights, i.e. with the caption bar and border (FrameHeight) included.
class TovkProgressWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int FormWidth = 314;
    static constexpr int FrameHeight = 27;
    static constexpr int NormalFormHeight = 145;
    static constexpr int ImageCount = 6;

    TovkProgressWindow();

    int formHeight() const { return height() - m_bottomRoom + FrameHeight; }
    void setFormHeight(int formHeight);
    // Room below the form height for the time labels of the bar layout, whose font needs more than the 13 pixels a
    // line has in the design; 0 in the message-only layouts. The form height stays as it was.
    void setBottomRoom(int room);

    // Only the cancel button ends a progress; Escape and the window's close button do nothing.
    void reject() override { }

    QLabel *labelMessage = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *LabelProz1 = nullptr;
    QLabel *LabelPos = nullptr;
    QLabel *labelTime = nullptr;
    QLabel *LabelTime1 = nullptr;
    QProgressBar *ProgressBar2 = nullptr;
    QLabel *labelProz2 = nullptr;
    QLabel *labelProgress = nullptr;
    QPushButton *btnCancel = nullptr;
    QList<QLabel *> images;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int m_bottomRoom = 0;
};

// The process-wide progress dialog. The object itself lives for the whole process, so that the pointer that the
// start routines return may be used after the last level has closed: its reports then find no dialog and answer
// as the dialog's absence demands.
class TfrmProgressDlg {
public:
    static TfrmProgressDlg &instance();
    TfrmProgressDlg(const TfrmProgressDlg &) = delete;
    TfrmProgressDlg &operator=(const TfrmProgressDlg &) = delete;

    // The window; nullptr while no level is open.
    TovkProgressWindow *form() const { return m_form; }
    int levelCount() const { return int(m_levels.size()); }
    int maxValue() const;
    int position() const;

    // Reports progress of the innermost level: iPos above 0 sets the position, otherwise it grows by iStep.
    // False once after the user cancelled; true otherwise and when no dialog exists.
    bool progressBy(int iStep, int iPos = 0);
    bool progby(int iStep, int iPos = 0) { return progressBy(iStep, iPos); }
    // progressBy; after a cancel asks whether to stop and answers true (go on) when the user says No.
    bool progBy_m(int iStep, int iPos = 0);
    // Moves the outer bar: a negative iPos moves it by iStep, otherwise it is set to iPos.
    bool progressByEx(int iStep, int iPos = -1);
    bool progByEx_m(int iStep, int iPos = -1);

    bool setMessage(const QString &s);
    void setStatusMessage(const QString &s);
    QString getMessage() const;
    void SetMaxValue(int max);
    void SetPosition(int pos);

    bool close();
    bool closeAll();
    bool stopThread() { return close(); }
    void startThread();
    void progressEnd();

    bool Canceled() const { return bCancel; }
    bool Canceled_m();
    bool checkCancel(bool bForceCheck);
    void enableCancel(bool b);

    void normal();
    void simple();
    void simpleCancel();
    void setSimpleForm();
    void setSimpleCancelForm();
    void setSimpleFlag(bool b);
    bool isSimple() const;
    void setHeight(int iHeight);
    void progResetTime();
    void progEx(int iMaxEx);
    void updateProgress();
    void doImageRefresh();
    void imageRefresh();

    // The cancel flag of the dialog and the message last set.
    bool bCancel = false;
    QString StatusMessage;

private:
    friend TfrmProgressDlg *progressStart(QWidget *, const QString &, const QString &, int, bool);
    friend TfrmProgressDlg *progressStartEx(QWidget *, const QString &, const QString &, int, bool, bool, bool);
    friend TfrmProgressDlg *progressStartSimple(QWidget *, const QString &, const QString &, bool);

    enum class Layout { Bar, Simple, SimpleCancel };
    struct Level {
        int max = 0;
        int pos = 0;
        QString message;
        Layout layout = Layout::Bar;
        QList<QPointer<QWidget>> disabledWindows;
    };

    TfrmProgressDlg() = default;

    bool outerOnlyRuns() const { return m_form && m_outerBar && m_outerOnly; }
    void openLevel(const QString &caption, const QString &message, int max, Layout layout);
    void createForm();
    QList<QPointer<QWidget>> disableOtherWindows() const;
    static void enableWindows(const QList<QPointer<QWidget>> &windows);
    void showLabelPanel();
    void hideBarPart();
    void cancelClicked();
    void renewTexts();
    // Position and percentage of the innermost level; cleared where it has no count.
    void showCount();
    // True when the shown count lags behind by a per cent, or the level reached its end.
    bool countChanged() const;
    void renewTimes(const QString &text);
    void restoreDesignGeometry();
    void fitTimeLabels();
    qint64 now() const;
    QString timeText(qint64 since) const;

    QPointer<TovkProgressWindow> m_form;
    QList<Level> m_levels;
    QString m_caption;
    QString m_outerCaptionBase;
    bool m_cancelRequest = false;
    qint64 m_startTime = 0;
    qint64 m_resetTime = 0;
    bool m_noMax = false;
    bool m_outerBar = false;
    bool m_stepOnClose = false;
    bool m_outerOnly = false;
    bool m_updating = false;
    int m_imageIndex = -1;
    // The percentage the labels show; -1 while they show no count.
    int m_shownPercent = -1;
    // progResetTime started the second clock of this window.
    bool m_secondClock = false;
    int m_imageCount = 0;

    friend bool progressOuterOnly();
    friend void setProgressOuterOnly(bool);
};

// Opens a level with a bar of AMax steps (0: no bar, a "query running" panel instead); the cancel button is
// enabled when ACancel. nullptr while an outer-only progress runs.
TfrmProgressDlg *progressStart(
    QWidget *AOwnerForm, const QString &ACaption, const QString &AMessage, int AMax, bool ACancel);
// Opens a level with an outer bar of AMaxEx steps for a whole batch. With AStepOnClose every close of an inner
// level moves the outer bar by one; with AOuterOnly only the outer bar is shown and inner levels are not opened.
TfrmProgressDlg *progressStartEx(QWidget *AOwnerForm, const QString &ACaption, const QString &AMessage, int AMaxEx,
    bool ACancel, bool AStepOnClose, bool AOuterOnly);
// Opens a message-only level. nullptr while an outer-only progress runs.
TfrmProgressDlg *progressStartSimple(
    QWidget *AOwnerForm, const QString &ACaption, const QString &AMessage, bool ACancel);
// True when the dialog exists and its cancel flag is set.
bool progressCanceled();

// The outer-only switch of the last progressStartEx; a caller that ends a batch clears it before it closes the
// outer level.
bool progressOuterOnly();
void setProgressOuterOnly(bool value);

// The clock of the elapsed-time display in milliseconds; tests put their own in place (nullptr: the real one).
// The progress form of the data layer shows its elapsed time by the same clock.
using TovkProgressClock = qint64 (*)();
void setProgressClock(TovkProgressClock clock);
qint64 progressClockNow();
// The time passed since a reading of the clock as "hh:mm:ss" (never negative).
QString progressElapsedText(qint64 since);
