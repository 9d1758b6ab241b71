#pragma once

// The header of one block of a transport file as read: version, record count, statement, field list and the
// import instructions. Errors are collected in sErrors, never shown here; the importer shows or logs them.

#include "lib/transport/TrpFormat.h"

#include <QString>

class TTRP_Reader;

class TovkTransImpHeader {
public:
    void Reset();
    // Reads identity field, header length and header text from the reader's position.
    void ReadFromReader(TTRP_Reader &Reader);
    // Parses a header text; VersionHigh and VersionLow must already be set.
    void ReadFromString(const QString &sHeader);
    bool isValid() const { return sErrors.isEmpty(); }

    int VersionHigh = 0;
    int VersionLow = 0;
    TTRP_Version trp_version = TRP_DefaultVersion;
    int RecCount = 0;
    QString SQL;
    QString FieldNames;
    int ImportMode = -2;
    QString Protokoll;
    QString KeyField;
    QString RefField;
    QString RefValue;
    int iKatalogModus = 0;
    bool bUtf8Encoding = false;
    int iTextLenLen = 1;
    bool bStreamBlobs = false;
    QString TableName;
    QString OrderBy;
    QString sErrors;

private:
    void AddError(const QString &Text);
    bool readVersion(const QString &Identity);
    QString readLengthPrefixed(const QString &sHeader, qsizetype &Pos);
    int readIntField(const QString &sHeader, qsizetype &Pos);
};

// After a block's records: the reader stands at the end of the file or at the identity field of a next block. Any
// other place means records that the header's count left unread.
bool atBlockBoundary(TTRP_Reader &Reader);
// The error of a block whose Count records are not followed by a block boundary.
QString unreadRecordsError(int Count, const QString &SQL);
// The error of a file that is no transport file, also of one without a single block.
QString noTransportFileError();
