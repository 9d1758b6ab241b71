/*
 * Runs a script of several SQL statements: it prepares the text, splits it, and executes the parts
 * in order as a query, a procedure call or a command, with optional progress, error questions and
 * a closing commit. The member s carries the text through all steps: first the script, then the
 * current statement, and at the end the report. Error texts, cancellation and application errors
 * travel through global parameters, which the run clears at its start and reads after each
 * statement. The result is the number of errors, where a failed closing commit counts as one.
 */
#include "lib/runlog/ovkExceSQLRunner.h"

#include "lib/data/GloParams.h"
#include "lib/data/SqlDialect.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/data/ovkSecretMask.h"
#include "lib/foundation/ChoiceQuestion.h"
#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvSqlText.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/runlog/Progress.h"
#include "lib/source/DataRequest.h"
#include "lib/source/DataRequestHooks.h"
#include "lib/source/RequestErrors.h"
#include "lib/source/StatementExec.h"
#include "lib/source/TextDialogs.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/LineBreak.h"
#include "platform/core/SystemCase.h"
#include "platform/odac/OraLexer.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

// A stripped text without comment marks, quoted line breaks or dollar quotes (a removed comment may have joined
// two dollar signs) stays as it is when stripped again.
bool mayStripFurther(const QString &Stripped)
{
    return Stripped.contains(QLatin1String("--")) || Stripped.contains(QLatin1String("/*"))
        || Stripped.contains(QLatin1Char('$'));
}

constexpr QLatin1StringView NoCommitMarker("::no_commit::");

bool holdsNoCommitMarker(const QString &Statement)
{
    return containsAsciiCaseless(Statement, NoCommitMarker);
}

// A line ends with LF, CR LF or CR alone, whichever the script was written with.
bool isBeginLine(const QString &Text, const OraToken &Token)
{
    // The word has to stand alone on its line: "begin" with blanks around it counts, "begin work"
    // does not.
    const qsizetype lineStart = lineStartAt(Text, Token.start);
    const QStringView line = QStringView(Text).sliced(lineStart, lineEndAt(Text, Token.end()) - lineStart);
    return line.trimmed().compare(u"begin", Qt::CaseInsensitive) == 0;
}

// Looks at word tokens only, so a "begin" that the lexer reads as part of another kind of token
// does not change how the script is split.
bool holdsBeginLine(const QString &Text, const QList<OraToken> &Tokens)
{
    for (const OraToken &token : Tokens)
        if (token.type == OraTokenType::Word
            && QStringView(Text).mid(token.start, token.length).compare(u"begin", Qt::CaseInsensitive) == 0
            && isBeginLine(Text, token))
            return true;
    return false;
}

// The backslash separates in either mode; the semicolon does so only if the script has no line
// with a lone "begin", since the statements inside a block end with semicolons themselves.
bool isSeparator(const QString &Text, const OraToken &Token, bool Semicolon)
{
    if (Token.type != OraTokenType::Symbol)
        return false;
    const QChar c = Text.at(Token.start);
    return c == QLatin1Char('\\') || (Semicolon && c == QLatin1Char(';'));
}

} // namespace

bool isRunnerProcCall(const QString &Statement)
{
    static const QString word = QStringLiteral("exec_proc");
    if (!Statement.startsWith(word, Qt::CaseInsensitive))
        return false;
    if (Statement.size() == word.size())
        return true;
    // The name must end here: "exec_proc(1)" and "exec_proc x" are calls, while "exec_procedure"
    // and "exec_proc_2" are other names.
    const QChar next = Statement.at(word.size());
    return !next.isLetterOrNumber() && next != QLatin1Char('_') && next != QLatin1Char('$') && next != QLatin1Char('#');
}

namespace {

// Ends a progress that is still running on every way out of the run.
class ProgressDone {
public:
    explicit ProgressDone(TProgress *Progress)
        : m_progress(Progress)
    {
    }
    ~ProgressDone()
    {
        // A status other than running, such as a cancellation, is left as it is. The pointer is
        // null when the run shows no progress.
        if (m_progress && m_progress->StatusCode() == pscRunning)
            m_progress->setStatusCode(pscDone);
    }
    ProgressDone(const ProgressDone &) = delete;
    ProgressDone &operator=(const ProgressDone &) = delete;

private:
    TProgress *m_progress;
};

QString errorCountReport(int Errors)
{
    if (Errors == 0)
        return QStringLiteral("Die SQL-Anweisungen wurden erfolgreich abgearbeitet.");
    if (Errors == 1)
        return QStringLiteral("Bei der Abarbeitung der SQL-Anweisungen trat 1 Fehler auf.");
    return QStringLiteral("Bei der Abarbeitung der SQL-Anweisungen traten ") + QString::number(Errors)
        + QStringLiteral(" Fehler auf.");
}

} // namespace

// Splits at separators outside parentheses: "a; f(b;c); d" gives "a", "f(b;c)" and "d". A
// separator at the end adds an empty last item, so "a;" gives two. An empty text gives no items,
// but Semicolon is set even then.
QStringList splitRunnerStatements(const QString &Text, bool *Semicolon)
{
    const QList<OraToken> tokens = lexOra(Text);
    const bool semicolon = !holdsBeginLine(Text, tokens);
    if (Semicolon)
        *Semicolon = semicolon;
    QStringList statements;
    if (Text.isEmpty())
        return statements;
    // Never falls below 0, so a surplus closing parenthesis does not stop later separators from
    // splitting. After an unclosed opening one, the rest of the script stays one statement.
    int depth = 0;
    int from = 0;
    // Blank items stay: the runner skips them but counts them.
    const auto take = [&](int to) { statements << Text.mid(from, to - from).trimmed(); };
    for (const OraToken &token : tokens) {
        if (token.type == OraTokenType::Symbol && Text.at(token.start) == QLatin1Char('('))
            ++depth;
        else if (token.type == OraTokenType::Symbol && Text.at(token.start) == QLatin1Char(')') && depth > 0)
            --depth;
        else if (depth == 0 && isSeparator(Text, token, semicolon)) {
            take(token.start);
            from = token.end();
        }
    }
    take(int(Text.size()));
    return statements;
}

TovkExceSQLRunner::TovkExceSQLRunner() = default;
TovkExceSQLRunner::~TovkExceSQLRunner() = default;

// Comments go first, so that the sections and macros are not looked for inside them. The macro
// step is a hook and is left out if none is installed.
void TovkExceSQLRunner::prepareText()
{
    if (bDeleteComments)
        SQLStripCommentsEx(s, true, false, false);
    // Kept for the comparison below, which saves a second pass over a text that nothing has
    // changed.
    const QString stripped = s;
    sql_dialect_sections(conn, s);
    if (const auto &expand = dataRequestHooks().expandScriptMacros)
        s = expand(s, bDeleteComments);
    // Stripping again only matters for what the sections and macros brought in, or for comment marks and quoted
    // line breaks that the first pass put together ("-/**/-").
    if (bDeleteComments && !(s == stripped && !mayStripFurther(s)))
        SQLStripCommentsEx(s, true, false, false);
}

// An application error ends the whole run, unlike an SQL error, after which the run may go on with
// the next statement.
bool TovkExceSQLRunner::stoppedByApplicationError() const
{
    return !gloText(QStringLiteral("GloReconcileText_TAVEK")).isEmpty();
}

int TovkExceSQLRunner::ExecFunction()
{
    // These members belong to one run: errors counted, the index up to which statements were
    // already offered for sending ahead, whether the last statement was a commit, and whether the
    // user still wants to be asked after an error.
    iFehlerCount = 0;
    m_offeredUntil = 0;
    bDsInit = false;
    bCommitted = false;
    bAbfrage1 = true;
    setGloBool(QStringLiteral("GloCancel"), false);
    // An application error of an earlier run must not stop this one or be reported again.
    setGloText(QStringLiteral("GloReconcileText_TAVEK"), QString());
    prepareText();
    ss = splitRunnerStatements(s, &bTrennSemikolon);
    // Cleared after the preparation, so that the statements start without an older error text.
    setGloText(QStringLiteral("GloError"), QString());
    setGloText(QStringLiteral("GloReconcileText"), QString());
    if (!ss.isEmpty())
        runStatements();

    int result = iFehlerCount;
    // After an application error there is neither a closing commit nor a final report; its own
    // text is shown instead, except in batch mode.
    if (!stoppedByApplicationError()) {
        s = finalReport();
        // Read again because finalReport adds an error when the commit fails.
        result = iFehlerCount;
        if (!gloBool(QStringLiteral("GloExecBatch")) && bAbfrage)
            ShowInfo(s);
        setGloInt(QStringLiteral("GloReconcileCode"), iFehlerCount);
    } else if (!gloBool(QStringLiteral("GloExecBatch"))) {
        ShowInfo(gloText(QStringLiteral("GloReconcileText_TAVEK")));
    }
    ss.clear();
    m_ownDs.reset();
    return result;
}

void TovkExceSQLRunner::runStatements()
{
    // Without a progress manager the run falls back to the hourglass, even if progress was asked
    // for.
    if (bProgress && MyProgressManager) {
        TProgress progress;
        progress.Init(QStringLiteral("SQL-Anweisungen ausführen"), QStringLiteral("..."), int(ss.size()),
            [this](TProgress *Progress) { DoExecSQLIntern(Progress); });
        progress.setShowCancelButton(bProgressCancelButton);
        progress.Run();
        return;
    }
    HourglassScope hourglass;
    DoExecSQLIntern(nullptr);
}

QString TovkExceSQLRunner::finalReport()
{
    QString report = bAbfrage ? errorCountReport(iFehlerCount) : QString();
    // No commit is sent if the caller did not want one, if a statement held the no-commit marker,
    // if the last executed statement was itself a commit, or on an ADO connection.
    if (!bDoCommit || bCommitted || is_ado(conn))
        return report;
    // With errors, neither a commit nor a rollback is sent here; the transaction is left to the
    // caller.
    if (iFehlerCount > 0)
        return report + CRLF + CRLF + QStringLiteral("Es wurde kein COMMIT gesendet.");
    if (!exec_sql(conn, QStringLiteral("commit"))) {
        // The server has undone the work (a deferred constraint, a lost connection): the run failed.
        ++iFehlerCount;
        report += CRLF + CRLF + QStringLiteral("Es konnte kein COMMIT gesendet werden.") + CRLF + QStringLiteral("-- ")
            + gloText(QStringLiteral("GloReconcileText"));
    }
    return report;
}

void TovkExceSQLRunner::DoExecSQLIntern(TProgress *Progress)
{
    ProgressDone done(Progress);
    for (int i = 0; i < ss.size(); ++i)
        if (!runOne(i, Progress))
            return;
}

// Returns false only when the run has to stop: on cancellation, on an application error, or when
// the user chooses to stop after an error. A failed statement alone still gives true.
bool TovkExceSQLRunner::runOne(int Index, TProgress *Progress)
{
    s = ss.at(Index).trimmed();
    if (Progress) {
        Progress->setInfotext(s + QStringLiteral("..."));
        // The cancellation is noticed before the statement runs, so the statement shown last is
        // not executed.
        if (Progress->IncPos(1) == pscCancel) {
            setGloText(QStringLiteral("GloError"),
                gloText(QStringLiteral("GloError")) + QStringLiteral("Abbruch durch Benutzer"));
            setGloBool(QStringLiteral("GloCancel"), true);
            return false;
        }
    }
    // The marker may stand in any statement and applies to the closing commit of the whole run. It
    // is cut out before execution; a statement that holds nothing else becomes empty and is
    // skipped.
    if (holdsNoCommitMarker(s)) {
        bDoCommit = false;
        s.remove(NoCommitMarker, Qt::CaseInsensitive);
        s = s.trimmed();
    }
    if (s.isEmpty() || s.startsWith(QLatin1String("--")))
        return true;
    // Overwritten by each executed statement: "commit; update t" ends with false, so the closing
    // commit is still sent. The empty item after "commit;" has already returned above and leaves
    // true in place.
    bCommitted = s.compare(QLatin1String("commit"), Qt::CaseInsensitive) == 0;

    // With bForceExec a select is sent as a command too, and no data source is opened for it.
    if (!bForceExec && SQLIsSelect(s, true)) {
        bRet = openQuery();
    } else {
        sendAheadFrom(Index);
        execCommand();
        if (stoppedByApplicationError()) {
            ++iFehlerCount;
            return false;
        }
    }
    if (bRet)
        return true;
    ++iFehlerCount;
    // The connection sent nothing after a failing statement: what follows may go ahead anew.
    m_offeredUntil = Index + 1;
    return askAfterError(Index);
}

bool TovkExceSQLRunner::openQuery()
{
    // Without a data source from the caller, one is made for the first query and used again for
    // the later ones; ExecFunction frees it at the end of the run.
    if (!ds) {
        m_ownDs = newThrowAwayDataSource(conn);
        ds = m_ownDs.get();
        bDsInit = true;
    }
    // The error text of this statement only: GloReconcileText may still hold an older one.
    const bool opened = data_request_conn(conn, ds, s, QString(), true) == 0;
    log_statement_result(s, opened ? QString() : gloText(QStringLiteral("GloReconcileText")));
    return opened;
}

// Tells whether a statement may join a group sent ahead. It has to match the choices of runOne and
// execCommand: queries, procedure calls and skipped items take other paths, and a statement that
// still holds the marker would be sent with it.
bool TovkExceSQLRunner::runsAsCommand(const QString &Statement) const
{
    return !Statement.isEmpty() && !Statement.startsWith(QLatin1String("--")) && !holdsNoCommitMarker(Statement)
        && (bForceExec || !SQLIsSelect(Statement, true)) && !isRunnerProcCall(Statement);
}

void TovkExceSQLRunner::sendAheadFrom(int Index)
{
    // The connection takes a few dozen at most.
    constexpr int offered = 64;
    // Statements below m_offeredUntil were part of an earlier offer and are not offered again.
    if (!conn || Index < m_offeredUntil || !runsAsCommand(s))
        return;
    QStringList statements { s };
    for (int i = Index + 1; i < ss.size() && statements.size() < offered; ++i) {
        // Trimmed as in runOne, so that the text offered is the text executed later.
        const QString statement = ss.at(i).trimmed();
        if (!runsAsCommand(statement))
            break;
        statements << statement;
    }
    // The connection sends none alone; asking it would translate the statement for nothing.
    if (statements.size() < 2) {
        m_offeredUntil = Index + 1;
        return;
    }
    // If the connection takes 5 statements from index 3, the next offer is made at index 8. If it
    // takes none, the next one is at index 4, so the same statement is not offered twice.
    m_offeredUntil = Index + std::max(conn->sendAhead(statements), 1);
}

void TovkExceSQLRunner::execCommand()
{
    bRet = isRunnerProcCall(s) ? exec_proc(conn, s) : exec_sql(conn, s);
    if (bRet || stoppedByApplicationError())
        return;
    // In batch mode nobody can answer, so the error is logged and the statement passes as done: it
    // is not counted and no question follows.
    if (gloBool(QStringLiteral("GloExecBatch"))) {
        log_batch_error(conn, gloText(QStringLiteral("GloReconcileText")));
        bRet = true;
        return;
    }
    if (bShowReconcile)
        correctFailedCommand();
}

// Repeats the failed command until it succeeds, the user gives up in the dialog, an application
// error occurs or there is no error text to show. If check_view_error reports true, the command is
// repeated without the dialog. bRet holds the outcome for runOne.
void TovkExceSQLRunner::correctFailedCommand()
{
    bRetry = true;
    while (bRetry && !bRet && !stoppedByApplicationError()) {
        const QString last = gloText(QStringLiteral("GloReconcileTextLast"));
        if (IsEmptyText(last))
            return;
        if (check_view_error(conn, s, QString())) {
            bRet = exec_sql(conn, s);
            continue;
        }
        bRetry = ShowSQLErrorDialog(QStringLiteral("SQL-Fehler: ") + last, s, true, error_pos(conn, QString()));
        if (bRetry) {
            // Empties the text of the previous attempt, so that it is not taken for an error of
            // the new one.
            setGloText(QStringLiteral("GloReconcileText"), QString());
            bRet = exec_sql(conn, s);
        }
    }
}

bool TovkExceSQLRunner::askAfterError(int Index)
{
    const int n = int(ss.size());
    // No question after the last statement, because nothing is left to continue with or to stop:
    // of 5 statements, only the first 4 can lead to one. It is also left out once the user has
    // chosen to go on without messages.
    if (!(bAbfrageBeiFehler || bAbfrage) || !bAbfrage1 || Index >= n - 1)
        return true;
    const QString text = QStringLiteral("Bei der Abarbeitung der SQL-Anweisung (") + QString::number(Index + 1)
        + QLatin1Char('/') + QString::number(n) + QStringLiteral(") trat ein Fehler auf:") + CRLF + s
        + QStringLiteral(";") + CRLF + QStringLiteral("-- ") + gloText(QStringLiteral("GloReconcileText"));
    const int choice = AskChoiceOfThree(QStringLiteral("Abarbeitung von SQL-Anweisungen"), text,
        QStringLiteral("Abarbeitung fortsetzen;Abarbeitung fortsetzen, keine Meldungen;Abarbeitung abbrechen"),
        QStringLiteral("Die Abarbeitung der Anweisungen wird fortgesetzt. Beim nächsten Fehler wird wieder eine "
                       "Meldung angezeigt.;"
                       "Die Abarbeitung der Anweisungen wird fortgesetzt. Beim nächsten Fehler wird ohne Meldung mit "
                       "der folgenden Anweisung fortgesetzt.;"
                       "Die Abarbeitung der Anweisungen wird abgebrochen."));
    if (choice == 3) {
        setGloBool(QStringLiteral("GloCancel"), true);
        return false;
    }
    if (choice == 2)
        bAbfrage1 = false;
    return true;
}

// Sets up a runner for one script, logs its start and duration, and returns its error count.
// DataSource may be null; queries then use one of the runner's own.
int exec_statements_ds(TovkCustomConnection *Connection, TovkDatasource *DataSource, const QString &Statements,
    bool bAbfrage, bool bProgress, bool bProgressCancelButton, bool bShowReconcile, bool bForceExec, bool bDoCommit,
    bool bAbfrageBeiFehler, bool bDeleteComments)
{
    QElapsedTimer clock;
    clock.start();
    // The statements are logged through sqlWithoutSecrets, as the plain script may hold passwords.
    WriteLogLine(QStringLiteral("ExceSQLRunner.ExecFunction gestartet") + CRLF + sqlWithoutSecrets(Statements),
        QStringLiteral("ODAC_DS_EXEC"));
    int result = 0;
    {
        // The runner lives in a block of its own, so the logged duration includes its cleanup.
        TovkExceSQLRunner runner;
        runner.conn = Connection;
        runner.ds = DataSource;
        runner.s = Statements;
        runner.bAbfrage = bAbfrage;
        runner.bProgress = bProgress;
        runner.bProgressCancelButton = bProgressCancelButton;
        runner.bShowReconcile = bShowReconcile;
        runner.bForceExec = bForceExec;
        runner.bDoCommit = bDoCommit;
        runner.bAbfrageBeiFehler = bAbfrageBeiFehler;
        runner.bDeleteComments = bDeleteComments;
        result = runner.ExecFunction();
    }
    WriteLogLine(QStringLiteral("ExceSQLRunner.ExecFunction beendet : ") + MsecToStr(clock.elapsed(), true),
        QStringLiteral("ODAC_DS_EXEC"), true);
    return result;
}

// Runs without a caller's data source and without bForceExec, so selects are opened as queries.
int exec_statements(TovkCustomConnection *Connection, const QString &Statements, bool bAbfrage, bool bProgress,
    bool bProgressCancelButton, bool bShowReconcile, bool bDoCommit, bool bAbfrageBeiFehler, bool bDeleteComments)
{
    return exec_statements_ds(Connection, nullptr, Statements, bAbfrage, bProgress, bProgressCancelButton,
        bShowReconcile, false, bDoCommit, bAbfrageBeiFehler, bDeleteComments);
}

// Sends no closing commit, so the transaction stays with the caller, and removes comments. After
// an error the user is asked only if bAbfrage is set.
int exec_statements_simple(TovkCustomConnection *Connection, const QString &Statements, bool bAbfrage, bool bProgress,
    bool bProgressCancelButton, bool bShowReconcile)
{
    return exec_statements_ds(Connection, nullptr, Statements, bAbfrage, bProgress, bProgressCancelButton,
        bShowReconcile, false, false, false, true);
}
