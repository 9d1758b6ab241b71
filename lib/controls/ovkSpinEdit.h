#pragma once

// The framework's spin edit: whole numbers of 64 bits or floating-point numbers in the German form, empty with
// AllowNull. Whatever is typed is checked when the edit is left or Return is pressed; a text that is no number is
// reported ("Ungültige Eingabe:") and gives way to the value before it. The spin buttons show while the edit is
// enabled.

#include "lib/controls/IovkEditControl.h"
#include "lib/controls/ovkSpinEditProperties.h"

#include <QAbstractSpinBox>
#include <QVariant>

class TovkEditControl;

class TovkSpinEdit : public QAbstractSpinBox, public IovkEditControl {
    Q_OBJECT
public:
    explicit TovkSpinEdit(QWidget *parent = nullptr);

    TovkEditControl *EditControl() const { return m_editControl; }
    void enable(bool bEnable, bool bKeepEnableState) override;

    TovkSpinEditProperties &Properties() { return m_properties; }
    // qint64 (vtInt), double (vtFloat) or null (AllowNull).
    QVariant Value() const { return m_value; }
    void setValue(const QVariant &Value);

    // Takes the text typed as the value; false (reported, value unchanged) for a text that is no number.
    bool commitText();

    void stepBy(int steps) override;

Q_SIGNALS:
    // The value changed, by the user or by a setter.
    void valueChanged();

protected:
    // As commitText, but a text that is no number is neither reported nor replaced: ErrorText tells why.
    bool takeText(QString &ErrorText);
    QValidator::State validate(QString &input, int &pos) const override;
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showValue(bool Modified);
    void takeValue(const QVariant &Value, bool Modified);

    TovkEditControl *m_editControl;
    TovkSpinEditProperties m_properties;
    QVariant m_value;
};
