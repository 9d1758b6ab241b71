#pragma once

// The base of the framework's modal dialogs with OK and Cancel. A descendant puts its controls into panelMain; the
// buttons sit in panelButtons below it. Ctrl+Return and Ctrl+Enter accept like OK, once the focus has moved to the
// OK button, so that a pending entry is finished and checked first. Unless it is centred, the dialog keeps its
// window placement under its name; it takes its button images from the standard form that owns it and answers the
// F7 support keys.

#include "lib/controls/FormPosition.h"

#include <QDialog>
#include <QPointer>
#include <QString>

class QAction;
class QKeyEvent;
class QPixmap;
class TovkActionList;
class TovkBitBtn;
class TovkEditStyleController;
class TovkImageList;
class TovkPanel;

class TfrmovkStdDialog : public QDialog {
    Q_OBJECT
public:
    explicit TfrmovkStdDialog(QWidget *AOwner = nullptr);

    // Designed by default: the stored placement applies.
    TPosition Position() const { return m_position; }
    void setPosition(TPosition APosition) { m_position = APosition; }

    // With imgList the glyph becomes its image iImageIndex. Without one the small icons of the owner are taken when
    // it is a standard form that has them, else those of the owner's owner; false when neither has any.
    bool setGlyph(int iImageIndex, QPixmap &glyph, TovkImageList *imgList) const;

    // Ends the dialog with OK when the focus could move to the OK button; a control that keeps the focus (an entry
    // it refuses) keeps the dialog open.
    virtual void actOkExecute(QObject *Sender);
    // F7 with Shift+Alt: the dialog's name; with Alt: "TABLE.FIELD" of the focused control; with Ctrl+Shift+Alt: the
    // focused control's name; each put on the clipboard and shown. True for every F7, which is then consumed.
    virtual bool FormKeyDown(QObject *Sender, const QKeyEvent *Key);

    // The dialog's ini file; "GloInifile" at creation.
    QString sIniFile;

    TovkPanel *const panelMain;
    TovkPanel *const panelButtons;
    TovkBitBtn *const btnOk;
    TovkBitBtn *const btnCancel;
    TovkActionList *const ovkActionList1;
    QAction *const actOk;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildButtons();
    void putGlyph(TovkBitBtn *Button, int iImageIndex);
    bool keepsPlacement() const { return !isCentredPosition(m_position); }
    void beforeShow();
    void afterShow();
    void storePlacement();
    void showFocusedControlName(Qt::KeyboardModifiers Modifiers);

    TPosition m_position = poDesigned;
    QPointer<TovkEditStyleController> m_editStyle;
};
