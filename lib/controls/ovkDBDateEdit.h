#pragma once

// The data-aware date edit: the framework's date edit (same short forms, same calendar) on a date field. Up and
// Down move the date by a day and write it into the field at once; the date before the last drop-down of the
// calendar is kept in PrevDropDownValue.

#include "lib/controls/FieldBinding.h"
#include "lib/controls/ovkDateEdit.h"

class TovkDBDateEdit : public TovkDateEdit, public FieldBoundControl {
    Q_OBJECT
public:
    explicit TovkDBDateEdit(QWidget *parent = nullptr);

    QDate PrevDropDownValue;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // The text shows the edit's date: nothing typed is waiting to be read.
    bool textTaken() const;
};
