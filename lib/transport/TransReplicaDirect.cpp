// The replication's import of a file and its direct connection to a second database.
#include "lib/transport/TransReplicaLib.h"

#include "lib/data/GloParams.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/data/ovkSecretMask.h"
#include "lib/files/ovkTextFile.h"
#include "lib/foundation/KeyColumns.h"
#include "lib/foundation/qzvCipher.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "lib/transport/DirectLogin.h"
#include "lib/transport/TransportImport.h"
#include "lib/transport/TrpExportStatement.h"
#include "lib/transport/TrpStatement.h"
#include "lib/transport/TrpTarget.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"
#include "platform/core/SqlQuote.h"
#include "platform/dataset/Params.h"
#include "platform/ini/ovkIniFile.h"
#include "platform/odac/OraResult.h"
#include "platform/odac/OraSession.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QScopeGuard>

namespace {

// Leaves the reason in the global GloError and returns false, so that a caller can report and
// leave in one statement.
bool fail(const QString &Text)
{
    setGloText(QStringLiteral("GloError"), Text);
    return false;
}

// The inner select finds the earliest info_3 date for each info_4, the outer one the earliest of
// these. Rows of A with 20240105 and 20240103 and one of B with 20240104 give 3 January 2024.
// Without a matching row the outer min still returns one row, holding null, which
// getLastReplidateFromServer takes as no newer information.
const QString notebookRuns = QStringLiteral(
    "select min(von_date) as Lastdate from (select info_4, min(to_date(info_3, 'yyyymmdd')) as von_date"
    " from vis_D91 where code = 'REPLI_NOTEBOOK_CLIENT' and deleted = 0 and count_4 = -1 and coalesce(info_4, ' ') <> "
    "' '"
    " and ins_date > :LASTDATE group by info_4) runs");

// Dates are bound as text in this form, the same layout that dateAt takes apart; fractions of a
// second are dropped.
QString isoText(TDateTime Value)
{
    return qDateTimeFromDateTime(Value).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Null for a null connection as well as for one that is not an Oracle connection; the callers
// check for it before they use the session.
TOraSession *sessionOf(TovkCustomConnection *Connection)
{
    auto *odac = dynamic_cast<TovkODACConnection *>(Connection);
    return odac ? odac->Session() : nullptr;
}

// The name must match the placeholder :REPLI_KEY in the conditions built below. The key travels as
// text whatever type its column has.
TParams keyParams(const QString &Value)
{
    TParams params;
    params.CreateParam(TFieldType::ftString, QStringLiteral("REPLI_KEY")).setValue(Value);
    return params;
}

// A date column's value as its wall clock reads, or an invalid one for null. Read as local time, a stamp of the hour
// the clocks skip would be invalid and one of the hour they repeat ambiguous; the database compares them as they read.
QDateTime dateAt(const OraResult &Result, int Row, int Column)
{
    // An empty result and a column that was not found count as null, so callers need not check for
    // a row first.
    if (Column < 0 || Result.rowCount() <= Row || Result.isNullAt(Row, Column))
        return {};
    const QString text = Result.textValue(Row, Column);
    // "2024-03-31 02:30:00" gives the date from the first ten characters and the time from the
    // eight after position 11. A text of only ten characters means midnight, and anything behind
    // the seconds is cut off.
    const QTime time = text.size() > 10 ? QTime::fromString(text.mid(11, 8), QStringLiteral("HH:mm:ss")) : QTime(0, 0);
    return QDateTime(QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd")), time, Qt::UTC);
}

int columnOf(const OraResult &Result, const QString &Name)
{
    // The column of the same name first: "name" and "Name" are two columns.
    int found = -1;
    // An exact match ends the search at once; otherwise the first match that differs only in case
    // is remembered, and -1 means there is none.
    for (int c = 0; c < Result.columnCount(); ++c) {
        if (Result.columnName(c) == Name)
            return c;
        if (found < 0 && Result.columnName(c).compare(Name, Qt::CaseInsensitive) == 0)
            found = c;
    }
    return found;
}

} // namespace

bool TTransReplica::transportImportReplica(
    QWidget *frm, TovkCustomConnection *Connection, const QString &sFile, int iImportMode)
{
    return TransportImport(Connection, Prot, sFile, iImportMode, nullptr, true, frm, false, true, QString(), true);
}

bool TTransReplica::sourceIsSqlServer(TovkCustomConnection *) const
{
    return false;
}

// directConnectOpen creates the direct connection as a TovkODACConnection and nothing else, so the
// answer does not depend on the argument.
bool TTransReplica::directIsSqlServer(TovkCustomConnection *) const
{
    return false;
}

// Reads the INI file's login section, creates the direct connection, then the four data sources on
// both sides, and logs on last. An exception on the way is shown, everything built so far is
// released through directConnectClose, and its message ends up in GloError. A missing INI file
// returns false before a connection is created.
bool TTransReplica::directConnectOpen(QWidget *, TovkCustomConnection *Connection)
{
    // Declared outside the try block so that the handler can name them in its message.
    QString user;
    QString alias;
    try {
        // Kept for copyRowToDirect and getLastReplidateFromServer, which do not get this
        // connection as a usable argument; it must outlive those calls.
        m_connection = Connection;
        if (!CheckFileExists(sIniFile))
            return false;
        const TMemIniFile ini(sIniFile);
        const QString login = QStringLiteral("login");
        user = ini.ReadString(login, QStringLiteral("User"), QString()).trimmed();
        QString password = DecryptStr(ini.ReadString(login, QStringLiteral("Passw"), QString()), QString());
        alias = ini.ReadString(login, QStringLiteral("Alias"), QString()).trimmed();
        QString mandant = ini.ReadString(login, QStringLiteral("Mandant"), QString()).trimmed();
        bOraLogin = ini.ReadInteger(login, QStringLiteral("OraLogin"), 0) == 1;
        const bool showDialog = ini.ReadInteger(login, QStringLiteral("ShowDialog"), 0) == 1;
        // OraLogin has to be 1 in the INI file; a missing entry reads as 0 and is refused here.
        if (!bOraLogin)
            throw EovkException(QStringLiteral("ADO-Connection wird in der Replikation nicht mehr unterstützt"));
        connDirect = std::make_unique<TovkODACConnection>();
        try {
            connDirect->InitWithoutFile();
        } catch (const Exception &E) {
            throw EovkException(
                QStringLiteral("Fehler bei der Initialisierung der Direkt-Connnection zur Replikationsdatenbank") + CRLF
                + E.message());
        }
        const bool protUse = ini.ReadInteger(QStringLiteral("Debug"), QStringLiteral("ProtUse"), 0) == 1;
        // The INI file can switch the protocol on for the direct connection, but this is skipped
        // when the own connection already has it on. A null own connection counts as having it
        // off.
        if (protUse && !(Connection && Connection->getProtUse()))
            connDirect->setProtUse(true);
        // A blank entry falls back to the global user, who then also appears in the handler's
        // message.
        if (user.isEmpty())
            user = gloText(QStringLiteral("GloUser"));
        if (mandant.isEmpty())
            mandant = gloText(QStringLiteral("GloMandant"));
        // Nothing keeps the user's password: a blank one goes to the log-on, whose dialog asks for it.
        dsDirect = newThrowAwayDataSource(connDirect.get(), QStringLiteral("p0"), true);
        dsDirectDetail = newThrowAwayDataSource(connDirect.get(), QStringLiteral("p0"), true);
        dsIntern = newThrowAwayDataSource(Connection, QStringLiteral("p0"), true);
        dsInternDetail = newThrowAwayDataSource(Connection, QStringLiteral("p0"), true);
        // Also false when the program has installed no log-on. The data sources already exist at
        // this point, so the failure has to go through the handler, which releases them.
        if (!directLogin(connDirect.get(), user, password, alias, showDialog))
            throw EovkException(QStringLiteral("Das Login an die Replikationsdatenbank ist fehlgeschlagen."));
        bMSSQLReadCursorUseServer
            = ini.ReadInteger(QStringLiteral("Replica"), QStringLiteral("MSSQLReadCursorUseServer"), 1) == 1;
        bMSSQLWriteCursorUseServer
            = ini.ReadInteger(QStringLiteral("Replica"), QStringLiteral("MSSQLWriteCursorUseServer"), 0) == 1;
        // Set last, so the flag stands for a connection that is logged on and has its data
        // sources.
        bDirectConnect = true;
        return true;
    } catch (const Exception &E) {
        // The alias is masked before it is shown, as a connection text may carry a password.
        ShowException(E, nullptr,
            QStringLiteral("directConnectOpen User: ") + user + QStringLiteral(", Alias: ")
                + aliasWithoutSecrets(alias));
        directConnectClose();
        // Written after the clean-up, so that GloError holds the cause when the method returns.
        setGloText(QStringLiteral("GloError"), E.message());
        return false;
    }
}

bool TTransReplica::directConnectClose()
{
    // The data sources work on the connection and therefore go before it. Each step copes with a
    // member that is still empty, so the method can follow a half-finished directConnectOpen or be
    // called twice.
    dsDirect.reset();
    dsDirectDetail.reset();
    dsIntern.reset();
    dsInternDetail.reset();
    if (connDirect && connDirect->Connected())
        connDirect->Disconnect();
    connDirect.reset();
    bDirectConnect = false;
    return true;
}

bool TTransReplica::directConnectRepliSpecial(
    TovkCustomConnection *, const QString &, const QString &, TovkProgressBar *, bool, TDateTime, const QString &)
{
    return true;
}

// One row read in full on the sending side, then updated or appended on the receiving side by the condition Where of
// the values Key (KeyText names them). A refused row is protocolled, and the user says whether the others go on
// (never without the error window).
TTransReplica::RowCopy TTransReplica::copyRow(TOraSession &Source, TOraSession &Dest, const QString &Table,
    const QString &Where, const TParams &Key, const QString &KeyText, bool Exists, TovkTextProtokoll *Protocol)
{
    // Common way out for a row that cannot be copied. Stop ends the caller's work, Skipped lets it
    // go on with the next row; without a protocol only GloError records the reason.
    const auto refused = [&](const QString &Logged, const QString &Text) {
        if (Protocol)
            Protocol->WriteErr(Logged, 1);
        setGloText(QStringLiteral("GloError"), Text);
        if (!bShowErrorWindow)
            return RowCopy::Stop;
        return AskYesNo(QStringLiteral("Beim Speichern trat ein Fehler auf: ") + Text + CRLF + CRLF
                   + QStringLiteral("Wollen Sie die Replikation trotzdem fortsetzen?"))
            ? RowCopy::Skipped
            : RowCopy::Stop;
    };
    const QString select = QStringLiteral("SELECT * FROM ") + Table + QStringLiteral(" WHERE ") + Where;
    const OraResult row = Source.execute(select, &Key);
    // Returns no row, only the receiving table's column names. Since the addition is joined by
    // AND, a Where with OR at its top level would have to come in parentheses.
    const OraResult target = Dest.execute(select + QStringLiteral(" AND 1 = 2"), &Key);
    // Rows that share the key cannot be told apart on the receiving side: none of them is copied.
    if (row.rowCount() > 1) {
        const QString text = QStringLiteral("Der Schlüssel %1 ist nicht eindeutig (%2 Datensätze)")
                                 .arg(KeyText, QString::number(row.rowCount()));
        return refused(text, text);
    }
    // The row may have gone since its key was read. There is then nothing to copy, which counts as
    // Done and not as an error.
    if (row.rowCount() != 1)
        return RowCopy::Done;
    QStringList columns;
    TParams values;
    for (int c = 0; c < row.columnCount(); ++c) {
        // The receiving table's column, named as its catalogue names it.
        const int column = columnOf(target, row.columnName(c));
        // A column the receiving table does not have is left out, so the two tables may differ in
        // their columns.
        if (column < 0)
            continue;
        columns << sqlQuotedIdentifier(target.columnName(column));
        // The number is the column's position in the source row, so gaps occur: with ID, OLD and
        // NAME, where OLD is missing on the other side, the parameters are V0 and V2.
        TParam &param = values.CreateParam(TFieldType::ftString, QStringLiteral("V%1").arg(c));
        // A null leaves the parameter without a value but keeps its column in the statement, so an
        // old value on the receiving side is not silently retained.
        if (!row.isNullAt(0, c))
            param.setValue(row.textValue(0, c));
    }
    QStringList placeholders;
    // Taken from the parameters themselves and not counted anew, so that placeholder i belongs to
    // column i despite the gaps.
    for (int i = 0; i < values.Count(); ++i)
        placeholders << u':' + values[i].Name;
    QString sql;
    if (Exists) {
        QStringList sets;
        // For the columns ID and NAME above this yields "ID" = :V0, "NAME" = :V2.
        for (int i = 0; i < columns.size(); ++i)
            sets << columns.at(i) + QStringLiteral(" = ") + placeholders.at(i);
        sql = QStringLiteral("UPDATE ") + Table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
            + QStringLiteral(" WHERE ") + Where;
        // The update's Where contains the key placeholders as well, so their parameters are added
        // to the same list. Names such as REPLI_KEY cannot collide with V and a number.
        for (int i = 0; i < Key.Count(); ++i)
            values.CreateParam(TFieldType::ftString, Key.Items(i).Name).setValue(Key.Items(i).Value());
    } else {
        sql = QStringLiteral("INSERT INTO ") + Table + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
            + QStringLiteral(") VALUES (") + placeholders.join(QStringLiteral(", ")) + u')';
    }
    try {
        Dest.execute(sql, &values);
    } catch (const Exception &E) {
        // Only a refused write is handled here, row by row. An exception from the two selects
        // above leaves the method and reaches the caller.
        return refused(KeyText + QStringLiteral(": ") + E.message(), E.message());
    }
    // Counts only after the write has succeeded, so refused rows appear in neither number.
    if (Protocol)
        ++(Exists ? Protocol->linesUpd : Protocol->linesApp);
    return RowCopy::Done;
}

// Copies a single row from the own database to the direct one, updating it when the key is found
// there and inserting it otherwise. No transaction is opened here.
bool TTransReplica::copyRowToDirect(
    const QString &Table, const QString &Key, const QString &KeyValue, const QString &RowId)
{
    TOraSession *own = sessionOf(m_connection);
    TOraSession *direct = connDirect ? connDirect->Session() : nullptr;
    if (!own || !direct)
        return fail(QStringLiteral("Die Direkt-Verbindung zur Replikationsdatenbank ist nicht geöffnet."));
    QString where = Key + QStringLiteral(" = :REPLI_KEY");
    QString text = Key + QStringLiteral(" = ") + KeyValue;
    TParams key = keyParams(KeyValue);
    // Captures where and key by reference on purpose: the second count below must see the
    // condition and the parameters as extended by the row's ID.
    const auto count = [&](TOraSession &Session) {
        return Session.execute(QStringLiteral("SELECT 1 FROM ") + Table + QStringLiteral(" WHERE ") + where, &key)
            .rowCount();
    };
    // Rows that share the key (a filter dialog's code under another user): the one of the row's ID, as the import
    // of the block finds it.
    int there = count(*direct);
    // With two rows of the same key on either side, the condition becomes "key = :REPLI_KEY AND id
    // = :REPLI_ID". The new count then decides: 0 inserts the row, 1 updates it. Without a RowId
    // the condition stays as it is, and copyRow refuses a key that is ambiguous in the own
    // database.
    if (!RowId.isEmpty() && (there > 1 || count(*own) > 1)) {
        where += QStringLiteral(" AND id = :REPLI_ID");
        text += QStringLiteral(", id = ") + RowId;
        key.CreateParam(TFieldType::ftString, QStringLiteral("REPLI_ID")).setValue(RowId);
        there = count(*direct);
    }
    // A row the user chose to skip still counts as success; only Stop returns false.
    return copyRow(*own, *direct, Table, where, key, text, there > 0, nullptr) != RowCopy::Stop;
}

// The main rows of the export's statement are marked deleted in the direct database before they arrive again.
bool TTransReplica::deleteInDirect(TovkDatasource *Main)
{
    TOraSession *direct = connDirect ? connDirect->Session() : nullptr;
    TrpStatement statement;
    // Each step reports failure as an exception, so that one handler gives them all the same
    // prefix in GloError.
    try {
        if (!direct)
            throw EovkException(QStringLiteral("Die Direkt-Verbindung zur Replikationsdatenbank ist nicht geöffnet."));
        QString sql;
        QString error;
        if (!trpDataSourceStatement(Main, sql, error))
            throw EovkException(error);
        // The condition is bound to the columns of the direct database, because that is where the
        // rows are marked. Parsing must come first: it supplies the table name and the condition,
        // and Error holds the reason of whichever step failed.
        if (!statement.parse(sql) || !statement.bindCondition(transportableColumns(*direct, statement.Table)))
            throw EovkException(statement.Error);
        softDeleteRows(*direct, statement, statement.Condition, statement.Values);
        return true;
    } catch (const Exception &E) {
        return fail(QStringLiteral("Fehler bei data_delete: ") + E.message());
    }
}

// Works in two stages: one select on the source side lists the keys of the rows in question, with
// their dates if dates decide, then each key is looked up on the receiving side and copyRow
// transfers the whole row if it is to be taken. Problems found after parsing are collected in ok
// and error, so that the transaction, the protocol and the counters are finished the same way in
// each case.
bool TTransReplica::directConnectRepli(TovkCustomConnection *Connection, const QString &sSql_Ora, const QString &,
    TovkProgressBar *, bool bLast, TDateTime dNow, const QString &sDateColumn)
{
    TOraSession *own = sessionOf(Connection);
    TOraSession *direct = connDirect ? connDirect->Session() : nullptr;
    if (!own || !direct)
        return fail(QStringLiteral("Die Direkt-Verbindung zur Replikationsdatenbank ist nicht geöffnet."));
    // From here on only source and dest are used, so import and export share the same code and
    // differ in nothing but this assignment and the protocol line.
    TOraSession &source = bImportMode ? *direct : *own;
    TOraSession &dest = bImportMode ? *own : *direct;
    TovkTextProtokoll protocol;
    protocol.setFileName(sProtFile);
    protocol.bAppend = true;
    protocol.Init(QStringLiteral("Transport-Export"), sProtSrc, sProtDest, gloText(QStringLiteral("GloUserCaption")),
        sSql_Ora, bLast);
    // No replication without a protocol: an empty name or a file that cannot be opened ends the
    // call before a row is touched.
    if (sProtFile.trimmed().isEmpty() || protocol.Open() != 0) {
        const QString text = QStringLiteral("Die Protokolldatei ") + sProtFile
            + QStringLiteral(" konnte nicht geöffnet werden. Der Vorgang wird abgebrochen.");
        ShowError(text);
        return fail(text);
    }
    protocol.WriteLine(
        bImportMode ? QStringLiteral("Übernahme vom Server <---") : QStringLiteral("Übergabe an Server --->"));
    // Switched off for the duration of the call. The guard puts the former value back on every way
    // out, including an exception.
    const QString reconcile = gloText(QStringLiteral("GloReconcileActive"));
    setGloBool(QStringLiteral("GloReconcileActive"), false);
    const auto restore = qScopeGuard([&] { setGloText(QStringLiteral("GloReconcileActive"), reconcile); });

    TrpStatement statement;
    // Checked before the transaction starts, so this early return has nothing to roll back.
    if (!statement.parse(sSql_Ora)) {
        protocol.WriteErr(statement.Error, 1);
        protocol.Close();
        return fail(statement.Error);
    }
    const QString table = statement.Table;
    const QString key = GetTableKeyColumn(table);
    // In date mode the newer row wins; otherwise writemode alone decides about rows that exist on
    // both sides.
    const bool dateMode = writemode == trwm_UpdateDate || bWriteUpdDate;
    const QString dateColumn = sDateColumn.trimmed().isEmpty() ? QStringLiteral("upd_date") : sDateColumn.trimmed();
    // The column name becomes part of the SQL text and cannot be bound as a parameter, so only a
    // plain identifier is accepted. A bad name does not return at once; it skips the work below
    // and still closes the protocol properly.
    bool ok = isPlainIdentifier(dateColumn);
    QString error = ok ? QString() : QStringLiteral("Ungültige Datumsspalte: ") + dateColumn;
    // The receiving side takes the call's writes together or not at all.
    const bool ownTransaction = ok && !dest.InTransaction();
    // A transaction already open on the receiving side belongs to the caller, who then also
    // decides about commit or rollback.
    if (ownTransaction)
        dest.StartTransaction();
    int processed = 0;
    int rows = 0;
    try {
        // Selects no rows; only the column names are needed, against which bindCondition checks
        // the statement's condition.
        const OraResult structure
            = source.execute(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 1 = 2"));
        QStringList columns;
        for (int c = 0; c < structure.columnCount(); ++c)
            columns << structure.columnName(c);
        if (ok && !statement.bindCondition(columns)) {
            ok = false;
            error = statement.Error;
        }
        TParams params;
        // Names are counted from 1: the second value of the condition is bound as TRP_W2.
        for (int i = 0; i < statement.Values.size(); ++i)
            params.CreateParam(TFieldType::ftString, QStringLiteral("TRP_W%1").arg(i + 1))
                .setValue(statement.Values.at(i));
        // The parentheses keep the date limit valid for the whole condition: "a OR b" becomes "(a
        // OR b) AND ins_date >= :REPLI_FROM". The stand-alone "1 = 1" keeps the WHERE clause
        // complete when there is no condition.
        QString condition = statement.Condition.isEmpty() ? QStringLiteral("1 = 1") : u'(' + statement.Condition + u')';
        // A dNow of 0 means no lower limit; otherwise only rows inserted at or after that time are
        // listed.
        if (dNow != 0) {
            condition += QStringLiteral(" AND ins_date >= :REPLI_FROM");
            params.CreateParam(TFieldType::ftString, QStringLiteral("REPLI_FROM")).setValue(isoText(dNow));
        }
        // The order matters: the loop reads the key from column 0 and, in date mode, the date from
        // column 1.
        const QString list = dateMode ? key + QStringLiteral(", ") + dateColumn : key;
        const OraResult found = ok ? source.execute(QStringLiteral("SELECT ") + list + QStringLiteral(" FROM ")
                                        + statement.tableAndAlias() + QStringLiteral(" WHERE ") + condition,
                                    &params)
                                   : OraResult();
        rows = ok ? found.rowCount() : 0;
        for (int r = 0; ok && r < rows; ++r) {
            // Lets the user interface work between two rows, so that a click on cancel can set
            // GloCancel. Other event handlers may run here too.
            QCoreApplication::processEvents();
            if (gloBool(QStringLiteral("GloCancel"))) {
                // A cancel is treated like an error: if the transaction was opened here, the rows
                // already written are rolled back with it.
                ok = false;
                error = QStringLiteral("Abbruch durch Benutzer");
                break;
            }
            ++protocol.linesGes;
            // A row without a key value has no row to be found by on the other side.
            if (found.isNullAt(r, 0)) {
                ++protocol.linesIgn;
                ++protocol.linesNoK;
                continue;
            }
            const QString keyValue = found.textValue(r, 0);
            const TParams keyParam = keyParams(keyValue);
            const OraResult there = dest.execute(QStringLiteral("SELECT ") + dateColumn + QStringLiteral(" FROM ")
                    + table + QStringLiteral(" WHERE ") + key + QStringLiteral(" = :REPLI_KEY"),
                &keyParam);
            const bool exists = there.rowCount() > 0;
            // A row missing on the receiving side is taken in every mode; the tests below concern
            // existing rows only.
            bool take = !exists;
            if (exists && dateMode) {
                const QDateTime mine = dateAt(found, r, 1);
                const QDateTime theirs = dateAt(there, 0, 0);
                // Strictly newer wins: 08:00:01 here against 08:00:00 there is taken, equal times
                // are not. A null date on this side never overwrites, a null date on the other
                // side always gives way to a valid one.
                take = mine.isValid() && (!theirs.isValid() || mine > theirs);
            } else if (exists) {
                // Outside date mode an existing row is overwritten by trwm_UpdateAll alone; other
                // modes only add missing rows.
                take = writemode == trwm_UpdateAll;
            }
            if (!take) {
                ++protocol.linesIgn;
                continue;
            }
            const RowCopy copied = copyRow(source, dest, table, key + QStringLiteral(" = :REPLI_KEY"), keyParam,
                key + QStringLiteral(" = ") + keyValue, exists, &protocol);
            // copyRow has already written the detailed reason to the protocol, so a general text
            // is enough here.
            if (copied == RowCopy::Stop) {
                ok = false;
                error = QStringLiteral("Beim Speichern trat ein Fehler auf.");
                break;
            }
            // Skipped rows are left out: of ten rows with one skipped after a refusal and nothing
            // ignored, the closing line would count nine.
            if (copied == RowCopy::Done)
                ++processed;
        }
        // Rows the user agreed to skip do not prevent the commit; only a stop, a cancel or an
        // earlier error leads to the rollback.
        if (ownTransaction)
            ok ? dest.Commit() : dest.Rollback();
    } catch (const Exception &E) {
        ok = false;
        error = E.message();
        protocol.WriteErr(error, 1);
        // Also covers a commit that failed. The check is needed because the transaction may
        // already be over when the exception arrives.
        if (ownTransaction && dest.InTransaction()) {
            try {
                dest.Rollback();
            } catch (const Exception &) {
                // The connection is gone; the server has dropped the transaction with it.
            }
        }
    }
    // Reports errors as soon as one row was refused, even if the user went on and the method
    // returns true.
    protocol.WriteLine(ok && protocol.linesErr == 0 ? QStringLiteral("Abgleich beendet, ") + QString::number(processed)
                + QStringLiteral(" von ") + QString::number(rows) + QStringLiteral(" Datensätzen verarbeitet")
                                                    : QStringLiteral("Abgleich beendet mit Fehlern"));
    // The results are copied to the members for the caller before the protocol is closed, after a
    // failure as well as after a success.
    iLinesGes = protocol.linesGes;
    iLinesCng = protocol.linesDel + protocol.linesUpd + protocol.linesApp;
    iLinesErr = protocol.linesErr;
    protocol.Close();
    if (!ok)
        return fail(error);
    // A refused row that was skipped has left its text in GloError; a successful call must not
    // hand that on.
    setGloText(QStringLiteral("GloError"), QString());
    return true;
}

bool TTransReplica::getLastReplidateFromServer(TovkDatasource *, TDateTime dLastDate, TDateTime &dResult)
{
    // Set first, so that the caller gets its own date back when the query fails or finds nothing.
    dResult = dLastDate;
    // The direct connection has precedence; without one the connection remembered by
    // directConnectOpen is asked.
    TOraSession *session = sessionOf(connDirect ? connDirect.get() : m_connection);
    try {
        if (!session)
            throw EovkException(QStringLiteral("Die Verbindung ist keine Oracle-Verbindung"));
        TParams params;
        params.CreateParam(TFieldType::ftString, QStringLiteral("LASTDATE")).setValue(isoText(dLastDate));
        const OraResult result
            = session->execute(QStringLiteral("/* Repli getLastReplidateFromServer */ ") + notebookRuns, &params);
        const QDateTime last = dateAt(result, 0, 0);
        if (last.isValid())
            dResult = dateTimeFromQDateTime(last);
        return true;
    } catch (const Exception &E) {
        // Appends a single line to the existing protocol, hence neither header nor footer. If the
        // file cannot be opened, the reason is still passed on through GloError.
        TovkTextProtokoll protocol;
        protocol.setFileName(sProtFile);
        protocol.bAppend = true;
        protocol.bShowHeader = false;
        protocol.bShowFooter = false;
        if (!sProtFile.trimmed().isEmpty() && protocol.Open() == 0) {
            protocol.WriteLine(QStringLiteral("--> ")
                + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))
                + QStringLiteral(" Fehler beim Ermitteln der letzten Serverzeit: ") + E.message());
            protocol.Close();
        }
        return fail(E.message());
    }
}
