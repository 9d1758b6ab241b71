/*
 * Lays out the two date edits with their caption button and translates between the edits' texts
 * and TDateTime values. Reading parses the text anew, so a getter gives 0 for a text that is no
 * date; writing goes through assignDate. The button hands both dates to the time-span dialog and
 * takes its result back, and focusDateThatIsNoDate lets a dialog find an edit whose text cannot be
 * read.
 */
#include "lib/filters/DateeditFrame.h"

#include "lib/controls/ControlFocus.h"
#include "lib/controls/DateTextParser.h"
#include "lib/controls/EventGuard.h"
#include "lib/controls/ovkBitBtn.h"
#include "lib/controls/ovkDateEdit.h"
#include "lib/controls/ovkEditControl.h"
#include "lib/filters/ovkZeitraum.h"
#include "lib/foundation/qzvDates.h"
#include "platform/core/DateTimeValue.h"

#include <QDate>
#include <QLabel>

namespace {

constexpr int DateWidth = 84;
constexpr int BisWidth = 18;

// The edit's date, ZeitraumLeer for a text that is no date.
TDateTime spanEnd(const TovkDateEdit *edit)
{
    // The time-span dialog is given ZeitraumLeer for an open end, whereas the frame's getters
    // report 0.
    const TDateTime date = ValidDateOrZero(StrToDateDE(edit->text().trimmed()));
    return date == 0 ? ZeitraumLeer : date;
}

} // namespace

TfDateeditFrame::TfDateeditFrame(QWidget *parent)
    : QWidget(parent)
    , btn1(new TovkBitBtn(this))
    , edZRVon(new TovkDateEdit(this))
    , lblBis(new QLabel(QStringLiteral("bis"), this))
    , edZRBis(new TovkDateEdit(this))
{
    resize(274, 25);
    btn1->setObjectName(QStringLiteral("btn1"));
    edZRVon->setObjectName(QStringLiteral("edZRVon"));
    lblBis->setObjectName(QStringLiteral("lblBis"));
    edZRBis->setObjectName(QStringLiteral("edZRBis"));
    btn1->setGeometry(0, 0, 85, 25);
    edZRVon->setGeometry(88, 2, DateWidth, 21);
    lblBis->setGeometry(88 + DateWidth, 4, BisWidth, 17);
    lblBis->setAlignment(Qt::AlignCenter);
    edZRBis->setGeometry(88 + DateWidth + BisWidth, 2, DateWidth, 21);
    connect(btn1, &QPushButton::clicked, this,
        [this] { runGuarded(this, QStringLiteral("TfDateeditFrame.btn1Click"), [this] { btn1Click(); }); });
    // Both edits feed the same signal, so a listener has to read both dates to learn which one
    // changed.
    connect(edZRVon, &TovkDateEdit::dateChanged, this, &TfDateeditFrame::dateChanged);
    connect(edZRBis, &TovkDateEdit::dateChanged, this, &TfDateeditFrame::dateChanged);
}

QString TfDateeditFrame::ovkCaptionLabel() const
{
    return btn1->text();
}

void TfDateeditFrame::setOvkCaptionLabel(const QString &Value)
{
    btn1->setText(Value);
}

void TfDateeditFrame::setSingleDateEditMode(bool Value)
{
    FSingleDateEditMode = Value;
    // Hiding the edit also takes it out of focusDateThatIsNoDate, which skips hidden edits.
    lblBis->setHidden(Value);
    edZRBis->setHidden(Value);
}

TDateTime TfDateeditFrame::ovkZRVon() const
{
    return ValidDateOrZero(StrToDateDE(edZRVon->text().trimmed()));
}

void TfDateeditFrame::setOvkZRVon(TDateTime Value)
{
    edZRVon->assignDate(Value);
}

TDateTime TfDateeditFrame::ovkZRBis() const
{
    // The hidden edit is read in single-date mode too, so a date it held before the switch is
    // still returned.
    return ValidDateOrZero(StrToDateDE(edZRBis->text().trimmed()));
}

void TfDateeditFrame::setOvkZRBis(TDateTime Value)
{
    if (!FSingleDateEditMode)
        edZRBis->assignDate(Value);
}

bool TfDateeditFrame::DynFrameEnabled() const
{
    // The from edit stands for the whole frame, as setDynFrameEnabled switches both edits and the
    // button together.
    return edZRVon->EditControl()->CtrlEnabled();
}

void TfDateeditFrame::setDynFrameEnabled(bool Value)
{
    edZRVon->enable(Value, false);
    edZRBis->enable(Value, false);
    btn1->setEnabled(Value);
}

void TfDateeditFrame::btn1Click()
{
    if (FSingleDateEditMode) {
        edZRVon->doDropDown();
        return;
    }
    const TovkZeitraumPtr span = TovkZeitraum::Zeitraum(spanEnd(edZRVon), spanEnd(edZRBis), false);
    // Leaving the dialog without a result keeps both edits as they are.
    if (!span->ShowEditDlg(QStringLiteral("Zeitraum festlegen")))
        return;
    // An open end (or one outside the valid dates) empties its edit.
    edZRVon->assignDate(span->GetVon());
    edZRBis->assignDate(span->GetBis());
}

void TfDateeditFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The positions are counted from the right edge; at the designed width of 274 they give 190,
    // 172 and 88, the same as in the constructor.
    edZRBis->move(width() - DateWidth, edZRBis->y());
    lblBis->move(width() - DateWidth - BisWidth, lblBis->y());
    edZRVon->move(width() - 2 * DateWidth - BisWidth, edZRVon->y());
}

bool focusDateThatIsNoDate(std::initializer_list<TovkDateEdit *> Edits)
{
    for (TovkDateEdit *edit : Edits) {
        // The edits' own reading of a text: a date, the empty date (a blank text or the empty mask) or none.
        QDate date;
        // isHidden tells of the edit's own state, not of its parents', so an edit on a tab page in
        // the background is still checked. A result of 0 means that the text could be read, the
        // empty date included.
        if (edit->isHidden() || !edit->EditControl()->CtrlEnabled()
            || ParseDateText(edit->text(), DateTimeParts::currentDate(), date) == 0)
            continue;
        // The edit's page has to be activated first, because a widget that is not visible cannot
        // take the focus at once.
        ctrlActivateTabSheet(edit);
        edit->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}
