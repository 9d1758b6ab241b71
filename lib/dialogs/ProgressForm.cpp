#include "lib/dialogs/ProgressForm.h"

#include "lib/foundation/MessageDlgCheck.h"
#include "lib/foundation/ovkIOService.h"
#include "lib/foundation/ovkProgressDlg.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/runlog/Progress.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QThread>
#include <QVBoxLayout>

namespace {

// Panel heights; the client height is the sum over the visible panels.
constexpr int ShortTextHeight = 41;
constexpr int BarHeight = 33;
constexpr int PartBarHeight = 39;
constexpr int ButtonsHeight = 41;
constexpr int InfotextHeight = 33;

const QString DoneText = QStringLiteral("Vorgang erfolgreich abgeschlossen.");
const QString ErrorText = QStringLiteral("Ein Fehler ist aufgetreten. Vorgang wird abgebrochen...");
const QString CancelText = QStringLiteral("Abbruch durch den Benutzer. Bitte warten...");

QWidget *makePanel(QWidget *parent, int height)
{
    auto *panel = new QWidget(parent);
    panel->setFixedHeight(height);
    return panel;
}

QLabel *makeLabel(QWidget *parent, const QString &text, const QRect &rect)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(rect);
    return label;
}

QProgressBar *makeBar(QWidget *parent, const QRect &rect)
{
    auto *bar = new QProgressBar(parent);
    bar->setGeometry(rect);
    bar->setTextVisible(false);
    return bar;
}

QString closeCaption(int counter)
{
    return QStringLiteral("&Schließen (%1)").arg(counter);
}

// "Infotext (Min/Pos/Max)" as a line of the description. In one pass: a "%1" of the info text is text.
QString descriptionLine(int number, const TProgress *progress)
{
    return QStringLiteral("%1. %2 (%3/%4/%5)")
        .arg(QString::number(number), progress->Infotext(), QString::number(progress->Min()),
            QString::number(progress->Pos()), QString::number(progress->Max()));
}

} // namespace

QString ProgressPercentText(int Position, int Minimum, int Maximum)
{
    const QString prefix = QStringLiteral("Fehler bei der Prozentberechnung: ");
    if (Minimum > Maximum)
        throw Exception(prefix + QStringLiteral("Das Minimum darf nicht größer als das Maximum sein!"));
    if (Position < Minimum)
        throw Exception(prefix + QStringLiteral("Die Position darf nicht kleiner als das Minimum sein!"));
    if (Position > Maximum)
        throw Exception(prefix + QStringLiteral("Die Position darf nicht größer als das Maximum sein!"));
    // An empty range has nothing done yet.
    const qint64 span = qint64(Maximum) - Minimum;
    const qint64 percent = span == 0 ? 0 : (qint64(Position) - Minimum) * 100 / span;
    return QString::number(percent) + QLatin1Char('%');
}

QString ProgressCountText(const TProgress *Progress)
{
    return QStringLiteral("%1/%2")
        .arg(Progress->Pos() - Progress->Min() + 1)
        .arg(Progress->Max() - Progress->Min() + 1);
}

// --- Window --------------------------------------------------------------------------------------------------------

TfrmProgress::TfrmProgress(TProgressManager *AManager)
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_manager(AManager)
{
    setModal(true);
    buildPanels();
    m_runTimer.setInterval(RunInterval);
    connect(&m_runTimer, &QTimer::timeout, this, &TfrmProgress::runTick);
    m_closeTimer.setInterval(CloseInterval);
    connect(&m_closeTimer, &QTimer::timeout, this, &TfrmProgress::closeTick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmProgress::cancelClicked);
    connect(btnClose, &QPushButton::clicked, this, [this] {
        m_closeTimer.stop();
        done(m_closeResult);
    });

    setShowCancelButton(m_manager->ShowCancelButton());
    const TProgress *main = m_manager->GetMainProgress();
    m_shortText = main->Infotext();
    labelShortText->setText(m_shortText);
    m_dialogType = main->TextOnly() ? TextOnly : MultiProgress;
}

void TfrmProgress::buildPanels()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const int inner = ClientWidth - 16;

    panelShortText = makePanel(this, ShortTextHeight);
    labelShortText
        = makeLabel(panelShortText, QStringLiteral("Erste zu bearbeitende Aufgabe..."), QRect(8, 8, inner, 25));
    // It shows statements and names from files: a tag among them is text, not markup that hides the rest or loads
    // the file an image names.
    labelShortText->setTextFormat(Qt::PlainText);
    QFont bold = labelShortText->font();
    bold.setBold(true);
    labelShortText->setFont(bold);

    panelTotal = makePanel(this, BarHeight);
    barTotal = makeBar(panelTotal, QRect(8, 8, inner - 48, 17));
    barTotal->setRange(0, 0); // marquee until a bounded progress sets its range
    labelTotalPercent = makeLabel(panelTotal, QStringLiteral("0%"), QRect(inner - 32, 8, 40, 17));

    panelPart1 = makePanel(this, PartBarHeight);
    barPart1 = makeBar(panelPart1, QRect(8, 4, inner - 48, 17));
    labelPart1Percent = makeLabel(panelPart1, QStringLiteral("0%"), QRect(inner - 32, 4, 40, 17));
    labelPart1Pos = makeLabel(panelPart1, QStringLiteral("0/0"), QRect(8, 22, inner, 15));
    panelPart1->hide();

    panelButtons = makePanel(this, ButtonsHeight);
    labelTime = makeLabel(panelButtons, QStringLiteral("00:00:00"), QRect(8, 12, 80, 17));
    btnClose = new QPushButton(closeCaption(CloseCountdown), panelButtons);
    btnClose->setGeometry(ClientWidth - 176, 8, 80, 25);
    btnClose->hide();
    btnCancel = new QPushButton(QStringLiteral("Abbrechen"), panelButtons);
    btnCancel->setGeometry(ClientWidth - 88, 8, 80, 25);

    panelPart2 = makePanel(this, BarHeight);
    labelPart2Pos = makeLabel(panelPart2, QStringLiteral("0/0"), QRect(8, 8, inner, 17));
    panelPart2->hide();

    panelInfotext = makePanel(this, InfotextHeight);
    makeLabel(panelInfotext, QStringLiteral("Progress in progress. Please wait..."), QRect(8, 8, inner, 17));
    panelInfotext->hide();

    for (QWidget *panel : { panelShortText, panelTotal, panelPart1, panelButtons, panelPart2, panelInfotext })
        layout->addWidget(panel);
    setFixedSize(ClientWidth, 154);
}

void TfrmProgress::setDialogType(TfrmProgressType value)
{
    m_dialogType = value;
    applyLayout();
}

void TfrmProgress::setShowCancelButton(bool value)
{
    m_showCancelButton = value;
    btnCancel->setVisible(value);
}

void TfrmProgress::applyLayout()
{
    m_caption = QStringLiteral("Fortschritt");
    panelTotal->setVisible(m_dialogType != TextOnly);
    panelPart1->setVisible(m_dialogType == MultiProgress);
    panelShortText->show();
    panelButtons->show();
    btnCancel->show();
    panelInfotext->hide();
    int height = 0;
    for (const QWidget *panel : { panelShortText, panelTotal, panelPart1, panelButtons, panelPart2, panelInfotext }) {
        if (!panel->isHidden())
            height += panel->height();
    }
    setFixedSize(ClientWidth, height);
    UpdateGUI();
}

void TfrmProgress::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_startTime = progressClockNow();
    applyLayout();
    m_runTimer.start();
    // Unattended nobody watches the window: the work need not wait for the first tick.
    if (IOServiceUnattended())
        runTick();
}

// The work runs in a zero timer of its own rather than in this tick: Qt does not fire a timer again while its
// handler runs, and the run timer has to keep showing the elapsed time while the work goes on.
void TfrmProgress::runTick()
{
    if (!m_running && !m_cancelClicked && !m_asking) {
        m_running = true;
        m_workStarted = true;
        QTimer::singleShot(0, this, &TfrmProgress::mainLoop);
    } else if (m_cancelClicked && !m_workStarted) {
        // Cancelled before the work began: no main loop is left to end the window.
        m_workStarted = true;
        setResult(mrCancel);
        finish(pscCancel);
        return;
    }
    labelTime->setText(progressElapsedText(m_startTime));
}

void TfrmProgress::mainLoop()
{
    if (m_asking) {
        // The question came between the tick and this call: the work waits for the answer, the next tick after it
        // starts the work or ends the window.
        m_running = false;
        m_workStarted = false;
        return;
    }
    const TCursor previous = SetScreenCursor(crSQLWait);
    setResult(mrCancel);
    QPointer<TProgress> main;
    try {
        main = m_manager ? m_manager->GetMainProgress() : nullptr;
        DriveProgress(main, [this](TProgress *progress) { labelTime->setVisible(progress->ShowTime()); });
    } catch (...) {
        SetScreenCursor(previous);
        if (main)
            main->setStatusCode(pscError);
        failed(std::current_exception());
        return;
    }
    SetScreenCursor(previous);
    if (m_failure)
        failed(nullptr);
    else
        finish(main ? main->StatusCode() : pscCancel);
}

// Qt must not see an exception of the work: the window closes at once and the manager raises it again after the
// modal loop. The first failure is the one that is kept.
void TfrmProgress::failed(std::exception_ptr failure)
{
    if (!m_failure)
        m_failure = failure;
    m_runTimer.stop();
    m_closeTimer.stop();
    done(mrCancel);
}

void TfrmProgress::finish(int statusCode)
{
    // The pause lets the user see the full bar; an unattended run has nobody to see it.
    if (!IOServiceUnattended())
        QThread::msleep(FinishPause);
    if (statusCode == pscDone) {
        setResult(mrOk);
        m_shortText = DoneText;
    } else if (statusCode == pscError) {
        m_shortText = ErrorText;
    }
    labelShortText->setText(m_shortText);
    btnCancel->setEnabled(false);
    QCoreApplication::processEvents();
    m_runTimer.stop();
    if (m_manager && m_manager->DelayedClose())
        startDelayedClose();
    else
        done(result());
}

void TfrmProgress::startDelayedClose()
{
    m_closeResult = result();
    btnClose->setText(closeCaption(CloseCountdown));
    setResult(mrNone);
    btnCancel->hide();
    btnClose->show();
    btnClose->setFocus();
    m_closeCounter = CloseCountdown;
    m_closeTimer.start();
}

void TfrmProgress::closeTick()
{
    if (m_closeCounter == 0) {
        btnClose->click();
        return;
    }
    --m_closeCounter;
    btnClose->setText(closeCaption(m_closeCounter));
}

void TfrmProgress::cancelClicked()
{
    // The click arrives through Qt's event handling, which an exception of the question must not pass; the work
    // stops and the manager raises the exception once the window has closed.
    try {
        if (m_manager && m_manager->CancelQuery()) {
            // A question asked before the work began turns the event loop: no tick may start the work under it.
            const QScopedValueRollback asking(m_asking, true);
            if (!AskYesNo(m_manager->CancelQueryMessage()))
                return;
        }
    } catch (...) {
        m_failure = std::current_exception();
    }
    cancelWork();
}

void TfrmProgress::cancelWork()
{
    m_running = false;
    m_cancelClicked = true;
    btnCancel->setEnabled(false);
    if (m_manager)
        m_manager->CancelAll(pscCancel);
    m_shortText = CancelText;
    labelShortText->setText(m_shortText);
    QCoreApplication::processEvents();
}

// The work is still running inside mainLoop, which cancelWork marked as ended.
void TfrmProgress::resumeWork()
{
    if (!m_cancelClicked)
        return;
    m_cancelClicked = false;
    m_running = true;
    btnCancel->setEnabled(true);
}

// --- Display -------------------------------------------------------------------------------------------------------

void TfrmProgress::showProgress(TProgress *progress, QProgressBar *bar, QLabel *percent)
{
    bar->show();
    percent->show();
    if (progress->ProgressType() != ptMinMax)
        return;
    bar->setRange(progress->Min(), progress->Max() + 1);
    // A bar holds its position inside its range, as the native one does.
    bar->setValue(qBound(bar->minimum(), progress->Pos(), bar->maximum()));
    percent->setText(ProgressPercentText(bar->value(), bar->minimum(), bar->maximum()));
}

void TfrmProgress::UpdateGUI()
{
    if (m_cancelClicked || !m_manager)
        return;
    const int count = m_manager->GetProgressCount();
    QStringList lines;
    if (count == 0) {
        barTotal->hide();
        labelTotalPercent->hide();
    } else {
        TProgress *main = m_manager->GetMainProgress();
        if (count > 1)
            labelPart1Pos->setText(ProgressCountText(main));
        if (!panelTotal->isHidden())
            showProgress(main, barTotal, labelTotalPercent);
        lines.append(descriptionLine(1, main));
        m_shortText = main->Infotext();
        if (!main->Caption().isEmpty())
            m_caption = main->Caption();
    }
    if (count < 2) {
        barPart1->hide();
        labelPart1Percent->hide();
        labelPart1Pos->hide();
    } else {
        TProgress *part = m_manager->GetProgressByIndex(1);
        if (count > 2)
            labelPart2Pos->setText(ProgressCountText(part));
        if (!panelPart1->isHidden()) {
            labelPart1Pos->show();
            showProgress(part, barPart1, labelPart1Percent);
        }
        lines.append(descriptionLine(2, part));
        if (!part->Caption().isEmpty())
            m_caption = part->Caption();
    }
    m_description = lines.join(CRLF);
    setWindowTitle(QLatin1Char(' ') + m_caption);
    labelShortText->setText(m_shortText);
    setShowCancelButton(m_manager->ShowCancelButton());
    QCoreApplication::processEvents();
}
