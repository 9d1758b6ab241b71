// Writing the import wizard's decisions back into the staging tables: all of it or nothing.
#include "plugins/vorlin/VorlinWizard.h"

#include "lib/data/GloParams.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/source/BoundValues.h"
#include "lib/source/DataRequest.h"
#include "lib/source/StatementExec.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"
#include "platform/odac/OraSQL.h"
#include "platform/odac/OraSession.h"
#include "plugins/vorlin/StagedKey.h"
#include "plugins/vorlin/WizardRows.h"

#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace {

// The notice without the register: an untied notice (d0101_id -1) is found as well.
const QString NoticeSql
    = QStringLiteral("SELECT uc.id, uc.deleted, uc.d0101_id, d0101.d0101_id3\r"
                     "FROM ein_d_usecase uc\r"
                     "LEFT JOIN vis_d0101 d0101 ON d0101.id = uc.d0101_id\r"
                     "WHERE uc.usecase NOT IN (vorlin.CONST_DUBL_BTR, vorlin.CONST_DUBL_BTS) AND uc.d_bts_id = :ID");

// One statement with its bound values; a failure raises with the database's text.
void write(TovkCustomConnection *Connection, const QString &SQL, const QVariantMap &Values)
{
    // The statement lives for one call only, so no parameter value can carry over from one write
    // to the next.
    TOraSQL statement;
    Connection->AttachDataSet(&statement);
    statement.setSQL(SQL);
    // Values are bound by name, so each key of the map must occur in the SQL as a parameter, while
    // the order of the keys does not matter.
    for (auto it = Values.cbegin(); it != Values.cend(); ++it)
        statement.Params.ParamByName(it.key()).setValue(it.value());
    try {
        statement.Execute();
    } catch (const Exception &E) {
        // The exception is logged and passed on. Passing it on is what makes asOneUnit undo the
        // statements that ran before this one, so it must not be swallowed here.
        log_statement_result(SQL, E.message());
        throw;
    }
    log_statement_result(SQL, QString());
}

// Turns the wizard's decisions into single statements on the staging tables, each limited to one
// staged establishment, one notice or the key of the row handed in. It opens no transaction and
// catches nothing, so its methods belong inside the work given to asOneUnit.
class NoticeWriter {
public:
    NoticeWriter(TovkCustomConnection *Connection, const QString &BtsId, const QString &UsecaseId)
        : m_connection(Connection)
        , m_btsId(BtsId)
        , m_usecaseId(UsecaseId)
    {
    }

    // The staged establishment, its protocol and the notice itself name the register establishment; the duplicate
    // kinds' rows keep the candidates they name.
    void LinkEstablishment(const QString &ID) const
    {
        // The first two statements bind the same two names and share this map. The notice is
        // updated by its own id and not by the establishment, which is why it gets a map of its
        // own.
        const QVariantMap values { { QStringLiteral("REF"), ID }, { QStringLiteral("BTS"), m_btsId } };
        write(
            m_connection, QStringLiteral("UPDATE ein_d_betriebsstaette \rSET ref_id = :REF\rWHERE id = :BTS"), values);
        write(m_connection, QStringLiteral("UPDATE ein_d_protokoll \rSET d0101_id = :REF\rWHERE d_bts_id = :BTS"),
            values);
        write(m_connection, QStringLiteral("UPDATE ein_d_usecase \rSET d0101_id = :REF\rWHERE id = :UC"),
            { { QStringLiteral("REF"), ID }, { QStringLiteral("UC"), m_usecaseId } });
    }

    // Staged persons carry no establishment in this statement, so they are reached through their
    // function rows. Every person with the operator function at this establishment gets the same
    // ID; when there is none, the update changes no row and raises nothing.
    void LinkOperatorPersons(const QString &ID) const
    {
        write(m_connection,
            QStringLiteral("UPDATE ein_d_person \rSET ref_id = :REF\rWHERE id IN ( \r  SELECT fkt.d_pers_id  \r"
                           "  FROM ein_d_funktion fkt \r  WHERE fkt.d_bts_id = :BTS\r"
                           "  AND fkt.typ = vorlin.CONST_Betreiber ) "),
            { { QStringLiteral("REF"), ID }, { QStringLiteral("BTS"), m_btsId } });
    }

    void takeBusinessType(const TovkDatasource *Row) const
    {
        // The row is taken over only if all three conditions hold. With a010108_SID 12, ART TAVEK
        // and FB_OK 1 its code is stored; with FB_OK 0 the code becomes null, and art becomes
        // WZG012008 if the staged row has a scope, otherwise null.
        const QString id = stagedKey(Row, QStringLiteral("id"));
        if (Row->asInteger(QStringLiteral("a010108_SID")) >= 0
            && Row->asString(QStringLiteral("ART")) == QLatin1String("TAVEK")
            && Row->asInteger(QStringLiteral("FB_OK")) == 1)
            write(m_connection,
                QStringLiteral("UPDATE ein_d_betriebsart SET art = 'TAVEK'\r, code = :CODE\rWHERE id = :ID\r"),
                { { QStringLiteral("CODE"), Row->asString(QStringLiteral("a010108_code")) },
                    { QStringLiteral("ID"), id } });
        else
            write(m_connection,
                QStringLiteral("UPDATE ein_d_betriebsart SET art = CASE WHEN scope IS NULL THEN NULL ELSE "
                               "'WZG012008' END \r, code = null\rWHERE id = :ID\r"),
                { { QStringLiteral("ID"), id } });
    }

    // Must run before the first addDepartment: the selection is written as a complete new set, so
    // a department that was deselected disappears and one that stays selected is not stored twice.
    void clearDepartments() const
    {
        write(m_connection, QStringLiteral("DELETE FROM ein_d_fachbereiche WHERE d_bts_id = :BTS"),
            { { QStringLiteral("BTS"), m_btsId } });
    }

    // A selected department with the establishment's dates (day part).
    void addDepartment(const TovkDatasource *Row) const
    {
        // An empty field is bound as an empty value and not as a number, so that no planned first
        // inspection stays distinct from a number of days.
        const QVariant days = Row->FieldEmpty(QStringLiteral("ERSTKONTROLLE_TAGE"))
            ? QVariant()
            : QVariant(Row->asInteger(QStringLiteral("ERSTKONTROLLE_TAGE")));
        // The dates come from the staged establishment inside the statement, cut to the day: 14:30
        // becomes 00:00 of the same day. If no establishment has the id, the SELECT yields no row
        // and nothing is inserted, without an error.
        write(m_connection,
            QStringLiteral("INSERT INTO ein_d_fachbereiche (d_bts_id, code, a0101_06_sid, a0150_sid, gueltig_von, "
                           "gueltig_bis, a0101_01_sid, a0115_sid, erstkontrolle_tage) "
                           "SELECT bts.id, :CODE, CAST(:SID AS integer), CAST(:A0150 AS integer), "
                           "date_trunc('day', bts.gueltig_von), date_trunc('day', bts.gueltig_bis), "
                           "CAST(:A0101_01 AS integer), CAST(:A0115 AS integer), CAST(:TAGE AS integer) "
                           "FROM ein_d_betriebsstaette bts WHERE bts.id = :BTS"),
            { { QStringLiteral("CODE"), Row->asString(QStringLiteral("fb")) },
                { QStringLiteral("SID"), Row->asInteger(QStringLiteral("sid")) },
                { QStringLiteral("A0150"), Row->asInteger(QStringLiteral("a0150_sid")) },
                { QStringLiteral("A0101_01"), Row->asInteger(QStringLiteral("A0101_01_SID")) },
                { QStringLiteral("A0115"), Row->asInteger(QStringLiteral("A0115_SID")) },
                { QStringLiteral("TAGE"), days }, { QStringLiteral("BTS"), m_btsId } });
    }

    // Does not check its row: the caller passes only rows in which both the register person and
    // the staged person have an id.
    void linkPerson(const TovkDatasource *Row) const
    {
        write(m_connection, QStringLiteral("UPDATE ein_d_person SET ref_id = :REF WHERE id = :ID"),
            { { QStringLiteral("REF"), Row->asString(QStringLiteral("d010200_id")) },
                { QStringLiteral("ID"), stagedKey(Row, QStringLiteral("prs_id")) } });
    }

private:
    // Borrowed, never deleted here; the connection must outlive the writer.
    TovkCustomConnection *m_connection;
    QString m_btsId;
    QString m_usecaseId;
};

// Runs Work as one unit: under a savepoint of the caller's transaction, or in a transaction of its own that it
// commits. A failure undoes all of it; its text is returned.
std::optional<QString> asOneUnit(TovkCustomConnection *Connection, const std::function<void()> &Work)
{
    // Savepoints are set on the Oracle session, so a null connection or one of another class is
    // answered with a text before any work has run.
    auto *odac = dynamic_cast<TovkODACConnection *>(Connection);
    TOraSession *session = odac ? odac->Session() : nullptr;
    if (!session)
        return QStringLiteral("Die Verbindung ist keine Oracle-Verbindung");
    // Asked before the savepoint is set, so that the answer describes the state the caller handed
    // over. It decides below whether this function may commit or roll back at all.
    const bool ownTransaction = !session->InTransaction();
    const QByteArray savepoint = session->beginSavepoint();
    try {
        Work();
    } catch (const Exception &E) {
        // Undoing the savepoint takes back only what Work did. The full rollback follows only for
        // a transaction of our own, because in the caller's transaction it would also discard the
        // caller's earlier changes.
        session->endSavepoint(savepoint, true);
        if (ownTransaction)
            Connection->rollBack();
        setGloText(QStringLiteral("GloReconcileTextLast"), E.message());
        return E.message();
    }
    session->endSavepoint(savepoint, false);
    // Inside a caller's transaction nothing is durable yet at this point; the caller's own commit
    // or rollback decides.
    if (ownTransaction)
        Connection->commit();
    return std::nullopt;
}

} // namespace

// Answers 1 when everything was stored, 0 when no matching notice exists, -1 when the notice is
// already marked deleted and -2 on a failure. ErrorText is filled only for -2 and is emptied at
// the start.
int VorlinWizard::SaveNotice(QString &ErrorText)
{
    ErrorText.clear();
    const std::unique_ptr<TovkDatasource> notice = newThrowAwayDataSource(m_connection, QStringLiteral("p0"), true);
    if (data_request(
            m_connection, notice.get(), NoticeSql, QStringLiteral("Prüfung Usecase"), boundValues({ BTS_ID }), true)
        != 0) {
        ErrorText = gloText(QStringLiteral("GloReconcileText"));
        return -2;
    }
    notice->first();
    if (notice->eof())
        return 0;
    // Processed meanwhile: nothing of the wizard's decisions may land on it.
    if (notice->asInteger(QStringLiteral("deleted")) != 0)
        return -1;

    // Both values are read once, before the unit starts. The operator comes through the LEFT JOIN
    // and is therefore empty for an untied notice.
    const QString registerId = notice->asString(QStringLiteral("d0101_id"));
    const QString registerOperator = notice->asString(QStringLiteral("d0101_id3"));
    const NoticeWriter writer(m_connection, BTS_ID, stagedKey(notice.get(), QStringLiteral("id")));
    Candidate chosen;
    const bool hasChoice = chosenCandidate(chosen);
    const std::optional<QString> failed = asOneUnit(m_connection, [&] {
        // A tie to the register that the notice already has wins over the choice made in the
        // wizard. Without one, a chosen operator (isBtr 1) links only the persons and leaves the
        // establishment unlinked; any other candidate links the establishment, and its operator
        // too if it has one.
        if (!IsEmptyID(registerId)) {
            writer.LinkEstablishment(registerId);
            if (!IsEmptyID(registerOperator))
                writer.LinkOperatorPersons(registerOperator);
        } else if (hasChoice && chosen.isBtr == 1) {
            writer.LinkOperatorPersons(chosen.id);
        } else if (hasChoice) {
            writer.LinkEstablishment(chosen.id);
            if (!IsEmptyID(chosen.d0101_id3))
                writer.LinkOperatorPersons(chosen.d0101_id3);
        }
        forEachRow(dsBA.get(), [&](TovkDatasource *Row) { writer.takeBusinessType(Row); });
        writer.clearDepartments();
        // The walk ignores the filter because clearDepartments has just deleted all departments: a
        // selected one that the filter hides would otherwise be lost.
        forEachRow(
            dsA0101_06.get(),
            [&](TovkDatasource *Row) {
                if (Row->asInteger(QStringLiteral("auswahl")) == 1)
                    writer.addDepartment(Row);
            },
            true);
        // Persons without a register id are new staff and keep their staged row unlinked.
        forEachRow(dsPerson.get(), [&](TovkDatasource *Row) {
            if (!IsEmptyID(Row->asString(QStringLiteral("d010200_id")))
                && !IsEmptyID(stagedKey(Row, QStringLiteral("prs_id"))))
                writer.linkPerson(Row);
        });
    });
    if (failed) {
        ErrorText = *failed;
        return -2;
    }
    return 1;
}
