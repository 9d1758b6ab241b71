/*
 * Adds one business-type row to an establishment, either into rows the caller already holds or
 * into rows read here and applied at once. createBA checks its arguments and picks between the two
 * ways. appendBA works out the running number and the main flag from what exists before it
 * appends, then fillBA writes the fields of the new current row. An Exception raised on the way is
 * shown in createBA and turned into false.
 */
#include "lib/macros/BACreation.h"

#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/source/ApplyUpdates.h"
#include "lib/source/BoundValues.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ValueLookup.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"
#include "platform/dataset/DataSet.h"

#include <cmath>
#include <memory>

namespace {

// The establishment key is bound, never part of the text.
QString activeMainRowsStatement()
{
    // The condition on a010108.skz also drops rows whose join found no partner, so the left join
    // works like an inner one here.
    return QStringLiteral("select d010101.id from vis_d010101 d010101 left join vis_a010108 a010108 on a010108.sid "
                          "= d010101.a010108_sid")
        + CRLF
        + QStringLiteral("where d010101.d0101_id = :id and d010101.deleted = 0 and d010101.abgemeldet is null and "
                         "D010101.AKTIV=1 and d010101.hauptn=1 and a010108.skz = 2");
}

// Null means the request failed. A statement that finds nothing still gives a data source, so
// callers test for emptiness themselves.
std::unique_ptr<TovkDatasource> readByKey(
    TovkCustomConnection *Connection, const QString &SQL, const QString &Caption, const QString &D0101ID)
{
    auto source = newThrowAwayDataSource(Connection);
    if (data_request(Connection, source.get(), SQL, Caption, boundValues({ D0101ID }), true) != 0)
        return nullptr;
    return source;
}

// Asks the database and not the BA rows at hand, so a row that is only posted and not yet applied
// does not count.
bool hasActiveMainRowOfKind2(TovkCustomConnection *Connection, const QString &D0101ID)
{
    auto source = newThrowAwayDataSource(Connection);
    if (data_request(Connection, source.get(), activeMainRowsStatement(), QString(), boundValues({ D0101ID }), true)
        != 0)
        return true; // unknown: no second main row
    return !source->DataSet()->IsEmpty();
}

// Moves the cursor of BA: it stops on the row found, or at the end without one.
bool hasRegisteredMainRow(TovkDatasource *BA)
{
    for (BA->first(); !BA->eof(); BA->next())
        if (BA->asInteger(QStringLiteral("HAUPTN")) == 1 && BA->FieldEmpty(QStringLiteral("ABGEMELDET")))
            return true;
    return false;
}

// Kind 2 is judged by the database, kind 3 by the rows in BA; a row of another kind is not a main
// row.
bool mainFlag(TovkCustomConnection *Connection, TovkDatasource *BA, const QString &D0101ID, int Kind)
{
    if (Kind == 2)
        return !hasActiveMainRowOfKind2(Connection, D0101ID);
    if (Kind == 3)
        return !hasRegisteredMainRow(BA);
    return false;
}

QString businessTypeSID(TovkCustomConnection *Connection, int Kind, const QString &Code)
{
    const QString sid = lookup_value(Connection, QStringLiteral("vis_a010108"), QString::number(Kind), Code,
        QStringLiteral("code"), QStringLiteral("sid"), true, QStringLiteral(";"), false);
    return IsEmptyText(sid) ? QStringLiteral("-1") : sid.trimmed();
}

bool sameDay(TDateTime A, TDateTime B)
{
    return std::floor(A) == std::floor(B);
}

// The row is appended and current; the establishment's row is current in Establishment.
void fillBA(TovkCustomConnection *Connection, TovkDatasource *Establishment, TovkDatasource *BA, int Kind,
    const QString &Code, bool Main, int NextCoden, TDateTime Today)
{
    // Copies the row's own ID, so the ID must be filled before this point.
    BA->asString(QStringLiteral("ID0"), BA->asString(QStringLiteral("ID")));
    const TDateTime registered = Establishment->asDateTime(QStringLiteral("ANMELDUNG"));
    BA->setGueltig(true, registered);
    BA->asBool(QStringLiteral("HAUPTN"), Main);
    BA->asBool(QStringLiteral("HAUPT_TNP_JN"), Main);
    BA->asInteger(QStringLiteral("GEWERBSMAESSIG"), 1);
    BA->asInteger(QStringLiteral("A010108_SKZ"), Kind);
    if (!IsEmptyText(Code)) {
        BA->asString(QStringLiteral("A010108_SID"), businessTypeSID(Connection, Kind, Code));
        // Kind 3 keeps HAUPTN only for codes starting with 0608 or 0609. A main row with code 0701
        // ends with HAUPTN false while HAUPT_TNP_JN stays true; without a code this step is not
        // reached.
        if (Kind == 3 && Main && !Code.startsWith(QStringLiteral("0608")) && !Code.startsWith(QStringLiteral("0609")))
            BA->asBool(QStringLiteral("HAUPTN"), false);
    }
    BA->asInteger(QStringLiteral("CODEN"), NextCoden);
    if (sameDay(Establishment->asDateTime(QStringLiteral("INS_DATE")), Today)) {
        BA->asDateTime(QStringLiteral("GUELTIG_VON"), registered == 0 ? Today : registered);
        BA->asDateTime(QStringLiteral("ANGEMELDET"), registered);
    } else {
        BA->ClearField(QStringLiteral("GUELTIG_VON"));
        BA->asDateTime(QStringLiteral("ANGEMELDET"), Today);
    }
    BA->asString(QStringLiteral("LAND"), QStringLiteral("D"));
    BA->asString(QStringLiteral("D0101_ID"), Establishment->asString(QStringLiteral("ID")));
    if (Kind == 1 || Kind == 3 || Kind == 5)
        BA->asBool(QStringLiteral("TS_STAT_REL_JN"), true);
    // A row added to an establishment that is already signed off takes over that date and so
    // starts signed off too.
    if (!Establishment->FieldEmpty(QStringLiteral("ABMELDUNG")))
        BA->asDateTime(QStringLiteral("ABGEMELDET"), Establishment->asDateTime(QStringLiteral("ABMELDUNG")));
    BA->asString(QStringLiteral("ABW_POST"), QStringLiteral("0"));
}

bool appendBA(TovkCustomConnection *Connection, TovkDatasource *Establishment, TovkDatasource *BA,
    const QString &D0101ID, int Kind, const QString &Code, TDateTime Today)
{
    // Number and main flag must be settled before appendOvk: both look at the existing rows, and
    // the scan for kind 3 moves the cursor. A highest CODEN of 3 gives the new row 4.
    const int nextCoden = BA->getMax(QStringLiteral("CODEN"), 0) + 1;
    const bool main = mainFlag(Connection, BA, D0101ID, Kind);
    BA->appendOvk();
    try {
        fillBA(Connection, Establishment, BA, Kind, Code, main, nextCoden, Today);
        BA->post();
    } catch (...) {
        // A half-filled row must not stay for the caller's next apply.
        BA->cancel();
        throw;
    }
    return true;
}

} // namespace

bool createBA(TovkCustomConnection *Connection, TovkDatasource *EstablishmentDataSource, TovkDatasource *BADataSource,
    const QString &D0101ID, int Kind, const QString &Code, bool CodeRequired, TDateTime Today)
{
    // BA rows without their establishment are refused. The reverse is accepted, but the
    // establishment handed in is then ignored and read afresh by its key.
    if (Kind <= 0 || (CodeRequired && IsEmptyText(Code)) || (BADataSource && !EstablishmentDataSource))
        return false;
    try {
        // D0101ID serves only the main-row query here, while the row's D0101_ID comes from the
        // establishment data source, so both must mean the same establishment.
        if (BADataSource)
            return appendBA(Connection, EstablishmentDataSource, BADataSource, D0101ID, Kind, Code, Today);
        const auto establishment = readByKey(Connection, QStringLiteral("select * from vis_d0101 where id = :id"),
            QStringLiteral("BA anlegen - Betrieb"), D0101ID);
        const auto ba
            = readByKey(Connection, QStringLiteral("select * from vis_d010101 where d0101_id = :id and deleted = 0"),
                QStringLiteral("BA anlegen - BA"), D0101ID);
        // An empty list of BA rows is fine, as the new row is then the first; only the
        // establishment itself must exist.
        if (!establishment || !ba || establishment->DataSet()->IsEmpty())
            return false;
        appendBA(Connection, establishment.get(), ba.get(), D0101ID, Kind, Code, Today);
        return apply_updates_ds(Connection, ba.get(), false) == 0;
    } catch (const Exception &e) {
        ShowException(e, nullptr, QStringLiteral("createBA()"));
        return false;
    }
}
