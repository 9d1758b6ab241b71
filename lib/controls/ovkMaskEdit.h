#pragma once

// The framework's mask edit: a line edit on the edit-mask engine with the edit companion, the number format of a
// number kind (InitNumberMask) and the keys Ctrl+Left and Ctrl+Right that switch to the alternative mask and back.
// Switching masks on an empty edit does not count as a change.

#include "lib/controls/IovkEditControl.h"
#include "lib/controls/MaskedLineEdit.h"

class TovkEditControl;

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

class TovkMaskEdit : public MaskedLineEdit, public IovkEditControl {
    Q_OBJECT
public:
    explicit TovkMaskEdit(QWidget *parent = nullptr);

    TovkEditControl *EditControl() const { return m_editControl; }
    void enable(bool bEnable, bool bKeepEnableState) override;

    TEditCharCase CharCase() const { return m_charCase; }
    // Typed text becomes upper or lower case; switching converts the text at once.
    void setCharCase(TEditCharCase Case);

    QString Axx_Table() const { return sAxx_Table; }
    void setAxx_Table(const QString &value) { sAxx_Table = value; }
    QString Axx_SID() const { return sAxx_SID; }
    void setAxx_SID(const QString &value) { sAxx_SID = value; }

protected:
    void beforeMaskSwitch() override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyCharCase();

    TovkEditControl *m_editControl;
    TEditCharCase m_charCase = ecNormal;
};
