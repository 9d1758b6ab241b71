#pragma once

// The filter dialog's compare field: a caption, the comparison operator chosen from a pick list and the number
// compared with. Designed 274 x 25; the inputs stay at the right edge of a wider frame.

#include <QString>
#include <QWidget>

class TovkLabel;
class TovkMatchEdit;
class TovkSpinEdit;

enum TCompareOperatorType {
    cotNoOperator,
    cotEqual,
    cotGreaterThan,
    cotGreaterThanOrEqual,
    cotLessThan,
    cotLessThanOrEqual,
    cotNotequal
};

class TfCompareeditFrame : public QWidget {
    Q_OBJECT
public:
    explicit TfCompareeditFrame(QWidget *parent = nullptr);

    TovkLabel *lblTitle;
    TovkMatchEdit *edOperator;
    TovkSpinEdit *edValue;

    QString ovkCaptionLabel() const;
    void setOvkCaptionLabel(const QString &Value);
    QString ovkOperator() const;
    // The operator edit's value as a number; 0 when it is none.
    TCompareOperatorType OperatorType() const;
    void setOperatorType(TCompareOperatorType Value);
    // The number in the German form.
    QString Value() const;
    // Blank or "-" give 0; a blank text also clears the operator.
    void setValue(const QString &Value);
    bool DynFrameEnabled() const;
    void setDynFrameEnabled(bool Value);

Q_SIGNALS:
    void operatorChanged();
    void valueChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void InitPickList();
};
