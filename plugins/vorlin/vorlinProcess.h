#pragma once

// The processing of one staged trade notice (a row of ein_d_usecase with its protocol row in ein_d_protokoll):
// the checks, the import wizard, the package's processing, the results and the codes of new establishments.
// Nothing here commits: the caller's one commit (or save) ends the notice.

#include "plugins/vorlin/NoticeReport.h"

#include <QString>

#include <optional>

class TovkCustomConnection;
class TovkDatasource;

// Datasource is positioned on the notice row (USECASE, quelle, aend_grund, d_bts_id, id; d0101_id is written on 0).
// 0: processed, or a kind that is not processed (Text: the package's message); -1: not now, the notice stays open
// (Text: the reason, empty where the batch refuses silently); -2: a package call failed or another session kept
// the register (Text: the database's text or that reason); -3: processed, but the package counted errors (Text: its
// message).
int ProcessUsecase(TovkDatasource *Datasource, QString &Text, bool Batch);

// The kinds "ANMELD_BTR" and "ANMELD_BS"; WorkDatasource is a scratch data source on the same connection. A batch's
// caller holds the register lock (lockRegister) already; one notice takes it here.
int ProcessRegistration(TovkDatasource *Datasource, TovkDatasource *WorkDatasource, QString &Text, bool Batch);

// The register lock of the notice's transaction, held until it ends: nullopt when taken; otherwise the text why
// not, for the user when another session's notice kept it longer than the server waits. Whoever locks rows of a
// notice takes it first: a wizard's session holds it while its clerk works and locks the notice's rows when it
// saves, so a session that held such a row while waiting for the register would deadlock with it.
std::optional<QString> lockRegister(TovkCustomConnection *Connection);
