#pragma once

// The bulk path of the transport import: each block is copied into a temporary table (COPY through the loader of
// the Oracle access layer) and merged into its table by one MERGE whose matching rule comes from the block's mode:
// 7 inserts missing rows, 8 also updates rows whose UPD_DATE (or DEL_DATE) is older, 9 updates every matching row.
// Rows are matched by ID; a delete-only block (mode 5) marks the rows of its condition deleted. A value the temporary
// table cannot take (a text longer than its column) fails the load; the block is then not merged. The display shows
// three steps per block and, while a block loads, its rows; a cancel lets the block that is merging finish and ends the
// file, a block still loading is not merged.

#include "lib/transport/TrpHeader.h"
#include "lib/transport/TrpProgress.h"
#include "lib/transport/TrpReader.h"

#include <QList>
#include <QString>

#include <memory>

class TClientDataSet;
class TrpCopyRows;
class TOraLoader;
class TOraSession;
class TovkCustomConnection;
class TrpStatement;
struct TDPColumn;

// An Oracle-access connection and a block of version 2 or later in mode 7, 8 or 9.
bool CanUseLoaderImport(TovkCustomConnection *Connection, const TovkTransImpHeader &Header);
// Runs the loader import of the file; with bProtokoll a protocol file (ProtFileName, or the protocol name of the
// transport file in GloProtPath). True on success.
bool TransportImportLoader(
    TovkCustomConnection *Connection, const QString &FileName, bool bProtokoll, const QString &ProtFileName);
// The first block's header of the file. Raises when the file cannot be opened.
void ReadTransportHeader(const QString &FileName, TovkTransImpHeader &Header);
// The import modes of all blocks of the file, in their order; the list ends at a block that cannot be read.
// Raises when the file cannot be opened.
QList<int> ReadTransportBlockModes(const QString &FileName);
// Whether every mode is one of the loader's (7, 8, 9).
bool AllLoaderModes(const QList<int> &Modes);

class TovkTransportImport {
public:
    // Connection must be an Oracle-access connection.
    explicit TovkTransportImport(TovkCustomConnection *Connection);
    ~TovkTransportImport();

    QString FileName;
    // Blank: no protocol.
    QString sProtFileName;
    // The message of the failure that ended the last Execute.
    QString LastError;

    void Open();
    void Close();
    // 0 done, -1 failed (the message shown and kept in LastError), 99 cancelled.
    int Execute();

private:
    [[noreturn]] void RaiseError(const QString &Text);
    void ProtLine(const QString &Text);
    QString stepMessage(const QString &Text) const;
    void ShowStep(const QString &Text, bool bStep);
    bool cancelled() const;
    void ExecStatement(const QString &SQL, const QString &ProtText);
    int Execute_Loader();
    void importBlock();
    void deleteBlock(TrpStatement &Statement);
    void CreateTempTable();
    QList<TDPColumn> loaderColumns() const;
    void load();
    void loaderRowText(int Row, QByteArray &Line, bool &IsEOF);
    void MergeTempToDest();
    void dropTempTable();

    TovkCustomConnection *m_connection = nullptr;
    TOraSession *m_session = nullptr;
    std::unique_ptr<TTRP_Reader> f;
    TovkTransImpHeader m_header;
    std::unique_ptr<TClientDataSet> m_record;
    QStringList m_kept;
    std::unique_ptr<TrpCopyRows> m_rowReader;
    QString m_table;
    QString m_orderBy;
    QString sTempTableName;
    int GesamtCount = 0;
    int ActBlock = 0;
    bool Abbruch = false;
    bool bError = false;
    // The outer bar, three steps per block; a manager installed, the loader always shows it.
    TrpProgress m_steps { true };
    // The inner bar while a block loads.
    TrpProgress m_rows { true };
};
