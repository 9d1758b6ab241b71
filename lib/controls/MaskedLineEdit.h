#pragma once

// A line edit on the edit-mask engine, the common ground of both mask edits: typed keys go through the mask (the
// mask edits of the class library are not used, their 0 and 9 are the reverse of ours), the value is the mask's,
// and Ctrl+Left and Ctrl+Right switch between the alternative mask and the main mask of the number format.
// Without a mask the edit takes free text.

#include "lib/controls/EditMask.h"
#include "lib/controls/MaskNumberFormats.h"

#include <QLineEdit>

class MaskedLineEdit : public QLineEdit, public TovkNumberMaskFields {
    Q_OBJECT
public:
    explicit MaskedLineEdit(QWidget *parent = nullptr);

    // The mask "mask;save-literals;blank"; a new mask keeps the value and the modified flag.
    QString EditMask() const override;
    void setEditMask(const QString &Mask) override;
    const ::EditMask &mask() const { return m_mask; }

    // The value as the mask saves it (with or without literals); without a mask the text.
    QString EditValue() const;
    // Loads a value; the edit counts as unmodified afterwards.
    void setEditValue(const QString &Value);
    // The text shown is the display of an empty value.
    bool showsEmptyValue() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Whether Ctrl+Left and Ctrl+Right switch the masks now.
    virtual bool switchesMasks() const { return true; }
    // Runs right before a switch of the masks by key.
    virtual void beforeMaskSwitch() { }
    // Whether the text shows the mask; else the value is shown as it is.
    virtual bool showsMask() const { return true; }
    // The text shown while the mask is not, for a value modified or not: the value.
    virtual QString unmaskedText(bool Modified) const
    {
        Q_UNUSED(Modified);
        return m_mask.value();
    }
    // Shows the value again (masked or not, as showsMask says), the cursor at Position, with the modified flag.
    void refresh(int Position, bool Modified);
    // Puts the typed characters through Convert and shows them; the cursor and the modified flag stay.
    void convertTypedChars(QChar (*Convert)(QChar));

private:
    void handleKey(QKeyEvent *event);
    bool switchMaskKey(QKeyEvent *event);
    bool maskKey(QKeyEvent *event);
    // The text changed behind the keys (the context menu's paste): the mask takes what fits of it.
    void takeForeignEdit(const QString &Text);
    int selectionOrCursorStart() const;

    ::EditMask m_mask;
};
