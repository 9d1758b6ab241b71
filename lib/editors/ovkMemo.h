#pragma once

// The framework's memo edit for forms: the memo with search and font-size keys, where F2, and a double click once
// enabled, open the text editor on its text; Alt+Enter breaks the line at the cursor. Its properties name the form
// whose text blocks the editor offers.

#include "lib/controls/IovkEditControl.h"
#include "lib/controls/ovkMemoBasic.h"

#include <QString>

class TovkMemoProperties {
public:
    bool ReadOnly = false;
    bool WordWrap = true;
    // The form whose text blocks the editor offers; blank: the form that holds the memo.
    QString ParentFormName() const { return fParentFormName; }
    void setParentFormName(const QString &Value) { fParentFormName = Value; }

    void Assign(const TovkMemoProperties &Source) { *this = Source; }

private:
    QString fParentFormName;
};

class TovkEditControl;

// The memo carries the edit companion: its label link, focus colours and the framework's enabling.
class TovkMemo : public TovkMemoBasic, public IovkEditControl {
    Q_OBJECT
public:
    explicit TovkMemo(QWidget *parent = nullptr);

    TovkEditControl *EditControl() const { return m_editControl; }
    void enable(bool bEnable, bool bKeepEnableState) override;

    bool ovkEditOnDblClick() const { return fEditOnDblClick; }
    void setovkEditOnDblClick(bool Value) { fEditOnDblClick = Value; }
    const TovkMemoProperties &Properties() const { return m_properties; }
    // Applies the read-only and word-wrap properties to the memo.
    void setProperties(const TovkMemoProperties &Value);

    // Opens the text editor on the memo's text; a changed text becomes the memo's text as if typed.
    void CallMemoEditor();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void breakLine();
    void replaceTextAsTyped(const QString &Text);

    TovkEditControl *m_editControl;
    bool fEditOnDblClick = false;
    TovkMemoProperties m_properties;
};
