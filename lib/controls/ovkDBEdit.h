#pragma once

// The data-aware one-line text edit: the framework's text edit on a field of a data source. Typing puts the data
// set into edit mode; the text goes into the field when the record is written or the edit is left.

#include "lib/controls/FieldBinding.h"
#include "lib/controls/ovkEdit.h"

class TovkDBEdit : public TovkEdit, public FieldBoundControl {
    Q_OBJECT
public:
    explicit TovkDBEdit(QWidget *parent = nullptr);

protected:
    // Whether the text may go into the field when the edit is left; an edit that refuses tells the user why.
    virtual bool acceptsTextOnExit() { return true; }
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void cutToFieldLength();

    // The characters the bound field takes; 0: no limit.
    qsizetype m_fieldLength = 0;
    bool m_cutting = false;
};
