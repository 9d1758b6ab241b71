#pragma once

// The data-aware radio button: checked exactly while its field's text equals ovkValueChecked. Checking it writes
// that value into the field; unchecking writes nothing. Several buttons on one field are therefore a choice among
// their values: the field decides which one is checked, not the parent widget.

#include "lib/controls/FieldBinding.h"
#include "lib/controls/ovkRadioButton.h"

class TovkDBRadioButton : public TovkRadioButton, public FieldBoundControl {
    Q_OBJECT
public:
    explicit TovkDBRadioButton(QWidget *parent = nullptr);
    TovkDBRadioButton(const QString &text, QWidget *parent = nullptr);

    QString ovkValueChecked() const { return m_valueChecked; }
    void setovkValueChecked(const QString &Value);

    // Unchecks the button without writing.
    void Clear();

protected:
    // A click checks; only another value of the field unchecks.
    void nextCheckState() override;

private:
    void init();
    void checkedChanged(bool checked);

    QString m_valueChecked;
};
