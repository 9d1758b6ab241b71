#pragma once

// The export dialog "Export": the rows of a data source, usually those a grid or tree list shows, into a
// delimited or fixed-width text file (or the clipboard), a spreadsheet (optionally as PDF), an HTML or an XML file.
// Every file is written beside its target under a temporary name and replaces the target only when complete.

#include "lib/editors/ExportStandard.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;
class TDataSource;
class TovkDBGrid;
class TovkDBTreeList;
class TovkMatchEdit;

class TfrmExportDs : public QDialog {
    Q_OBJECT
public:
    enum Format { fmtText = 0, fmtSpreadsheet = 1, fmtHtml = 2, fmtXml = 3 };

    // Control is the grid or tree list that shows the rows, or none.
    TfrmExportDs(QWidget *Owner, TDataSource *DataSource, QWidget *Control);

    // FormatIndex below 0 keeps the stored format; FileName and FilePath propose the target.
    void Prepare(int FormatIndex, const QString &FileName, const QString &FilePath, bool bOpen);

    bool bResult = false;
    const QString sCaption = QStringLiteral("Export in Datei");
    QString fileText() const;
    bool openTicked() const;
    // -1 when no format is chosen.
    int formatIndex() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    QWidget *buildDetails();
    void connectRules();
    void setFactoryDefaults();
    void applyStandard(const ExportStandard &standard);
    ExportStandard currentStandard() const;
    void selectFormat(int index);
    void proposeRows();
    void applyFormatRules();
    void setDetailsShown(bool shown);
    void replaceFileExt();
    QString formatExt() const;
    void btnFileOpenClick();
    void btnOkClick();
    bool runExport();
    bool targetAccepted(const QString &fileName, bool appending);
    bool exportText(const QString &fileName, bool toClipboard);
    bool callTextExporter(
        const QString &fileName, bool append, QString *writeError = nullptr, const QString &protocolFor = QString());
    bool exportSpreadsheet(QString &fileName);
    bool exportGridPdf(const QString &fileName, bool allRows);
    bool exportMarkup(QString &fileName, int format);
    void prepareRows(bool &allRows);
    void writeRunLog(const QString &fileName);
    void finishFile(const QString &fileName);
    QString textFormatCode() const;
    // A text typed into a pick list and not yet confirmed is matched before it is used.
    void settlePickLists();

    TDataSource *ds = nullptr;
    TovkDBGrid *m_grid = nullptr;
    TovkDBTreeList *m_tree = nullptr;
    int MaxDialogHeigth = 0;
    int MinDialogHeigth = 0;
    // Characters the last XML export wrote as blanks: XML 1.0 cannot carry them. The run log counts them.
    int blankedCharacters = 0;

    QListWidget *lst1 = nullptr;
    QLineEdit *edFile = nullptr;
    QToolButton *btnFileOpen = nullptr;
    QGroupBox *panelAuswahl = nullptr;
    QRadioButton *rbAuswahlCur = nullptr;
    QRadioButton *rbAuswahlSel = nullptr;
    QRadioButton *rbAuswahlAll = nullptr;
    QCheckBox *chkExcelNativeFormat = nullptr;
    QCheckBox *chkExcelPDF = nullptr;
    QCheckBox *chkHochformat = nullptr;
    QPushButton *btnDetails = nullptr;
    QWidget *panelDetails = nullptr;
    // Pick lists that take free input besides their items.
    TovkMatchEdit *cmbFeld = nullptr;
    TovkMatchEdit *cmbSatz = nullptr;
    TovkMatchEdit *cmbDeci = nullptr;
    TovkMatchEdit *cmbText = nullptr;
    TovkMatchEdit *cmbTextFormat = nullptr;
    QCheckBox *chkCapt = nullptr;
    QCheckBox *cb_FixLen = nullptr;
    QLineEdit *edLen = nullptr;
    QCheckBox *chkAppend = nullptr;
    QCheckBox *chkProtokoll = nullptr;
    QCheckBox *chkClip = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnStandard = nullptr;
    QCheckBox *chkAutoOpen = nullptr;
    QCheckBox *chkAutoZip = nullptr;
    QCheckBox *chkAutoEMail = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
};
