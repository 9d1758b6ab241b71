#pragma once

// The framework's currency edit: an amount in the German form (decimal comma, DecimalPlaces places shown, no
// thousands separators), read and shown without the process locale. The edit may be empty: its value is then
// null.

#include "lib/controls/IovkEditControl.h"

#include <QLineEdit>
#include <QVariant>

class TovkEditControl;

class TovkCurrencyEdit : public QLineEdit, public IovkEditControl {
    Q_OBJECT
public:
    explicit TovkCurrencyEdit(QWidget *parent = nullptr);

    TovkEditControl *EditControl() const { return m_editControl; }
    void enable(bool bEnable, bool bKeepEnableState) override;

    // A double, or null for an empty edit.
    QVariant Value() const { return m_value; }
    void setValue(const QVariant &Value);
    int DecimalPlaces() const { return m_decimalPlaces; }
    void setDecimalPlaces(int Places);

    // Takes the text typed as the value: an amount, or null for a blank text; false (value unchanged) for a text
    // that is no amount.
    bool commitText();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showValue();

    TovkEditControl *m_editControl;
    QVariant m_value;
    int m_decimalPlaces = 2;
};
