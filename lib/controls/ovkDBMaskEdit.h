#pragma once

// The data-aware mask edit: the mask edit's engine and number format on a field of a data source. Ctrl+Left and
// Ctrl+Right switch the masks only while AutoOptEditMask is on. Unless MaskApplyMode is msmAlways the value is
// shown masked only while the edit has the focus.

#include "lib/controls/FieldDataLink.h"
#include "lib/controls/MaskedLineEdit.h"

class TovkEditControl;

enum TMaskApplyMode { msmAlways, msmOnlyOnFocus };

class TovkMaskEditProperties {
public:
    TMaskApplyMode MaskApplyMode = msmOnlyOnFocus;
};

class TovkDBMaskEdit : public MaskedLineEdit {
    Q_OBJECT
public:
    explicit TovkDBMaskEdit(QWidget *parent = nullptr);

    TovkEditControl *EditControl() const { return m_editControl; }
    void enable(bool bEnable, bool bKeepEnableState);

    bool AutoOptEditMask() const { return m_autoOptEditMask; }
    void setAutoOptEditMask(bool value) { m_autoOptEditMask = value; }
    TovkMaskEditProperties &Properties() { return m_properties; }
    TMaskApplyMode MaskApplyMode() const { return m_properties.MaskApplyMode; }
    void setMaskApplyMode(TMaskApplyMode value);

    TDataSource *DataSource() const { return m_link.DataSource(); }
    void setDataSource(TDataSource *Source);
    QString DataField() const { return m_link.FieldName(); }
    void setDataField(const QString &Name);

protected:
    bool switchesMasks() const override { return m_autoOptEditMask; }
    bool showsMask() const override;
    QString unmaskedText(bool Modified) const override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void loadField();
    // False when a changed value could not go into the field.
    bool writeField();
    // The user changed the value: the record goes into edit mode, so that posting or leaving it takes the value.
    void startEditing();

    TovkEditControl *m_editControl;
    bool m_autoOptEditMask = true;
    TovkMaskEditProperties m_properties;
    FieldDataLink m_link;
    // Between the focus entry and exit; hasFocus already says false while the exit is handled.
    bool m_focused = false;
};
