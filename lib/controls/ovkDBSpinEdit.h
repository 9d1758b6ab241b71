#pragma once

// The data-aware spin edit: the framework's spin edit (bounds, AllowNull, German numbers) on a number field. A
// typed or stepped value goes into the field when the record is written or the edit is left.

#include "lib/controls/FieldBinding.h"
#include "lib/controls/ovkSpinEdit.h"

class TovkDBSpinEdit : public TovkSpinEdit, public FieldBoundControl {
    Q_OBJECT
public:
    explicit TovkDBSpinEdit(QWidget *parent = nullptr);

    void stepBy(int steps) override;

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
