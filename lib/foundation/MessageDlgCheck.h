#pragma once

// Small dialogs of the foundation: the message dialog with a "don't show again" check box, the system text of
// an error code, the framework's open and save dialogs, the non-modal notice form and the choice dialog.
// The unit lives in the foundation library, below the controls, because the message routines use it.

#include <QDialog>
#include <QFileDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// --- Message dialog with check box ---------------------------------------------------------------------------

// Kinds of the class library's message dialog.
enum TMsgDlgType : int { mtWarning, mtError, mtInformation, mtConfirmation };

// Buttons of the message dialog; each kind of a set is shown once.
enum TMsgDlgBtn : int { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
using TMsgDlgButtons = QList<TMsgDlgBtn>;

// Modal results of dialogs: the result of each button kind.
using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;
inline constexpr TModalResult mrHelp = 11;

// Default caption of the check box.
QString MessageDlgCheckDefaultCaption();

// The button kind whose modal result this is; raises EovkException "ModalResultToBtn: unknown modalresult " +
// the number for a modal result of no button kind (a programming error).
TMsgDlgBtn ModalResultToBtn(TModalResult result);

// Shows the message dialog with a check box below the text and returns the modal result of the button chosen
// (mrCancel when the window is closed without a button). With DontShow already true nothing is shown and
// DefaultButton is returned; afterwards DontShow holds the state of the check box. An empty CheckCaption gives
// the default caption.
TModalResult MessageDlgCheck(const QString &Caption, const QString &Msg, TMsgDlgType DlgType,
    const TMsgDlgButtons &Buttons, TModalResult DefaultButton, int HelpCtx, bool &DontShow,
    const QString &CheckCaption = QString());

// --- System error text -----------------------------------------------------------------------------------------

// The operating system's message text for an error code; a negative code counts as its absolute value.
QString ErrorMsg(int Code);

// --- File dialogs -------------------------------------------------------------------------------------------------

// Common part of the framework's open and save dialogs: Qt's own file dialog (never the desktop's), a filter in
// the class library's form, and the details view at 740 x 400 pixels when OpenDialogDetail is set.
class TovkFileDialog : public QFileDialog {
    Q_OBJECT
    Q_PROPERTY(bool OpenDialogDetail READ OpenDialogDetail WRITE setOpenDialogDetail)

public:
    // Private event that the dialog posts itself once shown, so that the placement follows the first layout.
    static constexpr int DetailEventType = 1025;

    bool OpenDialogDetail() const { return m_openDialogDetail; }
    void setOpenDialogDetail(bool value) { m_openDialogDetail = value; }

    // Filter as the class library writes it: description and pattern pairs joined by "|", several patterns of
    // one entry separated by ";" ("Texte|*.txt;*.log|Alle Dateien|*.*").
    void setFilterText(const QString &filter);
    QString filterText() const { return m_filterText; }

    // Shows the dialog modally; true when the user accepted a file.
    bool Execute();

protected:
    TovkFileDialog(QWidget *owner, AcceptMode mode);
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    // The size whose centre the dialog is placed around.
    virtual QSize placementReference() const = 0;

private:
    void placeDetailed();

    bool m_openDialogDetail = false;
    QString m_filterText;
};

// Open dialog; placed by the size of the application's main window (the screen when there is none).
class TovkOpenDialog : public TovkFileDialog {
    Q_OBJECT
public:
    explicit TovkOpenDialog(QWidget *owner = nullptr);

protected:
    QSize placementReference() const override;
};

// Save dialog; placed by the size of the screen. Like the class library's save dialog it does not ask before
// overwriting: callers that want it ask themselves.
class TovkSaveDialog : public TovkFileDialog {
    Q_OBJECT
public:
    explicit TovkSaveDialog(QWidget *owner = nullptr);

protected:
    QSize placementReference() const override;
};

// Converts a filter in the class library's form into Qt's name filters ("Texte (*.txt *.log)"); "*.*" matches
// every file, also those without an extension.
QStringList FilterTextToNameFilters(const QString &filter);

// --- Notice form --------------------------------------------------------------------------------------------------

// Non-modal notice with up to three buttons. The caller fills memoMessage, shows the form without waiting and
// reads iResult once it has closed (1 continue or save, 2 cancel, 0 closed otherwise).
class TfrmHinweisNonModal : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHinweisNonModal(QWidget *AOwner = nullptr);

    // 0: only btnOk; 1: btnJa and btnNein; 2: the same captioned "Speichern" and "Abbrechen"; else unchanged.
    void setModus(int iModus);

    QPlainTextEdit *memoMessage = nullptr;
    QPushButton *btnJa = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnNein = nullptr;
    int iResult = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void answer(int result);
};

// --- Choice dialog ------------------------------------------------------------------------------------------------

// Modal dialog that lets the user pick one of several choices, each with an optional explanation below it.
class TfrmAbfrageDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbfrageDlg(QWidget *AOwner = nullptr);

    // Fills and lays out the form; AItems and AHints are ";"-lists, ADefault the 1-based item selected at start.
    void setup(const QString &ACaption, const QString &AText, const QString &AGroupCaption, const QString &AItems,
        const QString &AHints, int ADefault, bool ACancel);
    // 1-based number of the selected choice; 0 when none is selected.
    int selectedItem() const;

    QPlainTextEdit *Memo1 = nullptr;
    QGroupBox *rbg = nullptr;
    QWidget *panelButton = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
    QStringList ssItems;
    QStringList ssHints;
    bool bHints = false;
    int iLen = 0;
    QList<QRadioButton *> aRdb;
    QList<QLabel *> aLbl;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int layoutMemo(const QString &AText, int width);
    int layoutItems(int width);
    void layoutButtons(int groupLeft, int groupTop, int groupWidth, int groupHeight, bool ACancel);
    void fitToScreen();
};

// Shows the choice dialog and returns the 1-based number of the chosen item; 0 when the user cancels, when no
// item is selected or when AItems is blank (then no dialog is shown).
int ShowAbfrageDlg(QWidget *AOwner, const QString &ACaption, const QString &AText, const QString &AGroupCaption,
    const QString &AItems, const QString &AHints, int ADefault, bool ACancel);
