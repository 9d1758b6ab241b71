#pragma once

// The module of the import plug-in: behind the export Execute it confirms or rejects staged trade-register notices
// (rows of ein_d_usecase) chosen by the host's condition AuswahlFilter. One notice is confirmed with its questions,
// several in a progress run that commits each notice by itself; the command's result text goes to the user
// parameter "VORLIN"/"Result"/"Message".

#include "lib/plugin/ovkPlugInModule.h"

#include <QString>

class TProgress;
class TovkDatasource;

class TdmovkBTR : public TovkPlugInModule {
    Q_OBJECT
public:
    explicit TdmovkBTR(QObject *AOwner = nullptr);
    ~TdmovkBTR() override;

    // The command dispatch: "vorlin_import_confirm", "vorlin_import_confirm_mark", "vorlin_import_reject".
    void ovkPlugInModuleExecute(QObject *Sender, bool &Successful);

    bool ConfirmUsecases(bool AsBatch);
    bool RejectUsecases();
    // The current notice of dsUsecase; true when it was confirmed and its changes were saved. A notice left open
    // (the user cancelled, declined or was refused, or errors occurred) is false: the host tells the command apart
    // from one that was carried out.
    bool ConfirmSingleUsecase();
    // The work routine of the progress run: walks the whole selection.
    void ConfirmBatchStep(TProgress *Progress);
    // Merges Text into the notice's ERROR_MESSAGE; Text then holds the stored message.
    void AppendHints(TovkDatasource *Datasource, QString &Text);
    // Files the report of the current notice of dsUsecase when the user asked for it; Count + 1 when filed.
    void AddToDocumentManagement(int &Count);
    // Whether AddToDocumentManagement files anything for the current notice of dsUsecase.
    bool addsDocuments() const;
    void SetCurrentEstablishment(const QString &D0101_ID);

    TovkDatasource *dsUsecase = nullptr;
    // The district for the departments of the notices of the trade-register interface; -1 none, 0 not asked.
    int a0150_sid = 0;
    QString Verfahren;

    // The district the package is given: a choice of 0 counts as none.
    int districtForPackage() const { return a0150_sid > 0 ? a0150_sid : -1; }

private:
    // The selection of the current command into dsUsecase; false (with the result text) when it is empty.
    bool readSelection(const QString &Head, const QString &Tail);
    void freeSelection();
    // Rolls back what a command that raised left uncommitted.
    void dropUnfinishedWork();
    void handDepartmentsToPackage();
    // Rejects every open notice of the selection, each committed by itself; the number rejected. Stops when the
    // register cannot be had, with the reason in Stopped.
    int rejectOpenNotices(QString &Stopped);
    // False when the run stopped before its end: the connection lost, or the register kept by another session.
    bool runBatch();

    bool FRunBrokenOff = false;
};
