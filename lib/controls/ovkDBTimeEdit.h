#pragma once

// The data-aware time edit: the framework's time edit on a date-time field. It shows the field's time of day and
// writes a new time into the same day of the field (a date-time field keeps its date); an empty edit writes Null, a
// text that is no time leaves the field as it is.

#include "lib/controls/FieldBinding.h"
#include "lib/controls/ovkTimeEdit.h"

class TovkDBTimeEdit : public TovkTimeEdit, public FieldBoundControl {
    Q_OBJECT
public:
    explicit TovkDBTimeEdit(QWidget *parent = nullptr);

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The text is neither empty nor a time.
    bool holdsNoTime() const;
    QVariant fieldValueOfTime() const;
};
