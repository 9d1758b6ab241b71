#pragma once

// The framework's modal text editor ("Texteingabe") and, in its catalogue mode, the text-block catalogue of a form
// (VIS_A0018): a tree of blocks and folders from which the editor inserts blocks and into which it stores its text.
// Blocks are stored as rich text and always shown and inserted as plain text.
//
// Mode 1 edits a text, mode 4 is the catalogue; modes 7 to 9 edit SQL, INI and XML source text in the source
// editor, which takes the memo's place (no caller opens them yet). The modes without a caller (2, 3, 6) are refused
// with an internal warning.

#include "lib/controls/MemoEditHook.h"
#include "lib/forms/ovkStdForm.h"

#include <QKeySequence>
#include <QString>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QToolBar;
class QWidget;
class TDataSet;
class TovkDBTreeList;
class TovkDatasource;
class TovkMemoBasic;
class TovkSynEditWrapper;

// Opens the editor in mode 1 with Text; true and Result = the edited text after OK, false after cancelling (Result
// then holds Text). NoWordWrap, the two texts, SaveMode and FixedFont have no effect (the user's word-wrap setting
// holds); MaxLength > 0 sets a length limit that is reported, not enforced.
bool MemoEditText(const QString &Caption, const QString &Text, QString &Result, bool Editable, bool NoWordWrap,
    bool TextBlocks, const QString &FormName, const QString &Text1 = QString(), const QString &Text2 = QString(),
    TTextSaveMode SaveMode = smDefaultMode, bool FixedFont = false, int MaxLength = 0);
// Opens the catalogue of the form's blocks; Result = the ID of the block current at OK.
bool SelectTextBlock(const QString &Caption, const QString &Text, QString &Result, bool Editable, bool NoWordWrap,
    bool TextBlocks, const QString &FormName, const QString &Text1 = QString(), const QString &Text2 = QString());
// Shows Text read-only, without text blocks.
void ShowPlainText(const QString &Caption, const QString &Text);
// Puts the editor behind the memos' and data forms' text editing; the host and each plug-in call it once at start.
void InstallMemoEditor();

// The form name that keys the text blocks: the given one, "frmD010104" as "frmD0101", a blank one as the global
// parameter "GloObjFormname", without an instance suffix "_" + number.
QString memoEditFormName(const QString &FormName);

class TfrmovkMemoEditForm : public TfrmovkStdForm {
    Q_OBJECT
public:
    enum { stateEdit = 1, stateCatalogue = 4, stateSQL = 7, stateINI = 8, stateXML = 9 };

    explicit TfrmovkMemoEditForm(QWidget *AOwner = nullptr);
    ~TfrmovkMemoEditForm() override;

    // Prepares the form for a call; false (after an internal warning) for a mode this editor does not open.
    bool prepare(int State, const QString &Caption, const QString &Text, bool Editable, bool TextBlocks,
        const QString &FormName, int MaxLength);
    // Shows the form modally; true after OK.
    bool execute();
    // After OK: the text (mode 1) or the current block's ID (mode 4).
    QString resultText() const { return m_result; }

    int state() const { return FState; }
    QString formName() const { return sFormName; }
    bool textChanged() const;

    // The actions, as the menus and keys run them.
    void ok();
    void cancel();
    void insertTextBlock();
    void saveAsTextBlock();
    void newEntry(int Kind);
    void saveBlock();
    void deleteEntry();
    void changeFont();
    void restoreFont();
    void toggleWordWrap();
    void loadFile();
    void saveFileAs();
    void printText();
    void refreshStatus();
    void setPanelTitle(const QString &s) override;

    enum { newSibling, newChild, newFolder };

    // The controls, named as the form names them.
    TovkMemoBasic *Editor = nullptr;
    // The source editor of modes 7 to 9 on its panel; none in the other modes.
    QWidget *pnlSynEdit = nullptr;
    TovkSynEditWrapper *SynEdit = nullptr;
    QLineEdit *edBeschreibung = nullptr;
    QLabel *lblTitle = nullptr;
    QWidget *pnlTitle = nullptr;
    QWidget *pnlBeschreibung = nullptr;
    TovkDBTreeList *tv0 = nullptr;
    QSplitter *Splitter1 = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QLabel *statusPanels[3] = {};
    TovkDatasource *dsKatData = nullptr;

    QAction *actOK = nullptr;
    QAction *acttb = nullptr;
    QAction *actsavetb = nullptr;
    QAction *actFileOpen = nullptr;
    QAction *actSaveAs = nullptr;
    QAction *actPrint = nullptr;
    QAction *actCut = nullptr;
    QAction *actCopy = nullptr;
    QAction *actPaste = nullptr;
    QAction *actUndo = nullptr;
    QAction *actSelectAll = nullptr;
    QAction *actFind = nullptr;
    QAction *actFindNext = nullptr;
    QAction *actClose = nullptr;
    QAction *actFont = nullptr;
    QAction *actFontReset = nullptr;
    QAction *actWordWrap = nullptr;
    QAction *actHelp = nullptr;
    QAction *actManual = nullptr;
    QAction *actNew = nullptr;
    QAction *actNewChild = nullptr;
    QAction *actNewFolder = nullptr;
    QAction *actSave = nullptr;
    QAction *actDelete = nullptr;
    QAction *actFirst = nullptr;
    QAction *actPrior = nullptr;
    QAction *actNext = nullptr;
    QAction *actLast = nullptr;
    QMenu *mnuDatei = nullptr;
    QMenu *mnuBearbeiten = nullptr;
    QMenu *mnuExtras = nullptr;
    QToolBar *tbText = nullptr;
    QToolBar *tbCatalogue = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Construction (ovkMemoEditForm.cpp).
    void buildControls();
    void buildActions();
    void buildMenusAndToolBars();
    QAction *addAction(const QString &Caption, const QKeySequence &Key, std::function<void()> Work);
    // Opening.
    void prepareEditMode(const QString &Text);
    void prepareCatalogueMode();
    void prepareSourceMode(const QString &Text);
    bool isSourceMode() const { return SynEdit != nullptr; }
    // The text being edited: the source editor's in modes 7 to 9, else the memo's.
    QString editorText() const;
    void focusEditor();
    void applyReadOnly();
    void applyToolBars(bool TextBlocks, bool Editable);
    void setCaptionText(const QString &Caption);
    void finishShow();
    void closeWith(bool Accepted);

    // Fonts, word wrap, files and printing (ovkMemoEditFormText.cpp).
    void applyFont();
    void applyWordWrap(bool On);
    void refreshLengthState(qsizetype Length);
    // The cursor's line and column only.
    void refreshPosition();

    // The catalogue (ovkMemoEditFormCatalogue.cpp).
    void beforeScroll(TDataSet *DataSet);
    void afterScroll(TDataSet *DataSet);
    void showCatalogueColumns();
    void showBlock();
    bool writeBlock();
    bool pendingChanges(bool Ask);
    bool catalogueModified() const;
    void clearModified();
    void positionOnLastSID();
    void navigate(void (TovkDatasource::*Step)());
    void refreshOkCaption();
    void refreshOkCaption(bool TextChanged);

    int FState = 0;
    QString sTextOrig;
    QString sFontOrig;
    int iMaxTextLength = 0;
    bool bMaxTextLengthWarnung = true;
    QString sCaptionOrig;
    QString sFormName;
    bool m_editable = true;
    bool m_textBlocks = false;
    bool m_accepted = false;
    // The new entry that the user has not yet saved.
    bool m_newEntry = false;
    // Set while the form itself moves in or writes the catalogue.
    bool m_busy = false;
    QString m_result;
    // The text the editor was opened on, as the caller gave it.
    QString m_textGiven;
};
