#pragma once

// The framework's time edit: a line edit on the edit-mask engine that takes hh:mm or hh:mm:ss and may stay empty,
// with the edit companion. A text that is no time when the edit is left counts as no time (Null).

#include "lib/controls/IovkEditControl.h"
#include "lib/controls/MaskedLineEdit.h"
#include "lib/controls/ovkEditValidate.h"

#include <QTime>

class TovkEditControl;

enum TovkTimeEditFormat { tfHourMin, tfHourMinSec };

class TovkTimeEdit : public MaskedLineEdit, public IovkEditControl {
    Q_OBJECT
public:
    explicit TovkTimeEdit(QWidget *parent = nullptr);

    TovkEditControl *EditControl() const { return m_editControl; }
    void enable(bool bEnable, bool bKeepEnableState) override;

    TovkTimeEditFormat TimeEditFormat() const { return m_format; }
    // Keeps the time; seconds go when the format has none.
    void setTimeEditFormat(TovkTimeEditFormat Format);

    // The time shown; null while the edit is empty or holds no complete time.
    QTime time() const;
    // A null time empties the edit.
    void setTime(const QTime &time);
    void clearTime() { setTime(QTime()); }
    bool isEmpty() const { return showsEmptyValue(); }

    // The check of the text when the edit is left: a text that is no time empties the edit, then OnValidate may
    // reject the value; a rejection shows its text. True when accepted.
    bool validate();
    TovkEditValidateEvent OnValidate;

Q_SIGNALS:
    void timeChanged();

protected:
    bool switchesMasks() const override { return false; }
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    TovkEditControl *m_editControl;
    TovkTimeEditFormat m_format = tfHourMin;
};
