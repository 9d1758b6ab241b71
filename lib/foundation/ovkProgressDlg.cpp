/*
 * Runs one shared, non-modal progress dialog whose nested runs are kept as a stack of levels, with
 * the last level supplying the message, maximum, position and layout on display. The start
 * functions open a level through openLevel, which creates the window if needed and disables the
 * other windows. Reports then move the position, handle pending events and redraw, and close takes
 * the level off and brings back the one below. An optional second bar counts a series of runs and
 * also writes its count into the title. Cancelling is cooperative: a click sets flags, and the
 * caller learns of it from the return value of a later report. Because reports process events,
 * program code can run again in the middle of one.
 */
#include "lib/foundation/ovkProgressDlg.h"

#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace {

const QString DefaultCaption = QStringLiteral("Bitte warten...");
const QString CancelQuestion = QStringLiteral("Wollen Sie den Vorgang abbrechen?");
const QString CancelNotice = QStringLiteral("Abbruch durch Benutzer: Der Prozess wird beendet...");

// Design geometry in client coordinates.
const QRect MessageRect(8, 8, 298, 60);
// Used while the outer bar shows. The message starts at y 8 and so ends at 51, where the percent
// label of the second bar begins.
const int OuterMessageHeight = 43;
// Without the bar the message may reach from y 8 to 88, just above the cancel button at 90.
const int SimpleCancelMessageHeight = 80;
const QRect Bar1Rect(8, 70, 298, 16);
const QRect Bar2Rect(8, 53, 250, 12);
const QRect Proz2Rect(262, 51, 44, 15);
const QRect TimeRect(8, 90, 60, 13);
const QRect ProzRect(70, 90, 40, 13);
const QRect PosRect(112, 90, 112, 13);
const QRect CancelRect(231, 90, 75, 25);
const int BottomMargin = 6;
const int ImageLeft = 290;
const int ImageTop = 8;

// A null pointer selects the system clock, see progressClockNow.
TovkProgressClock progressClock = nullptr;

qint64 systemClock()
{
    return QDateTime::currentMSecsSinceEpoch();
}

QLabel *makeLabel(QWidget *parent, const QString &text, const QRect &rect)
{
    auto *label = new QLabel(text, parent);
    // Messages name archives and files: a tag in a name is text, not markup that hides the rest or loads an image.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(rect);
    return label;
}

// A negative distance moves the widget up; setHeight relies on that when the form shrinks.
void moveDown(QWidget *widget, int by)
{
    widget->move(widget->x(), widget->y() + by);
}

} // namespace

// --- Window --------------------------------------------------------------------------------------------------------

TovkProgressWindow::TovkProgressWindow()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(DefaultCaption);
    setModal(false);
    setFixedWidth(FormWidth);
    setFormHeight(NormalFormHeight);

    labelMessage = makeLabel(this, QStringLiteral("Daten werden aktualisiert..."), MessageRect);
    labelMessage->setWordWrap(true);
    labelMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(Bar1Rect);
    ProgressBar1->setTextVisible(false);
    LabelProz1 = makeLabel(this, QStringLiteral("0 %"), ProzRect);
    LabelPos = makeLabel(this, QStringLiteral("0/0"), PosRect);
    labelTime = makeLabel(this, QStringLiteral("0"), TimeRect);
    LabelTime1 = makeLabel(this, QString(), TimeRect.translated(0, TimeRect.height()));
    LabelTime1->hide();
    ProgressBar2 = new QProgressBar(this);
    ProgressBar2->setGeometry(Bar2Rect);
    ProgressBar2->setTextVisible(false);
    ProgressBar2->hide();
    labelProz2 = makeLabel(this, QStringLiteral("0 %"), Proz2Rect);
    labelProz2->hide();
    labelProgress = makeLabel(this, QStringLiteral("Datenabfrage wird ausgeführt..."), Bar1Rect);
    labelProgress->setFrameShape(QFrame::Panel);
    labelProgress->setAutoFillBackground(true);
    labelProgress->setAlignment(Qt::AlignCenter);
    labelProgress->hide();
    btnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnCancel->setGeometry(CancelRect);
    for (int i = 0; i < ImageCount; ++i) {
        QLabel *image = makeLabel(this, QString(), QRect(ImageLeft, ImageTop + i * 18, 16, 16));
        image->hide();
        images << image;
    }
}

// Takes a height that includes the frame and sets the client height from it. The extra room for
// the time labels is added on top, so callers can work with design heights whatever the font
// needs.
void TovkProgressWindow::setFormHeight(int formHeight)
{
    setFixedHeight(qMax(1, formHeight - FrameHeight) + m_bottomRoom);
}

void TovkProgressWindow::setBottomRoom(int room)
{
    // The height is read before the room changes and set again afterwards, so that the design
    // height stays and the extra room alone differs.
    const int height = formHeight();
    m_bottomRoom = room;
    setFormHeight(height);
}

void TovkProgressWindow::showEvent(QShowEvent *event)
{
    labelTime->setText(QStringLiteral("0"));
    QDialog::showEvent(event);
}

void TovkProgressWindow::closeEvent(QCloseEvent *event)
{
    // A request to close, such as Alt+F4, is refused. The other windows are disabled while a level
    // is open, and their release belongs to close and closeAll.
    event->ignore();
}

void TovkProgressWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        update();
    QDialog::changeEvent(event);
}

// --- Unit routines -------------------------------------------------------------------------------------------------

TfrmProgressDlg &TfrmProgressDlg::instance()
{
    // Created at the first call and shared by every caller; all levels, flags and times of the
    // unit live in this object.
    static TfrmProgressDlg dialog;
    return dialog;
}

// Returns null while an outer-only run is active, so the caller must be ready to get no dialog.
// Cancelling is set after openLevel because that enables the button itself.
TfrmProgressDlg *progressStart(
    QWidget *AOwnerForm, const QString &ACaption, const QString &AMessage, int AMax, bool ACancel)
{
    Q_UNUSED(AOwnerForm);
    TfrmProgressDlg &dlg = TfrmProgressDlg::instance();
    if (dlg.outerOnlyRuns())
        return nullptr;
    dlg.openLevel(ACaption, AMessage, AMax, TfrmProgressDlg::Layout::Bar);
    dlg.enableCancel(ACancel);
    return &dlg;
}

// Opens a level together with the outer bar. With the caption "Import" and 5 steps the title
// starts as "Import (0/5)", and progressByEx later rebuilds it from the stored base caption. With
// AOuterOnly the inner bar and its percent label are hidden, while LabelPos stays for the count of
// the outer bar.
TfrmProgressDlg *progressStartEx(QWidget *AOwnerForm, const QString &ACaption, const QString &AMessage, int AMaxEx,
    bool ACancel, bool AStepOnClose, bool AOuterOnly)
{
    Q_UNUSED(AOwnerForm);
    TfrmProgressDlg &dlg = TfrmProgressDlg::instance();
    dlg.m_outerCaptionBase = ACaption;
    dlg.openLevel(ACaption + QStringLiteral(" (0/") + QString::number(AMaxEx) + QLatin1Char(')'), AMessage, AMaxEx,
        TfrmProgressDlg::Layout::Bar);
    dlg.m_stepOnClose = AStepOnClose;
    dlg.m_outerOnly = AOuterOnly;
    dlg.m_form->ProgressBar1->setVisible(!AOuterOnly);
    dlg.m_form->LabelProz1->setVisible(!AOuterOnly);
    // Must follow openLevel, since progEx does nothing without a window.
    dlg.progEx(AMaxEx);
    dlg.enableCancel(ACancel);
    return &dlg;
}

TfrmProgressDlg *progressStartSimple(
    QWidget *AOwnerForm, const QString &ACaption, const QString &AMessage, bool ACancel)
{
    Q_UNUSED(AOwnerForm);
    TfrmProgressDlg &dlg = TfrmProgressDlg::instance();
    if (dlg.outerOnlyRuns())
        return nullptr;
    // The maximum of -1 tells openLevel that this level has neither a bar nor a moving panel,
    // unlike 0, which shows the panel.
    dlg.openLevel(
        ACaption, AMessage, -1, ACancel ? TfrmProgressDlg::Layout::SimpleCancel : TfrmProgressDlg::Layout::Simple);
    dlg.enableCancel(ACancel);
    return &dlg;
}

bool progressCanceled()
{
    const TfrmProgressDlg &dlg = TfrmProgressDlg::instance();
    // The flag outlives the window, as closeAll does not reset it; without a window the answer is
    // therefore false.
    return dlg.form() && dlg.bCancel;
}

bool progressOuterOnly()
{
    return TfrmProgressDlg::instance().m_outerOnly;
}

void setProgressOuterOnly(bool value)
{
    TfrmProgressDlg::instance().m_outerOnly = value;
}

void setProgressClock(TovkProgressClock clock)
{
    progressClock = clock;
}

qint64 progressClockNow()
{
    return progressClock ? progressClock() : systemClock();
}

QString progressElapsedText(qint64 since)
{
    // A clock that was set back gives 0 instead of a negative time. For example, 3725000 ms are
    // 3725 seconds and read "01:02:05"; the hours are not wrapped at 24.
    const qint64 seconds = qMax<qint64>(0, (progressClockNow() - since) / 1000);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// --- Levels --------------------------------------------------------------------------------------------------------

int TfrmProgressDlg::maxValue() const
{
    return m_levels.isEmpty() ? 0 : m_levels.last().max;
}

int TfrmProgressDlg::position() const
{
    return m_levels.isEmpty() ? 0 : m_levels.last().pos;
}

qint64 TfrmProgressDlg::now() const
{
    return progressClockNow();
}

// Common start of all levels. The sign of max picks the display: below 0 no bar, 0 the text panel
// for an unknown amount, above 0 a bar with count and percent. The time shown counts from this
// call, also when the level is nested.
void TfrmProgressDlg::openLevel(const QString &caption, const QString &message, int max, Layout layout)
{
    m_caption = IsEmptyText(caption) ? DefaultCaption : caption;
    m_cancelRequest = false;
    m_startTime = now();

    // The level has to exist before the layout calls below, because they record the layout in the
    // last level.
    m_levels.append(Level());
    if (!m_form)
        createForm();
    if (layout == Layout::Simple)
        simple();
    else if (layout == Layout::SimpleCancel)
        simpleCancel();
    m_form->setWindowTitle(m_caption);
    m_form->show();
    m_form->raise();
    // Each level remembers the windows it disabled itself. A nested level finds the outer level's
    // windows disabled already and leaves them out, so closing it does not release them too early.
    m_levels.last().disabledWindows = disableOtherWindows();

    ArrowCursor();
    bCancel = false;
    m_imageCount = TovkProgressWindow::ImageCount;
    m_imageIndex = -1;

    m_form->btnCancel->setEnabled(false);
    // Stores a negative maximum as 0, so the distinction between "no bar" and "unknown amount" is
    // made below from the parameter and not from the level.
    SetMaxValue(max);
    setStatusMessage(message);
    m_form->btnCancel->setEnabled(true);

    if (max < 0) {
        m_noMax = false;
        m_form->ProgressBar1->hide();
        m_form->labelProgress->hide();
        m_form->LabelProz1->hide();
        m_form->LabelPos->hide();
    } else if (max > 0) {
        m_noMax = false;
        normal();
    } else {
        // The order matters: normal hides the panel and shows the count labels, and showLabelPanel
        // then reverses both.
        normal();
        showLabelPanel();
    }

    const QString zero = timeText(m_startTime);
    m_form->labelTime->setText(zero);
    m_form->LabelTime1->setText(zero);
    // The level's real count from the start ("0 / 38"); none where it has no maximum.
    showCount();
    // Lets the window paint before the caller begins work that may not return to the event loop
    // for a while.
    QCoreApplication::processEvents();
}

void TfrmProgressDlg::createForm()
{
    m_form = new TovkProgressWindow();
    m_resetTime = now();
    m_secondClock = false;
    // With the window as context object the connection ends when closeAll deletes it; the next
    // window gets its own.
    QObject::connect(m_form->btnCancel, &QPushButton::clicked, m_form, [this] { cancelClicked(); });
    // Centred on the primary screen once per window. Further levels reuse the window and leave it
    // where the user moved it.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        m_form->move(
            area.x() + (area.width() - m_form->width()) / 2, area.y() + (area.height() - m_form->formHeight()) / 2);
    }
}

QList<QPointer<QWidget>> TfrmProgressDlg::disableOtherWindows() const
{
    // The dialog itself stays enabled: its cancel button is the way out.
    QList<QPointer<QWidget>> disabled;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        // Windows that are disabled already are not recorded, so that enableWindows cannot enable
        // something another part of the program had locked.
        if (window == m_form || !window->isWindow() || !window->isVisible() || !window->isEnabled())
            continue;
        window->setEnabled(false);
        disabled << window;
    }
    return disabled;
}

void TfrmProgressDlg::enableWindows(const QList<QPointer<QWidget>> &windows)
{
    // A window that has gone away meanwhile is simply skipped.
    for (const QPointer<QWidget> &window : windows) {
        if (window)
            window->setEnabled(true);
    }
}

// Lays the text panel over the bar, a little larger than it: a bar at (8, 70) with height 16 gives
// a panel at (10, 67) with height 22. Setting m_noMax makes later updates leave the bar alone and
// keep the count labels empty.
void TfrmProgressDlg::showLabelPanel()
{
    m_noMax = true;
    const QRect bar = m_form->ProgressBar1->geometry();
    m_form->labelProgress->setGeometry(bar.x() + 2, bar.y() - 3, m_form->width() - 18, bar.height() + 6);
    m_form->labelProgress->show();
    m_form->labelProgress->raise();
    m_form->LabelProz1->hide();
    m_form->LabelPos->hide();
}

// Opens a further level without a maximum under the current caption and with an empty message; no
// thread is created here.
void TfrmProgressDlg::startThread()
{
    openLevel(m_caption, QString(), 0, Layout::Bar);
}

// Ends the innermost level and returns false if it was cancelled. The last level also deletes the
// window through closeAll; otherwise the message and layout of the level below are put back.
bool TfrmProgressDlg::close()
{
    // The outer bar steps before the checks below, so that it also advances when the run is
    // outer-only and no level is taken off.
    if (m_outerBar && m_stepOnClose)
        progressByEx(1, -1);
    // In an outer-only run the level stays open here; closeAll ends it.
    if (m_outerOnly)
        return true;
    if (m_levels.isEmpty())
        return true;

    progressEnd();
    // Read after progressByEx, which may have updated the flag, and before the layout is rebuilt.
    const bool result = !bCancel;
    enableWindows(m_levels.last().disabledWindows);
    m_levels.removeLast();
    if (m_levels.isEmpty()) {
        closeAll();
        return result;
    }

    const Level &outer = m_levels.last();
    m_form->labelMessage->setText(outer.message);
    if (outer.layout == Layout::Simple) {
        simple();
    } else if (outer.layout == Layout::SimpleCancel) {
        simpleCancel();
    } else if (outer.max > 0) {
        m_noMax = false;
        normal();
    } else {
        normal();
        showLabelPanel();
    }
    return result;
}

// Ends all levels at once, the innermost first, and enables the windows each one had disabled.
// Does no harm when nothing is open; the result is false if the cancel flag was set.
bool TfrmProgressDlg::closeAll()
{
    const bool result = !bCancel;
    for (auto level = m_levels.crbegin(); level != m_levels.crend(); ++level)
        enableWindows(level->disabledWindows);
    m_levels.clear();
    delete m_form;
    m_outerBar = false;
    m_noMax = false;
    HourglassReset();
    return result;
}

void TfrmProgressDlg::progressEnd()
{
    if (!m_form || m_levels.isEmpty())
        return;
    const int max = m_levels.last().max;
    // At least 1 as the upper end: a range of 0 to 0 would make the bar a busy indicator instead
    // of a full one.
    m_form->ProgressBar1->setRange(0, qMax(1, max));
    m_form->ProgressBar1->setValue(qMax(1, max));
    m_form->LabelProz1->setText(QStringLiteral("100 %"));
    m_form->LabelPos->setText(QString::number(max) + QLatin1Char('/') + QString::number(max));
}

// --- Reports -------------------------------------------------------------------------------------------------------

bool TfrmProgressDlg::progressBy(int iStep, int iPos)
{
    if (!m_form)
        return true;
    // Checked before the position changes, so a cancelled report is not counted. A click is
    // usually picked up by the event handling in updateProgress and so reported by the following
    // call.
    if (!checkCancel(true))
        return false;
    if (!m_levels.isEmpty()) {
        Level &level = m_levels.last();
        level.pos = iPos > 0 ? iPos : level.pos + iStep;
    }
    // A real step turns a level that was shown without a bar back into the bar layout.
    if (iStep > 0) {
        normal();
        m_form->LabelProz1->show();
        m_form->LabelPos->show();
    }
    updateProgress();
    return true;
}

// Returns false only when the user cancelled and confirmed the question. Answering no continues
// the run, because checkCancel has already consumed the request.
bool TfrmProgressDlg::progBy_m(int iStep, int iPos)
{
    return progressBy(iStep, iPos) || !AskYesNo(CancelQuestion);
}

// Moves the outer bar. Here 0 is a valid position and a negative iPos selects the step, in
// contrast to progressBy. With a maximum of 4 and a value of 1, one step gives "2/4" in the title
// and "50 %". Errors count as "go on".
bool TfrmProgressDlg::progressByEx(int iStep, int iPos)
{
    try {
        if (!m_form)
            return true;
        if (m_outerBar) {
            QProgressBar *bar = m_form->ProgressBar2;
            const int pos = iPos < 0 ? bar->value() + iStep : iPos;
            // Limited to the range, since QProgressBar ignores a value outside it and the last
            // step would be lost.
            bar->setValue(qBound(bar->minimum(), pos, bar->maximum()));
            const int max = bar->maximum();
            const int value = bar->value();
            const QString posText
                = max > 0 ? QString::number(value) + QLatin1Char('/') + QString::number(max) : QStringLiteral("0/0");
            const QString percent
                = max > 0 ? QString::number(qint64(value) * 100 / max) + QStringLiteral(" %") : QStringLiteral("0 %");
            m_form->labelProz2->setText(percent);
            m_caption = m_outerCaptionBase + QStringLiteral(" (") + posText + QLatin1Char(')');
            m_form->setWindowTitle(m_caption);
            // With the inner bar hidden, the position label and the clocks are served from here.
            // isVisibleTo asks about the bar itself, even if the window is not on screen.
            if (!m_form->ProgressBar1->isVisibleTo(m_form)) {
                m_form->LabelPos->setText(posText);
                m_form->labelTime->setText(timeText(m_startTime));
                m_form->LabelTime1->setText(m_form->labelTime->text());
            }
        }
        // Events first, so that a click still waiting in the queue is noticed by the check below.
        QCoreApplication::processEvents();
        return checkCancel(true);
    } catch (...) {
        return true;
    }
}

bool TfrmProgressDlg::progByEx_m(int iStep, int iPos)
{
    try {
        return progressByEx(iStep, iPos) || !AskYesNo(CancelQuestion);
    } catch (...) {
        return true;
    }
}

// Returns false once the cancel flag is set. It processes no events, so it cannot notice a new
// click by itself.
bool TfrmProgressDlg::setMessage(const QString &s)
{
    setStatusMessage(s);
    return !bCancel;
}

void TfrmProgressDlg::setStatusMessage(const QString &s)
{
    StatusMessage = s;
    // Kept in the level as well, because close shows the outer level's message again after an
    // inner level ends.
    if (!m_levels.isEmpty())
        m_levels.last().message = s;
    if (m_form)
        m_form->labelMessage->setText(s);
}

QString TfrmProgressDlg::getMessage() const
{
    return m_levels.isEmpty() ? QString() : m_levels.last().message;
}

// Also sets the position back to 0. Nothing is drawn until the next update.
void TfrmProgressDlg::SetMaxValue(int max)
{
    if (m_levels.isEmpty())
        return;
    m_levels.last().max = qMax(0, max);
    m_levels.last().pos = 0;
}

void TfrmProgressDlg::SetPosition(int pos)
{
    if (m_levels.isEmpty())
        return;
    m_levels.last().pos = pos;
    updateProgress();
}

// --- Cancel --------------------------------------------------------------------------------------------------------

void TfrmProgressDlg::cancelClicked()
{
    if (!m_form || !m_form->btnCancel->isEnabled())
        return;
    m_cancelRequest = true;
    bCancel = true;
    m_form->labelMessage->setText(CancelNotice + QStringLiteral("\r\n") + m_form->labelMessage->text());
    m_form->btnCancel->setEnabled(false);
}

// True means go on. With bForceCheck a click is reported as false once, and the next forced check
// returns true again unless there was another click; this lets a user who declines the question
// continue. Without it, a flag already set keeps the answer at false.
bool TfrmProgressDlg::checkCancel(bool bForceCheck)
{
    bool answer = true;
    if (bCancel && !bForceCheck) {
        answer = false;
    } else if (m_cancelRequest) {
        m_cancelRequest = false;
        if (m_form) {
            // The run may go on after the question, so the button becomes usable again.
            if (m_form->btnCancel->isVisibleTo(m_form))
                m_form->btnCancel->setEnabled(true);
            if (m_form->windowTitle() != m_caption)
                m_form->setWindowTitle(m_caption);
        }
        answer = false;
    }
    bCancel = !answer;
    return answer;
}

bool TfrmProgressDlg::Canceled_m()
{
    return bCancel && AskYesNo(CancelQuestion);
}

void TfrmProgressDlg::enableCancel(bool b)
{
    if (m_form)
        m_form->btnCancel->setEnabled(b);
}

// --- Layouts -------------------------------------------------------------------------------------------------------

void TfrmProgressDlg::restoreDesignGeometry()
{
    TovkProgressWindow *f = m_form;
    f->setFormHeight(TovkProgressWindow::NormalFormHeight);
    QRect message = MessageRect;
    // The outer bar sits below a shortened message.
    if (m_outerBar)
        message.setHeight(OuterMessageHeight);
    f->labelMessage->setGeometry(message);
    f->ProgressBar1->setGeometry(Bar1Rect);
    f->ProgressBar2->setGeometry(Bar2Rect);
    f->labelProz2->setGeometry(Proz2Rect);
    f->LabelProz1->setGeometry(ProzRect);
    f->LabelPos->setGeometry(PosRect);
    f->btnCancel->setGeometry(CancelRect);
    fitTimeLabels();
}

// The time labels stand one under the other on lines as high as their font needs; the window grows below by what
// the lower one then takes beyond its design client area, and a margin.
void TfrmProgressDlg::fitTimeLabels()
{
    TovkProgressWindow *f = m_form;
    // Example: a font 16 high puts the labels at y 90 and 106. The lower one ends at 122, and with
    // the margin of 6 the client area has to reach 128.
    const int line = qMax(TimeRect.height(), f->labelTime->fontMetrics().height());
    f->labelTime->setGeometry(TimeRect.x(), TimeRect.y(), TimeRect.width(), line);
    f->LabelTime1->setGeometry(TimeRect.x(), TimeRect.y() + line, TimeRect.width(), line);
    const int designClient = TovkProgressWindow::NormalFormHeight - TovkProgressWindow::FrameHeight;
    f->setBottomRoom(qMax(0, f->LabelTime1->geometry().bottom() + 1 + BottomMargin - designClient));
}

// The bar layout. It hides the panel and marks the level as a bar level, so code that wants the
// panel must call showLabelPanel afterwards.
void TfrmProgressDlg::normal()
{
    if (!m_form)
        return;
    restoreDesignGeometry();
    for (QWidget *w : { static_cast<QWidget *>(m_form->ProgressBar1), static_cast<QWidget *>(m_form->labelTime),
             static_cast<QWidget *>(m_form->LabelProz1), static_cast<QWidget *>(m_form->LabelPos),
             static_cast<QWidget *>(m_form->btnCancel) })
        w->show();
    // The second clock only once a caller reset it: before, it would repeat the first one's time.
    m_form->LabelTime1->setVisible(m_secondClock);
    m_form->labelProgress->hide();
    setSimpleFlag(false);
}

// Expects a window; the callers check for it.
void TfrmProgressDlg::hideBarPart()
{
    for (QWidget *w : { static_cast<QWidget *>(m_form->ProgressBar1), static_cast<QWidget *>(m_form->labelProgress),
             static_cast<QWidget *>(m_form->labelTime), static_cast<QWidget *>(m_form->LabelTime1),
             static_cast<QWidget *>(m_form->LabelProz1), static_cast<QWidget *>(m_form->LabelPos) })
        w->hide();
}

// Shortens the form to 23 below the top of the cancel button, which is 113 when the button is at
// its design position. The button's current place counts, so an earlier setHeight has an effect
// here.
void TfrmProgressDlg::setSimpleForm()
{
    if (!m_form)
        return;
    hideBarPart();
    // The time labels are hidden in this layout, so the room reserved for them is dropped.
    m_form->setBottomRoom(0);
    m_form->setFormHeight(m_form->btnCancel->y() + 23);
}

void TfrmProgressDlg::setSimpleCancelForm()
{
    if (!m_form)
        return;
    restoreDesignGeometry();
    hideBarPart();
    m_form->setBottomRoom(0);
    QRect message = MessageRect;
    message.setHeight(SimpleCancelMessageHeight);
    m_form->labelMessage->setGeometry(message);
    m_form->btnCancel->move(CancelRect.x(), 90);
}

void TfrmProgressDlg::simple()
{
    setSimpleForm();
    setSimpleFlag(true);
}

// setSimpleFlag knows just Simple and Bar, so the exact layout is written after it. Without that,
// close would bring the level back in the short form.
void TfrmProgressDlg::simpleCancel()
{
    setSimpleCancelForm();
    setSimpleFlag(true);
    if (!m_levels.isEmpty())
        m_levels.last().layout = Layout::SimpleCancel;
}

void TfrmProgressDlg::setSimpleFlag(bool b)
{
    if (!m_levels.isEmpty())
        m_levels.last().layout = b ? Layout::Simple : Layout::Bar;
}

bool TfrmProgressDlg::isSimple() const
{
    return !m_levels.isEmpty() && m_levels.last().layout != Layout::Bar;
}

// A height of 0 or less restores the normal one. Growing from 150 to 180, for instance, moves the
// lower controls down by 30 and makes the message 30 higher, so the distances between them stay.
void TfrmProgressDlg::setHeight(int iHeight)
{
    if (!m_form)
        return;
    const int height = iHeight > 0 ? iHeight : TovkProgressWindow::NormalFormHeight;
    const int by = height - m_form->formHeight();
    TovkProgressWindow *f = m_form;
    for (QWidget *w : { static_cast<QWidget *>(f->ProgressBar1), static_cast<QWidget *>(f->ProgressBar2),
             static_cast<QWidget *>(f->labelProz2), static_cast<QWidget *>(f->labelTime),
             static_cast<QWidget *>(f->LabelTime1), static_cast<QWidget *>(f->LabelProz1),
             static_cast<QWidget *>(f->LabelPos), static_cast<QWidget *>(f->labelProgress),
             static_cast<QWidget *>(f->btnCancel) })
        moveDown(w, by);
    f->labelMessage->resize(f->labelMessage->width(), f->labelMessage->height() + by);
    f->setFormHeight(height);
}

// Starts the second clock; the first one continues from the start of the level. Later calls to
// normal keep the second label visible for as long as this window exists.
void TfrmProgressDlg::progResetTime()
{
    if (!m_form)
        return;
    m_resetTime = now();
    m_secondClock = true;
    m_form->LabelTime1->show();
    m_form->LabelTime1->setText(timeText(m_resetTime));
}

// Shows the outer bar at 0. Without a positive maximum it runs to 100. Setting m_outerBar makes
// later layout resets keep the message short enough for it.
void TfrmProgressDlg::progEx(int iMaxEx)
{
    if (!m_form)
        return;
    m_form->ProgressBar2->setRange(0, iMaxEx > 0 ? iMaxEx : 100);
    m_form->ProgressBar2->setValue(0);
    m_form->ProgressBar2->show();
    m_form->labelProz2->setText(QStringLiteral("0 %"));
    m_form->labelProz2->show();
    m_form->labelMessage->resize(m_form->labelMessage->width(), OuterMessageHeight);
    m_outerBar = true;
}

void TfrmProgressDlg::doImageRefresh()
{
    if (!m_form)
        return;
    // An index of -1, as set by openLevel, matches no image and hides them all.
    for (int i = 0; i < m_form->images.size(); ++i)
        m_form->images[i]->setVisible(i == m_imageIndex);
}

void TfrmProgressDlg::imageRefresh()
{
    doImageRefresh();
}

// --- Display -------------------------------------------------------------------------------------------------------

QString TfrmProgressDlg::timeText(qint64 since) const
{
    return progressElapsedText(since);
}

void TfrmProgressDlg::renewTimes(const QString &text)
{
    m_form->labelTime->setText(text);
    // While the second label is hidden it just repeats the first time.
    m_form->LabelTime1->setText(m_form->LabelTime1->isVisibleTo(m_form) ? timeText(m_resetTime) : text);
}

void TfrmProgressDlg::renewTexts()
{
    if (m_noMax) {
        m_form->LabelProz1->clear();
        m_form->LabelPos->clear();
        imageRefresh();
        return;
    }
    showCount();
}

void TfrmProgressDlg::showCount()
{
    // 64 bits, because pos * 100 would overflow an int from 21474837 on.
    qint64 max = maxValue();
    qint64 pos = position();
    // Remembered from the unshortened values for countChanged, which computes its percentage in
    // the same way.
    m_shownPercent = max > 0 ? int(pos * 100 / max) : -1;
    // A count of nothing would say "0/0" under a moving bar.
    if (max <= 0) {
        m_form->LabelPos->clear();
        m_form->LabelProz1->clear();
        return;
    }
    QString unit;
    if (max > 1000000000) {
        max /= 1048576;
        pos /= 1048576;
        unit = QStringLiteral(" MB");
    }
    // Example: 2500000 of 5000000 reads "2441 / 4882 KB" and "50 %". After the division to MB the
    // maximum is at most 2047, so this branch cannot apply as well.
    if (max > 1000000) {
        max /= 1024;
        pos /= 1024;
        unit = QStringLiteral(" KB");
    }
    m_form->LabelPos->setText(QString::number(pos) + QStringLiteral(" / ") + QString::number(max) + unit);
    m_form->LabelProz1->setText(QString::number(pos * 100 / max) + QStringLiteral(" %"));
}

bool TfrmProgressDlg::countChanged() const
{
    const qint64 max = maxValue();
    if (max <= 0)
        return false;
    const qint64 pos = position();
    // With a maximum of 1000, positions 10 to 19 are all 1 per cent and cause one redraw of the
    // labels. The end is reported regardless of the percentage.
    return pos == max || int(pos * 100 / max) != m_shownPercent;
}

// Processes events and then redraws the bar, and the labels when the second or the percentage has
// changed. Since any event handler may run here, callers must not assume that the level they
// reported on is still open.
void TfrmProgressDlg::updateProgress()
{
    if (!m_form)
        return;
    QCoreApplication::processEvents();
    // Events may have closed the dialog, or brought us back here from inside an update.
    if (!m_form || m_updating)
        return;
    // While another program is active, only the pending events are handled: they include the one that makes
    // this program active again.
    if (QGuiApplication::applicationState() != Qt::ApplicationActive)
        return;

    // Blocks nested drawing until this pass is over; both ways out below clear it again.
    m_updating = true;
    try {
        if (!m_noMax && !m_levels.isEmpty()) {
            Level &level = m_levels.last();
            // A position beyond the maximum starts again at 0, so 39 of 38 shows an empty bar.
            if (level.pos > level.max)
                level.pos = 0;
            // An empty range would turn the bar into a busy indicator.
            m_form->ProgressBar1->setRange(0, qMax(1, level.max));
            m_form->ProgressBar1->setValue(level.pos);
        }
        const QString text = timeText(m_startTime);
        if (text != m_form->labelTime->text()) {
            renewTimes(text);
            renewTexts();
        } else if (!m_noMax && countChanged()) {
            // A fast run would otherwise show the count of its first second under a bar that moved on. At most
            // once per per cent and at the end, so that long runs do not lay the labels out on every step.
            showCount();
        }
    } catch (...) {
        m_updating = false;
        // An error while drawing ends the dialog with all its levels, which also enables the other
        // windows again.
        closeAll();
        return;
    }
    m_updating = false;
}
