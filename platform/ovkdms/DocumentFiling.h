#pragma once

// A file filed as a document of a register object: a row of vis_d0303 and the file's content in the file store
// vis_d0303_datei, both in the caller's transaction, so that a failure leaves neither behind.

#include <QString>

struct pg_conn;

struct DocumentToFile {
    QString ObjectID;
    QString DocumentKind;
    QString ReportSID;
    QString TableName;
    QString TableID;
    QString Title;
    QString File;
    QString Remark;
    QString ImportSource;
    QString ImportID;
    QString ParentID;
};

enum class FilingResult { Filed = 0, BadArguments = 1, FileUnreadable = 2, DatabaseError = 3 };

// Files Document on Connection; DocumentID receives the new document's key when filed.
FilingResult fileDocument(pg_conn *Connection, const DocumentToFile &Document, QString &DocumentID);
