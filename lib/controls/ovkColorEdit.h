#pragma once

// The framework's colour edit: a colour combo of the standard colours, the colour of the value when it is none of
// them, and an entry that opens the colour dialog. The value is a TColor ($00BBGGRR, negative for system colours).

#include "lib/controls/ControlColors.h"
#include "lib/controls/IovkEditControl.h"

#include <QComboBox>

class TovkEditControl;

class TovkColorEdit : public QComboBox, public IovkEditControl {
    Q_OBJECT
    // The edit family's read-only flag, which the companion switches: no choice while it is set.
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
public:
    explicit TovkColorEdit(QWidget *parent = nullptr);

    TovkEditControl *EditControl() const { return m_editControl; }
    void Enable(bool AEnable, bool AKeepEnableState);
    void enable(bool bEnable, bool bKeepEnableState) override { Enable(bEnable, bKeepEnableState); }

    TColor ColorValue() const { return m_color; }
    void setColorValue(TColor Color);
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool ReadOnly) { m_readOnly = ReadOnly; }

    // Opens the colour dialog on the value; the colour chosen becomes the value. False when cancelled.
    bool chooseColor();

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void addColor(TColor Color, const QString &Name);
    void choose(int Index);
    int dialogIndex() const { return count() - 1; }

    TovkEditControl *m_editControl;
    TColor m_color = clBlack;
    bool m_readOnly = false;
};
