/*
 * Couples a caption button and a match edit so that the frame decides when a match runs. A match
 * passes only while bDoMatch is set, which StartMatch does; otherwise beforeMatch cancels it and
 * keeps the text. During the edit's DoMatch, afterMatch notes the resulting value, and StartMatch
 * applies it once DoMatch has returned. Leaving a changed edit leads from eventFilter through a
 * queued call to editLeft, which drops the old value and may start a new match.
 */
#include "lib/filters/MatcheditFrame.h"

#include "lib/controls/ControlFocus.h"
#include "lib/controls/EventGuard.h"
#include "lib/controls/ovkBitBtn.h"
#include "lib/controls/ovkEditControl.h"
#include "lib/foundation/KeyModifiers.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/selection/MatchControl.h"
#include "lib/selection/ovkMatchEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QTimer>

namespace {

constexpr int RightMargin = 4;

bool isMatchKey(int key)
{
    return key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TfMatcheditFrame::TfMatcheditFrame(QWidget *parent)
    : QWidget(parent)
    , btn1(new TovkBitBtn(this))
    , ed1(new TovkMatchEdit(this))
{
    resize(274, 25);
    btn1->setObjectName(QStringLiteral("btn1"));
    ed1->setObjectName(QStringLiteral("ed1"));
    btn1->setGeometry(0, 0, 85, 25);
    ed1->setGeometry(88, 2, width() - 88 - RightMargin, 21);
    ed1->setOvkHideButton(true);
    setFocusProxy(ed1);
    ed1->installEventFilter(this);
    TMatchControl *control = ed1->MatchControl();
    control->OnBeforeMatch = [this](QObject *Sender, TField *Field, TMatchControl *Control, int Code, bool &Continue) {
        beforeMatch(Sender, Field, Control, Code, Continue);
    };
    control->OnAfterMatch = [this](QObject *Sender, TField *Field, TMatchControl *Control, int Code, bool &Continue) {
        afterMatch(Sender, Field, Control, Code, Continue);
    };
    connect(btn1, &QPushButton::clicked, this,
        [this] { runGuarded(this, QStringLiteral("TfMatcheditFrame.btn1Click"), [this] { StartMatch(); }); });
    connect(ed1, &QLineEdit::textChanged, this, &TfMatcheditFrame::editChanged);
    connect(qApp, &QApplication::focusChanged, this, &TfMatcheditFrame::focusChanged);
}

TfMatcheditFrame::~TfMatcheditFrame()
{
    // The child edit is destroyed only by the QWidget base, after the frame's own members are
    // gone. A focus signal or match callback arriving then would use those members, so both ways
    // are cut here.
    disconnect(qApp, nullptr, this, nullptr);
    ed1->MatchControl()->OnBeforeMatch = nullptr;
    ed1->MatchControl()->OnAfterMatch = nullptr;
}

QString TfMatcheditFrame::ovkCaptionLabel() const
{
    return btn1->text();
}

void TfMatcheditFrame::setOvkCaptionLabel(const QString &Value)
{
    btn1->setText(Value);
}

int TfMatcheditFrame::ovkLeftEdit() const
{
    return ed1->x();
}

void TfMatcheditFrame::setOvkLeftEdit(int Value)
{
    // The width follows from the new left, keeping the right edge 4 pixels inside the frame: 88 in
    // a width of 274 leaves 182, and a left beyond the frame gives 0.
    ed1->setGeometry(Value, ed1->y(), qMax(0, width() - Value - RightMargin), ed1->height());
}

int TfMatcheditFrame::ovkLeftLabel() const
{
    return btn1->x();
}

void TfMatcheditFrame::setOvkLeftLabel(int Value)
{
    btn1->move(Value, btn1->y());
}

QString TfMatcheditFrame::ovkMatchDefDDCode() const
{
    return ed1->MatchControl()->AAMatchDefDDCode();
}

void TfMatcheditFrame::setOvkMatchDefDDCode(const QString &Value)
{
    ed1->MatchControl()->setAAMatchDefDDCode(Value);
}

TovkCustomConnection *TfMatcheditFrame::Connection() const
{
    return ed1->MatchControl()->Connection();
}

void TfMatcheditFrame::setConnection(TovkCustomConnection *Value)
{
    ed1->MatchControl()->setConnection(Value);
}

TovkEditControl *TfMatcheditFrame::EditControl() const
{
    return ed1->EditControl();
}

QString TfMatcheditFrame::Value() const
{
    return ed1->MatchControl()->ResultValues;
}

QString TfMatcheditFrame::Text() const
{
    return ed1->text();
}

TMatchControl *TfMatcheditFrame::MatchControl() const
{
    return ed1->MatchControl();
}

void TfMatcheditFrame::setEditValue(const QString &Value)
{
    TMatchControl &control = *ed1->MatchControl();
    const QString shown = ed1->text();
    const bool lookup = control.bGetTextEnabled;
    // With the lookup off, setting the value does not fetch a text for it, and the shown text is
    // put back afterwards. The guard restores the former switch on every way out, also through an
    // exception.
    control.bGetTextEnabled = false;
    const auto restore = qScopeGuard([&] { control.bGetTextEnabled = lookup; });
    ed1->SetValue(Value);
    ed1->setText(shown);
}

void TfMatcheditFrame::StartMatch()
{
    TMatchControl &control = *ed1->MatchControl();
    if (!bFrameEntered)
        ed1->setModified(bTextModified);
    bDoMatch = true;
    // Cleared before the match, because DoMatch can end without afterMatch storing a value; the
    // edit is then left as DoMatch made it.
    m_valueAfterMatchSet = false;
    HourglassScope hourglass;
    // An edit that takes no typing, read-only or switched off, opens for the match and closes again afterwards.
    const bool readOnly = ed1->isReadOnly();
    // Asked relative to the frame: a frame that is itself switched off does not make the edit
    // count as switched off.
    const bool switchedOff = !ed1->isEnabledTo(this);
    const QPalette palette = ed1->palette();
    // Runs on every way out, the early return below included. If bDoMatch stayed set, the edit's
    // own matches would pass beforeMatch and editLeft would do nothing.
    const auto done = qScopeGuard([&] {
        bDoMatch = false;
        if (readOnly)
            ed1->setReadOnly(true);
        if (switchedOff)
            ed1->setEnabled(false);
        if (readOnly || switchedOff)
            ed1->setPalette(palette);
    });
    if (readOnly || switchedOff) {
        ed1->setReadOnly(false);
        ed1->setEnabled(true);
        QPalette face = palette;
        face.setColor(QPalette::Base, palette.color(QPalette::Button));
        ed1->setPalette(face);
    }
    ed1->setModified(true);
    control.InitValues = ed1->text();
    ed1->DoMatch(control.ForceDialog);
    if (!m_valueAfterMatchSet)
        return;
    // The edit took the match control's result; the frame's reading of it wins.
    if (m_clearAfterMatch)
        ed1->setText(QString());
    else if (control.NoMatchAccepted)
        // A text taken without a record is no key the edit could look up: it stays as typed.
        ed1->setText(control.ResultValues);
    // Comes last, since it keeps whatever text the edit shows at this point.
    setEditValue(m_valueAfterMatch);
}

void TfMatcheditFrame::beforeMatch(
    QObject *Sender, TField *Field, TMatchControl *Control, int ResultCode, bool &Continue)
{
    Control->InaktivFilterEnabled = true;
    if (!bDoMatch) {
        sText = ed1->text();
        bTextModified = ed1->isModified();
        // Once set, the mark survives further cancelled matches of an unmodified edit, until
        // rememberText takes it over or afterMatch drops it.
        m_changeHeld = m_changeHeld || bTextModified;
        Continue = false;
        return;
    }
    if (OnBeforeMatch)
        OnBeforeMatch(Sender, Field, Control, ResultCode, Continue);
}

void TfMatcheditFrame::afterMatch(
    QObject *Sender, TField *Field, TMatchControl *Control, int ResultCode, bool &Continue)
{
    // The outside handler comes first: it may change the control's result or refuse it through
    // Continue. A refused match stores no value, yet the text change counts as dealt with.
    if (OnAfterMatch)
        OnAfterMatch(Sender, Field, Control, ResultCode, Continue);
    bTextModified = false;
    m_changeHeld = false;
    if (!Continue)
        return;
    QString result;
    // A code other than 0 leaves result empty, which ends in the value -1 and a cleared edit.
    if (ResultCode != 0) {
        if (!sText.trimmed().isEmpty())
            Control->NoRecordMessage
                = QStringLiteral("Der Suchbegriff \"") + sText + QStringLiteral("\" wurde nicht gefunden.");
    } else {
        result = Control->ResultValues;
    }
    m_valueAfterMatchSet = true;
    m_clearAfterMatch = result.isEmpty();
    if (result.isEmpty()) {
        m_valueAfterMatch = QStringLiteral("-1");
        return;
    }
    bMatched = true;
    // Only the first item is kept: "17;Name" gives "17". A text taken without a record gives -1
    // but still counts as matched.
    m_valueAfterMatch = Control->NoMatchAccepted ? QStringLiteral("-1") : result.section(u';', 0, 0);
}

void TfMatcheditFrame::editLeft()
{
    // Enter and F2 leave the edit for the caption button and match at once: that match has the leaving, also when
    // its selection dialog turns the event loop, where a second match would free the dialog under it.
    if (bDoMatch)
        return;
    // Gives back the modified flag that eventFilter took away when the focus left.
    ed1->setModified(bTextModified);
    if (!bTextModified)
        return;
    ed1->setText(sText);
    // The old value and bMatched are dropped before matchGivenUp goes out, so its listeners
    // already find the record given up.
    setEditValue(QStringLiteral("-1"));
    bMatched = false;
    Q_EMIT matchGivenUp();
    Q_EMIT editChanged();
    // Where a text without a record is accepted, it stays as typed with the value -1 and no match
    // runs.
    if (ed1->MatchControl()->AcceptNoMatch)
        return;
    if (sText.trimmed().isEmpty())
        ed1->setText(QString());
    else
        StartMatch();
}

void TfMatcheditFrame::rememberText()
{
    sText = ed1->text();
    bTextModified = ed1->isModified() || m_changeHeld;
    m_changeHeld = false;
}

bool TfMatcheditFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != ed1)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (isMatchKey(key->key()) && pressedAlone(*key)) {
            // The text and its change, as the cancelled match of the edit would keep them.
            rememberText();
            // The edit loses the focus while bDoMatch is still false, which can queue editLeft as
            // well. That call returns at once during the match, and does nothing after it once
            // afterMatch has cleared bTextModified.
            btn1->setFocus();
            runGuarded(this, QStringLiteral("TfMatcheditFrame.ed1KeyDown"), [this] { StartMatch(); });
            return true;
        }
        // F8 empties an edit that takes no typing, and its value goes with the text.
        if (key->key() == Qt::Key_F8 && ed1->isReadOnly()) {
            ed1->setText(QString());
            setEditValue(QStringLiteral("-1"));
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && !bDoMatch && !ed1->IsMatching()) {
        const auto *focus = static_cast<QFocusEvent *>(event);
        if (ed1->EditControl()->isFocusChange(focus)) {
            rememberText();
            // The frame runs the match; the edit's own match on leaving stays out.
            ed1->setModified(false);
            // Queued so that the focus change is finished before a match may open its dialog. With
            // the frame as context the call is dropped if the frame is destroyed first.
            QTimer::singleShot(0, this,
                [this] { runGuarded(this, QStringLiteral("TfMatcheditFrame.ed1Exit"), [this] { editLeft(); }); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfMatcheditFrame::focusChanged(QWidget *Old, QWidget *Now)
{
    // Entering straight at the edit sets and clears the flag in one call. It stays true only when
    // the focus came from outside to another child, such as the button, and lasts until the edit
    // gets the focus.
    const bool wasInside = Old && isAncestorOf(Old);
    const bool isInside = Now && isAncestorOf(Now);
    if (isInside && !wasInside)
        bFrameEntered = true;
    if (Now == ed1)
        bFrameEntered = false;
}

void TfMatcheditFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ed1->resize(qMax(0, width() - ed1->x() - RightMargin), ed1->height());
}
