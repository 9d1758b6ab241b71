#pragma once

// The data-aware popup memo: a one-line view of a text field with a button. The button, F2 and edit open the
// framework's text editor on the field's text instead of a drop-down; typing, pasting or cutting in the line itself
// changes nothing.

#include "lib/controls/FieldBinding.h"
#include "lib/controls/MemoEditHook.h"
#include "lib/controls/ovkButtonEdit.h"

class TovkDBMemoPopup : public TovkButtonEdit, public FieldBoundControl {
    Q_OBJECT
public:
    explicit TovkDBMemoPopup(QWidget *parent = nullptr);

    TTextSaveMode TextSavemode = smDefaultMode;
    // Kept for the forms; the text editor stores plain text.
    bool bSaveRtf = false;
    // A text the user empties in the editor makes the field Null.
    bool bClearIfEmpty = false;

    // Posts the pending changes, opens the text editor on the field's text and writes a confirmed text back.
    void doCall_memoedit();
    void edit() { doCall_memoedit(); }

public Q_SLOTS:
    // Hide the line edit's, which the form's paste and cut commands call by name: the line takes no text.
    void paste() { }
    void cut() { }

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
