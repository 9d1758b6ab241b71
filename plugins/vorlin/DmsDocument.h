#pragma once

// A notice's report filed as a document of its register establishment through the document library.

#include <QString>

class TovkCustomConnection;

// The new document's key; empty when the library filed nothing. The document is filed in the connection's
// transaction.
QString addNoticeDocumentToDms(TovkCustomConnection *Connection, const QString &D0101_ID, const QString &ReportSID,
    const QString &Title, const QString &File, const QString &UsecaseID);
