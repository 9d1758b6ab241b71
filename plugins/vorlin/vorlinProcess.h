#pragma once

// The processing of one staged trade notice (a row of ein_d_usecase with its protocol row in ein_d_protokoll):
// the checks, the import wizard, the package's processing, the results and the codes of new establishments.
// Nothing here commits: the caller's one commit (or save) ends the notice.

#include "plugins/vorlin/NoticeReport.h"

#include <QString>

#include <memory>
#include <optional>

class TovkCustomConnection;
class TovkDatasource;

// The checking queries of the processing, each on a scratch data source of its own. Kept over the notices of a
// run, from the second notice on the data layer binds the new values to the statement it prepared for the first
// (its macros, filters and dialect), instead of preparing it anew per notice; what the macros read, the user's
// access areas, holds for one run.
struct NoticeQueries {
    explicit NoticeQueries(TovkCustomConnection *Connection);
    ~NoticeQueries();
    NoticeQueries(const NoticeQueries &) = delete;
    NoticeQueries &operator=(const NoticeQueries &) = delete;

    std::unique_ptr<TovkDatasource> olderNotices;
    std::unique_ptr<TovkDatasource> stillOpen;
    std::unique_ptr<TovkDatasource> check;
    std::unique_ptr<TovkDatasource> results;
};

// Datasource is positioned on the notice row (USECASE, quelle, aend_grund, d_bts_id, id; d0101_id is written on 0).
// 0: processed, or a kind that is not processed (Text: the package's message); -1: not now, the notice stays open
// (Text: the reason, empty where the batch refuses silently); -2: a package call failed or another session kept
// the register (Text: the database's text or that reason); -3: processed, but the package counted errors (Text: its
// message).
int ProcessUsecase(TovkDatasource *Datasource, QString &Text, bool Batch);
// The same with the queries of a run, made on the notice's connection.
int ProcessUsecase(TovkDatasource *Datasource, NoticeQueries &Queries, QString &Text, bool Batch);

// The kinds "ANMELD_BTR" and "ANMELD_BS". A batch's caller holds the register lock (lockRegister) already; one
// notice takes it here.
int ProcessRegistration(TovkDatasource *Datasource, NoticeQueries &Queries, QString &Text, bool Batch);

// The register lock of the notice's transaction, held until it ends: nullopt when taken; otherwise the text why
// not, for the user when another session's notice kept it longer than the server waits. Whoever locks rows of a
// notice takes it first: a wizard's session holds it while its clerk works and locks the notice's rows when it
// saves, so a session that held such a row while waiting for the register would deadlock with it.
std::optional<QString> lockRegister(TovkCustomConnection *Connection);
