#pragma once

// The dialog "Transport-Replikation": a form's objects with their dependent rows into a transport file (all
// entries, the current entry with its sub-entries, only the current entry) or a transport batch file run for
// export. It remembers the last choices per form, can zip, mail and open the result and, for maker users, writes
// every object into a file of its own with a line in a batch file (TRS mode). A run writes through one file
// series: the target changes only when the whole run succeeded.

#include "lib/controls/ovkStdDialog.h"
#include "lib/transport/TrpFormat.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QToolButton;
class TMemIniFile;
class TfrmProgressDlg;
class TovkCustomConnection;
class TovkDatasource;
class TovkDBTreeList;
class TovkEdit;
class TovkMatchEdit;
class TTransReplica;
class TrpFileSeries;

enum TTransiType { ttNormal, ttTRSAktive };

class TfrmTransie : public TfrmovkStdDialog {
    Q_OBJECT
public:
    explicit TfrmTransie(QWidget *AOwner = nullptr);
    ~TfrmTransie() override;

    void actOkExecute(QObject *Sender) override;
    // Shows the dialog modally and runs the export after OK; a failed run shows it again, a cancelled one ends
    // with false.
    bool Execute();

    // Enables the TRS controls as far as the mode allows.
    void setTransiType(TTransiType Value);
    TTransiType TransiType = ttNormal;
    void LoadSettings();
    void SaveSettings();
    // The transport file proposed for the object description: the folder of Stored, sBez as a valid file name,
    // ".trp".
    static QString proposedFile(const QString &Stored, const QString &Bez);

    QGroupBox *const panelVon;
    QRadioButton *const rb0;
    QRadioButton *const rb1;
    QRadioButton *const rb2;
    QRadioButton *const rb3;
    TovkEdit *const edStapel;
    QToolButton *const btnStapel;
    QGroupBox *const panelExp;
    QLabel *const labelFile;
    TovkEdit *const edFile;
    QToolButton *const btnFileOpen;
    QLabel *const Label1;
    TovkMatchEdit *const edImportMode;
    QCheckBox *const chkAppend;
    QCheckBox *const chkAutoZip;
    QCheckBox *const chkAutoEMail;
    QCheckBox *const chkAutoOpen;
    QWidget *const paTRSExport;
    QCheckBox *const chkTRS_Modus;
    QLabel *const laTRSFile;
    TovkEdit *const edTRSFile;
    QToolButton *const btnTRSFileOpen;

    TovkDatasource *ds1 = nullptr;
    TovkDBTreeList *tv = nullptr;
    TovkDatasource *dsTemp = nullptr;
    QWidget *frmObjekt = nullptr;
    TovkCustomConnection *conn = nullptr;
    QString sFile;
    QString sFileOrig;
    QString sTRSFile;
    QString sObjekt;
    bool bResult = false;
    QString sTableDef;
    QString sKeyField;
    QString sExportName;
    QString sBez;
    QString sObjBez;
    int iCount = 0;
    int iCount0 = 0;
    bool bUseDS = false;
    bool bProg = false;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void buildControls();
    void connectRules();
    void rbClick();
    void edStapelExit();
    void appendZipClick(QCheckBox *Ticked, QCheckBox *Other);
    void chkAutoEMailClick();
    void chkTRS_ModusClick();
    void applyTrsRules();
    void selectTransportFile();
    void selectBatchFile();
    void selectTrsFile();
    bool trsModeOn() const;
    bool batchMode() const;

    // The OK steps.
    bool namesAccepted();
    void run();
    void runBatch();
    bool runBatchExport();
    void runObjects();
    int countObjects();
    bool prepareRun();
    void exportObjects();
    void commitRun();
    void finishRun();
    void doExecForAll(const QVariant &KeyValue, bool &Abbruch);
    bool exportObject(const QVariant &KeyValue);
    bool exportCatalogueObject(const QString &File, bool bLast);
    QString objectCaption(const QVariant &KeyValue) const;
    TTRP_Options exportOptions() const;

    bool m_firstShow = true;
    bool m_cancelled = false;
    int m_exported = 0;
    // The replication object (QObject::tr takes its usual name).
    std::unique_ptr<TTransReplica> trReplica;
    std::unique_ptr<TovkDatasource> m_dsTemp;
    std::unique_ptr<TrpFileSeries> m_series;
    // TRS mode: a series per object, replaced together when the run succeeded, and the batch file's new lines.
    std::vector<std::unique_ptr<TrpFileSeries>> m_trsSeries;
    std::unique_ptr<TMemIniFile> m_trsBatch;
    TfrmProgressDlg *progress = nullptr;
};

// Exports the form's objects through the dialog; true when it closed with OK. The data set of DataSource is
// borrowed for the run and given back in every case. TreeList may be none; TableDef blank takes the built-in
// definition of the data set's table.
bool ShowTransieDlg(QWidget *Owner, TovkCustomConnection *Connection, TovkDBTreeList *TreeList, bool bBatchOnly,
    const QString &TableDef, const QString &Bez, const QString &ObjektName, QWidget *ObjektForm,
    TovkDatasource *DataSource);
