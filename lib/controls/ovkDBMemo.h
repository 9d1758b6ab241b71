#pragma once

// The data-aware memo: the framework's memo (search, font-size keys) with the edit companion on a text field. F2,
// and a double click while both its own switch and the global parameter "EditOnDblClick" are on, open the text
// editor on the memo's text; a confirmed text goes into the field without its trailing blanks.

#include "lib/controls/FieldBinding.h"
#include "lib/controls/MemoEditHook.h"
#include "lib/controls/ovkMemoBasic.h"

class TovkEditControl;

class TovkDBMemo : public TovkMemoBasic, public FieldBoundControl {
    Q_OBJECT
public:
    explicit TovkDBMemo(QWidget *parent = nullptr);

    TovkEditControl *EditControl() const { return m_editControl; }
    void enable(bool bEnable, bool bKeepEnableState);

    TTextSaveMode TextSavemode = smDefaultMode;
    bool ovkEditOnDblClick = true;
    // The form whose text blocks the editor offers; blank: the form that holds the memo.
    QString ParentFormname;

    // The search of this memo goes forward.
    using TovkMemoBasic::findText;
    using TovkMemoBasic::findText_m;
    bool findText(const QString &search) { return findText(search, true); }
    bool findText_m() { return findText_m(true); }

    // The focus to the memo, the caret to the start, nothing selected.
    void GotoTextStart();

    // Opens the text editor on the memo's text ("Texteingabe"); a confirmed text goes into the field.
    void CallMemoDialog();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    TovkEditControl *m_editControl;
};

// The longest text Field takes: its size; 0 (no limit) for large objects and when there is no field.
int textLimitOf(const TField *Field);
// The part of the text editor's Result that goes into a field of that limit: the editor warns of a longer text that
// not all of it is stored, and the column refuses it whole.
QString textWithinLimit(const QString &Result, int Limit);
