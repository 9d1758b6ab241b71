#pragma once

// The info box: product title, version, legal notice, client and user, and through its popup menu the version,
// contact, system, file and environment information, a screenshot, a module look-up, the SQL log switch and two
// test functions. The system and environment information are for administrators only; secrets never show.

#include <QDialog>
#include <QList>
#include <QPair>

class QAction;
class QLabel;
class QPushButton;
class TovkPopupMenu;
class TovkStatusBar;

class TfrmInfoDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInfoDlg(QWidget *AOwner = nullptr);

    // Label clicks.
    void Label10Click();
    void Label11Click();
    // Menu items; the texts go to the memo window.
    void VersionsInfo1Click();
    void TAVEKInfo1Click();
    void SystemInfo1Click();
    void DateiInfo1Click();
    void Umgebungsvariablen1Click();
    void InternalWarning1Click();
    // Raises ERangeError; the menu handler shows it.
    void ExceptionAusloesen1Click();
    void Screenshot1Click();
    void ModuleVerzeichnis1Click();
    void SQLProtokollierung1Click();

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label12 = nullptr;
    QLabel *LabelPhone = nullptr;
    QLabel *Label10 = nullptr;
    QLabel *Label11 = nullptr;
    TovkStatusBar *StatusBar1 = nullptr;
    QLabel *StatusPanel1 = nullptr;
    QLabel *StatusPanel2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    TovkPopupMenu *popInfo = nullptr;
    QAction *VersionsInfo1 = nullptr;
    QAction *TAVEKInfo1 = nullptr;
    QAction *SystemInfo1 = nullptr;
    QAction *DateiInfo1 = nullptr;
    QAction *Umgebungsvariablen1 = nullptr;
    QAction *InternalWarning1 = nullptr;
    QAction *ExceptionAusloesen1 = nullptr;
    QAction *Screenshot1 = nullptr;
    QAction *ModuleVerzeichnis1 = nullptr;
    QAction *SQLProtokollierung1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLabels();
    void buildStatusBar();
    void buildMenu();
    void fillFromParameters();
    QAction *addItem(const QString &Caption, void (TfrmInfoDlg::*Handler)());
    void onClick(QLabel *Label, void (TfrmInfoDlg::*Handler)());
    // Runs a handler so that nothing it raises leaves the event loop.
    void runItem(const QString &Name, void (TfrmInfoDlg::*Handler)());
    void openOrCopy(const QString &Target, const QString &Text);

    QList<QPair<QLabel *, void (TfrmInfoDlg::*)()>> m_clicks;
};

// Creates, shows modally and releases the info box.
void ShowInfoDlg();
