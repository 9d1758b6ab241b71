/*
 * A row with a title, an operator picker and a number field for entering a comparison. The
 * constructor builds the controls, fills the pick list and only then forwards their change
 * signals. The accessors translate between the controls and the operator type or the value text,
 * and resizeEvent keeps both fields at the right edge.
 */
#include "lib/filters/CompareeditFrame.h"

#include "lib/controls/ovkEditControl.h"
#include "lib/controls/ovkLabel.h"
#include "lib/controls/ovkSpinEdit.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/selection/MatchControl.h"
#include "lib/selection/ovkMatchEdit.h"

namespace {

constexpr int OperatorWidth = 106;
constexpr int ValueWidth = 79;
constexpr int Gap = 1;

} // namespace

TfCompareeditFrame::TfCompareeditFrame(QWidget *parent)
    : QWidget(parent)
    , lblTitle(new TovkLabel(this))
    , edOperator(new TovkMatchEdit(this))
    , edValue(new TovkSpinEdit(this))
{
    resize(274, 25);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    edOperator->setObjectName(QStringLiteral("edOperator"));
    edValue->setObjectName(QStringLiteral("edValue"));
    lblTitle->setGeometry(0, 4, 85, 17);
    edOperator->setGeometry(88, 2, OperatorWidth, 21);
    edValue->setGeometry(88 + OperatorWidth + Gap, 2, ValueWidth, 21);
    edValue->Properties().ValueType = vtFloat;
    edValue->Properties().AllowNull = false;
    edValue->setValue(0.0);
    InitPickList();
    // Connected last, so that the starting value and the pick list set above do not reach
    // listeners as changes.
    connect(edOperator, &QLineEdit::textChanged, this, &TfCompareeditFrame::operatorChanged);
    connect(edValue, &TovkSpinEdit::valueChanged, this, &TfCompareeditFrame::valueChanged);
}

void TfCompareeditFrame::InitPickList()
{
    // Each entry is code and label, separated by a semicolon. The codes are the numeric values of
    // TCompareOperatorType, which OperatorType and setOperatorType convert directly, so both must
    // change together.
    const QStringList items { QStringLiteral("0;"), QStringLiteral("1;ist gleich"), QStringLiteral("2;ist größer"),
        QStringLiteral("3;ist größer gleich"), QStringLiteral("4;ist kleiner"), QStringLiteral("5;ist kleiner gleich"),
        QStringLiteral("6;ist ungleich") };
    edOperator->MatchControl()->InitPickList(items.join(u'\n'), QStringLiteral("Vergleichsoperator"),
        QStringLiteral("Code"), QStringLiteral("Bezeichnung"), false, false);
}

QString TfCompareeditFrame::ovkCaptionLabel() const
{
    return lblTitle->text();
}

void TfCompareeditFrame::setOvkCaptionLabel(const QString &Value)
{
    lblTitle->setText(Value);
}

QString TfCompareeditFrame::ovkOperator() const
{
    return edOperator->text();
}

TCompareOperatorType TfCompareeditFrame::OperatorType() const
{
    bool ok = false;
    const int code = edOperator->Value().trimmed().toInt(&ok);
    // The range check comes before the cast, so text that is no number or an unknown code gives
    // cotNoOperator instead of an invalid enum value.
    return ok && code >= cotNoOperator && code <= cotNotequal ? TCompareOperatorType(code) : cotNoOperator;
}

void TfCompareeditFrame::setOperatorType(TCompareOperatorType Value)
{
    edOperator->SetValue(QString::number(int(Value)));
}

QString TfCompareeditFrame::Value() const
{
    return edValue->Properties().textOf(edValue->Value());
}

void TfCompareeditFrame::setValue(const QString &Value)
{
    const QString text = Value.trimmed();
    double number = 0;
    // A lone minus sign, as when typing has just begun, and unreadable text both count as 0.
    if (text != u'-' && !germanTextToDouble(text, number))
        number = 0;
    edValue->setValue(number);
    // The field cannot be empty, as AllowNull is off, so an empty value is expressed by removing
    // the operator; the number alone would read as a comparison with 0.
    if (text.isEmpty())
        setOperatorType(cotNoOperator);
}

bool TfCompareeditFrame::DynFrameEnabled() const
{
    // The value field answers for both, since setDynFrameEnabled switches them together.
    return edValue->EditControl()->CtrlEnabled();
}

void TfCompareeditFrame::setDynFrameEnabled(bool Value)
{
    edOperator->enable(Value);
    edValue->enable(Value, false);
}

void TfCompareeditFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // At the initial width of 274 this gives 274 - 79 = 195 for the value and 195 - 1 - 106 = 88
    // for the operator, the same places as in the constructor.
    edValue->move(width() - ValueWidth, edValue->y());
    edOperator->move(width() - ValueWidth - Gap - OperatorWidth, edOperator->y());
}
