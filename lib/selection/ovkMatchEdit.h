#pragma once

// The edit for a value chosen from a selection: the user types a search text or presses F2, F4 or the button, the
// edit runs its match control and the chosen key becomes its Value (and, when bound, the field's value) while it
// shows a display text for it. In drop-down style the shared dialog's grid opens in a popup under the edit.

#include "lib/controls/FieldBinding.h"
#include "lib/controls/ovkButtonEdit.h"

#include <QPointer>

class QFrame;
class TMatchControl;

enum TMatchStyle { mtstyl_MatchDialog, mtstyl_DrownDown };
enum TMatchDefinition { mtDef_KeyField, mtDef_Field, mtDef_Control, mtDef_Inactive };

class TovkMatchEdit : public TovkButtonEdit, public FieldBoundControl {
    Q_OBJECT
public:
    explicit TovkMatchEdit(QWidget *parent = nullptr);
    ~TovkMatchEdit() override;

    TMatchControl *MatchControl() const { return m_matchControl; }
    TMatchControl *ActMatchControl() const;
    TMatchStyle MatchStyle() const { return m_matchStyle; }
    void setMatchStyle(TMatchStyle Style);
    TMatchDefinition MatchDefinition() const { return m_matchDefinition; }
    void setMatchDefinition(TMatchDefinition Definition) { m_matchDefinition = Definition; }
    bool ovkHideButton() const { return m_hideButton; }
    void setOvkHideButton(bool Hide);
    bool ovkDisableEditor = false;
    const QString &Value() const { return m_value; }
    // Stores the value and shows its display text.
    void SetValue(const QString &Value);

    // The bound field holding the key: the data field, or the key field of a lookup field.
    TField *ValueField() const;
    int DoMatchResult() const { return m_doMatchResult; }
    bool IsMatching() const { return m_isMatching; }
    bool bSetFocusToNextControlAfterCloseUp = true;
    bool bWarnValidateChanged = true;

    // Runs a selection; _bForce shows the dialog even when the choice is already made.
    void DoMatch(bool _bForce);
    // Takes the match control's result as Value and into the bound field.
    void SetValueAndText();
    void RefreshText();
    void CheckMatchStyle();
    // The text returns to the display text of the stored value.
    void ResetText() { CheckText(); }
    bool isSidField() const;
    bool isIDField() const;
    bool isMandantField() const;
    bool isDropDownMatch() const { return m_matchStyle == mtstyl_DrownDown; }
    bool isDroppedDown() const { return m_popup != nullptr; }
    // Closes the drop-down: Accepted takes the dialog's current row, else the text returns to the stored value.
    void CloseUp(bool Accepted);

    // Sets the display text for Value; the pick-list configuration errors raise EovkException.
    virtual void CheckText();
    virtual QString GetLookupText();
    virtual bool isDBMatchEdit() const { return false; }

protected:
    // The filter dialog of the control's filter definitions, when one is installed, for a forced match or one
    // of a text emptied by the clerk; its condition narrows the selection, its cancel stops the match.
    virtual void DoBeforeMatch();
    virtual void DoAfterMatch() { }
    virtual void DoCalcInitValues();
    // From DoBeforeMatch: the selection does not run.
    void stopMatch() { m_beforeMatchOk = false; }
    // The running match was forced (F2, the button, DoMatch with force).
    bool isForcedMatch() const { return m_forcedMatch; }

    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buttonClicked(int Index);
    void matchOnExit();
    void dropDown();
    void applyMatchResult();
    void runDialogMatch(bool bForceDialog);
    void clearValueToBlank();
    void fieldValueChanged();
    void writeValueField();
    bool pickListCurrent() const;
    QString componentPath() const;
    bool fieldNameIs(const QString &Name) const;
    // Runs Work at an event boundary: errors are shown, never passed on to Qt.
    template <class Work> void guarded(const char *Handler, Work &&work);

    TMatchControl *m_matchControl;
    TMatchStyle m_matchStyle = mtstyl_MatchDialog;
    TMatchDefinition m_matchDefinition = mtDef_Control;
    bool m_hideButton = false;
    QString m_value;
    int m_doMatchResult = -1;
    bool m_isMatching = false;
    bool m_matchStyleDone = false;
    bool m_dataEdit = false;
    bool m_forcedTextLookup = false;
    bool m_forcedMatch = false;
    bool m_beforeMatchOk = false;
    bool m_filterSet = false;
    QPointer<QFrame> m_popup;
};

// The data-aware flavour used on data forms.
class TovkDBMatchEdit : public TovkMatchEdit {
    Q_OBJECT
public:
    using TovkMatchEdit::TovkMatchEdit;
    bool isDBMatchEdit() const override { return true; }
};
