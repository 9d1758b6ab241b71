#pragma once

// The data-aware currency edit: the framework's currency edit on a number field; an empty edit writes Null.

#include "lib/controls/FieldBinding.h"
#include "lib/controls/ovkCurrencyEdit.h"

class TovkDBCurrencyEdit : public TovkCurrencyEdit, public FieldBoundControl {
    Q_OBJECT
public:
    explicit TovkDBCurrencyEdit(QWidget *parent = nullptr);

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
