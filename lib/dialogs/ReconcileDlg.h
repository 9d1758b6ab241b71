#pragma once

// The update-error dialog: the handler that the client data set asks for each record the provider could not write.
// It records the error in the global parameters and, while GloReconcileActive is on, lets the user choose what
// happens with the record, showing its fields with the values written, now in the database and read before.

#include "platform/dataset/DataPacket.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <vector>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TDataSet;

// The action for the record: Skip without the dialog (also in a program without windows), Abort when the dialog
// is closed other than with OK.
TReconcileAction HandleReconcileError(TDataSet *DataSet, TUpdateKind UpdateKind, EReconcileError *Error);

// Makes HandleReconcileError the dialog that the client data set's first update-error handler asks. Done as soon
// as this unit is linked into a program; the host program and the plug-in frame call it at start as well.
void installReconcileDialog();

// The names that the action list and the update type label show.
QString ReconcileActionName(TReconcileAction Action);
QString UpdateKindName(TUpdateKind UpdateKind);

// What the dialog keeps of one data field of the record.
struct ReconcileEntry {
    TField *Field = nullptr;
    QString NewValue; // not for a deleted record
    QString OldValue; // not for an inserted record
    QString CurValue;
    QString EditValue;
    bool Edited = false;
};

class TfrmReconcile : public QDialog {
    Q_OBJECT
public:
    // CreateForm: keeps the three values and builds the form; without a data set it stays empty.
    TfrmReconcile(TDataSet *DataSet, TUpdateKind UpdateKind, EReconcileError *Error);
    ~TfrmReconcile() override;

    // The action chosen in the radio group.
    TReconcileAction SelectedAction() const;
    void SelectAction(TReconcileAction Action);
    // Every edited entry's text becomes its field's new value.
    void ApplyCorrections();
    void DisplayFieldValues();

    QLabel *UpdateType;
    QTableWidget *UpdateData;
    QGroupBox *ActionGroup;
    QPushButton *CancelBtn;
    QPushButton *OKBtn;
    QCheckBox *ConflictsOnly;
    QCheckBox *ChangedOnly;
    QLabel *IconImage;
    QPlainTextEdit *ErrorMsg;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildForm();
    void FormCreate();
    void collectEntries(bool &HasConflicts);
    void createColumns(bool HasConflicts);
    void addAction(TReconcileAction Action);
    void addRow(const ReconcileEntry &Entry, int EntryIndex, TReconcileAction Action);
    QString newColumnText(const ReconcileEntry &Entry, TReconcileAction Action) const;
    QString oldColumnText(const ReconcileEntry &Entry, TReconcileAction Action) const;
    void widenGridForValues();
    void shareColumnWidths();
    void UpdateDataSelectCell(int Row, int Column);
    void UpdateDataSetEditText(int Row, int Column);

    TDataSet *FDataSet;
    EReconcileError *FError;
    TUpdateKind FUpdateKind;
    std::vector<ReconcileEntry> FDataFields;
    int FCurColIdx = 0;
    int FNewColIdx = 0;
    int FOldColIdx = 0;
    QButtonGroup *m_actions;
    bool m_filling = false;
};
