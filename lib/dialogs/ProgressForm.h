#pragma once

// The modal progress window of the window progress manager. Its run timer starts the work of the main progress
// once the window is up; the work runs in the step callbacks, which keep the window alive through the display
// updates. A nested progress shows in the second bar. A step callback that raises closes the window; the manager
// raises the exception again once the modal loop has returned, so that the exception never passes through Qt.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <exception>

class QLabel;
class QProgressBar;
class QPushButton;
class TProgress;
class TProgressManager;

enum TfrmProgressType { TextOnly, SingleProgress, MultiProgress };

class TfrmProgress : public QDialog {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 349;
    static constexpr int RunInterval = 250;
    static constexpr int CloseInterval = 1000;
    static constexpr int CloseCountdown = 5;
    // The pause between the end of the work and the closing, so that the final texts can be read.
    static constexpr int FinishPause = 1000;

    explicit TfrmProgress(TProgressManager *AManager);

    TfrmProgressType DialogType() const { return m_dialogType; }
    void setDialogType(TfrmProgressType value);
    bool ShowCancelButton() const { return m_showCancelButton; }
    void setShowCancelButton(bool value);
    QString Description() const { return m_description; }
    QString ShortText() const { return m_shortText; }
    void UpdateGUI();
    bool IsRunning() const { return m_running; }
    bool IsCancelClicked() const { return m_cancelClicked; }
    // The work goes on after a cancel: the window shows it again and may be cancelled anew.
    void resumeWork();

    // The exception that stopped the work, once; empty when the work ended normally.
    std::exception_ptr takeFailure() { return std::exchange(m_failure, nullptr); }

    // Only the cancel and close buttons end the window; Escape does nothing.
    void reject() override { }

    QWidget *panelShortText = nullptr;
    QLabel *labelShortText = nullptr;
    QWidget *panelTotal = nullptr;
    QProgressBar *barTotal = nullptr;
    QLabel *labelTotalPercent = nullptr;
    QWidget *panelPart1 = nullptr;
    QProgressBar *barPart1 = nullptr;
    QLabel *labelPart1Percent = nullptr;
    QLabel *labelPart1Pos = nullptr;
    QWidget *panelButtons = nullptr;
    QPushButton *btnClose = nullptr;
    QPushButton *btnCancel = nullptr;
    QLabel *labelTime = nullptr;
    QWidget *panelPart2 = nullptr;
    QLabel *labelPart2Pos = nullptr;
    QWidget *panelInfotext = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildPanels();
    void applyLayout();
    void runTick();
    void mainLoop();
    void finish(int statusCode);
    void failed(std::exception_ptr failure);
    void startDelayedClose();
    void closeTick();
    void cancelClicked();
    void cancelWork();
    void showProgress(TProgress *progress, QProgressBar *bar, QLabel *percent);
    void hideBars();

    QPointer<TProgressManager> m_manager;
    QTimer m_runTimer;
    QTimer m_closeTimer;
    bool m_running = false;
    bool m_cancelClicked = false;
    // The main loop has been started; a cancel before that has to end the window itself.
    bool m_workStarted = false;
    // The cancel question is open: the work waits for its answer.
    bool m_asking = false;
    qint64 m_startTime = 0;
    QString m_caption;
    QString m_shortText;
    QString m_description;
    TfrmProgressType m_dialogType = MultiProgress;
    bool m_showCancelButton = true;
    int m_closeCounter = 0;
    int m_closeResult = 0;
    std::exception_ptr m_failure;
};

// The percentage of a bar as "<n>%"; raises for a position outside the range or a minimum above the maximum.
QString ProgressPercentText(int Position, int Minimum, int Maximum);
// "(Pos - Min + 1)/(Max - Min + 1)": the step a progress is at and its number of steps.
QString ProgressCountText(const TProgress *Progress);
