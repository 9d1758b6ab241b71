#pragma once

// The PDF report of a processed notice as a document of its register establishment.

#include <QString>

class TovkCustomConnection;

// True when a document was added; False when the notice has no register establishment, the document exists
// already, no PDF was written or the document library gave no id. The PDF is written in the user's temporary
// folder, readable only by the user, and removed afterwards, whether it was filed or not.
bool AddNoticeReportToDms(TovkCustomConnection *Connection, const QString &UsecaseID);
