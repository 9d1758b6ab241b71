/*
 * Runs one SQL script file on a connection and reduces the outcome to one flag. ExecScriptFile
 * reads the text, decodes it for a tql suffix, then either hands it whole to exec_statements or
 * lets preparedScript rewrite it and cutScriptStatements split it for exec_script. A failing piece
 * clears the flag but does not stop the later ones, and the commit follows the last piece.
 * GloError and GloReconcileText are shared global texts, emptied at the start; logOutcome reads
 * GloReconcileText back, so it has to come after the run.
 */
#include "sys/ovksys/ScriptFiles.h"

#include "lib/data/GloParams.h"
#include "lib/data/SqlDialect.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/qzvCipher.h"
#include "lib/foundation/qzvFileInfo.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvSqlText.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/macros/SqlMacroExpander.h"
#include "lib/runlog/ovkExceSQLRunner.h"
#include "lib/runlog/ovkProtokollEx.h"
#include "lib/source/RequestErrors.h"
#include "lib/source/StatementExec.h"
#include "platform/core/LineBreak.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <exception>

namespace {

bool containsIgnoringCase(const QString &Line, const char *Marker)
{
    return Line.contains(QLatin1String(Marker), Qt::CaseInsensitive);
}

// Takes off trailing spaces only; a tab at the end stays and also protects the spaces before it.
QString trimRight(const QString &Text)
{
    qsizetype end = Text.size();
    while (end > 0 && Text.at(end - 1) == u' ')
        --end;
    return Text.left(end);
}

// The script as the cutting mode runs it: comments gone (hints kept), dialect sections applied, macros expanded.
QString preparedScript(TovkCustomConnection *Connection, QString Text)
{
    SQLStripCommentsEx(Text, true, false, false);
    sql_dialect_sections(Connection, Text);
    strReplaceGloVar(Text, false, nullptr, true, true, false, true);
    return Text;
}

// On success the entry carries Script; on failure GloReconcileText takes its place, so Script goes
// unused.
void logOutcome(TovkCustomConnection *Connection, const QString &FileName, const QString &Script, bool Ok)
{
    TovkExProtokoll log;
    log.InitDBLog(Connection, nullptr, 30, true);
    log.Open(NewGuidStr());
    const QString user = GetWinUserName();
    const QString computer = GetComputerNameStr();
    if (Ok)
        log.Log(1, QStringLiteral("EXEC_SCRIPT_OK"), QStringLiteral("Script erfolgreich ausgeführt"), FileName, user,
            computer, QString(), 0, 0, 0, 0, Script, QString(), QString(), QString());
    else
        log.Log(4, QStringLiteral("EXEC_SCRIPT_ERR"), QStringLiteral("Script mit Fehlern ausgeführt"), FileName, user,
            computer, gloText(QStringLiteral("GloReconcileText")), 0, 0, 0, 0,
            gloText(QStringLiteral("GloReconcileText")), QString(), QString(), QString());
    log.Save();
    log.Close();
}

} // namespace

// With GoMode off, the lines "A;", "B", "/", "C" give three pieces: "A;", "B" and "C", each closed
// by CRLF. The semicolon stays in its statement, while a "/" or "go" line is dropped.
QStringList cutScriptStatements(const QString &Text, bool GoMode)
{
    QStringList statements;
    QString buffer;
    bool split = true;
    // "\r\n" must be the first alternative, or a Windows line end would count as two breaks and
    // add a blank line.
    for (const QString &line : Text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        const QString trimmed = line.trimmed();
        const QString t = trimmed.toLower();
        if (t == QLatin1String("begin") || containsIgnoringCase(line, "BEGIN_PLSQL"))
            split = false;
        // Tested after the begin markers and before the semicolon, so a line "END_PLSQL;" already
        // ends its statement. A line "end;" is not equal to "end" and leaves the block open.
        if (t == QLatin1String("end") || containsIgnoringCase(line, "END_PLSQL"))
            split = true;
        const bool semicolon = trimmed.endsWith(u';');
        // Only the semicolon depends on split: "/" and "go" end a statement inside a block too,
        // and leave split as it was.
        const bool ends = (GoMode && t == QLatin1String("go")) || (semicolon && split) || t == QLatin1String("/");
        if (!ends) {
            buffer += line + CRLF;
            continue;
        }
        if (semicolon)
            buffer += trimRight(line) + CRLF;
        statements << buffer;
        buffer.clear();
    }
    statements << buffer;
    return statements;
}

bool ExecScriptFile(
    TovkCustomConnection *Connection, const QString &FileName, bool bProgress, bool bWholeFile, bool bLog)
{
    setGloText(QStringLiteral("GloError"), QString());
    setGloText(QStringLiteral("GloReconcileText"), QString());
    QString text;
    if (!QFileInfo::exists(FileName) || !FileReadText(FileName, text) || text.isEmpty())
        return true;
    if (QFileInfo(FileName).suffix().compare(QLatin1String("tql"), Qt::CaseInsensitive) == 0)
        text = UUDecodeStr(text, false);
    bool ok = true;
    QString run = text;
    if (bWholeFile) {
        ok = exec_statements(Connection, text, false, bProgress, true, false, true, false, true) == 0;
    } else {
        const HourglassScope hourglass;
        const QStringList statements = cutScriptStatements(preparedScript(Connection, text), is_ado(Connection));
        for (const QString &statement : statements) {
            // Blank pieces are normal: a "/" directly after a line "commit;" yields an empty one.
            if (!statement.trimmed().isEmpty() && !exec_script(Connection, statement))
                ok = false;
        }
        // last() needs a non-empty list, which holds because cutScriptStatements appends the rest
        // even when it is empty.
        run = statements.last();
        // As the whole-file mode: the script's work is committed, whatever failed on the way. A commit that the
        // server refuses (a deferred constraint) has lost all of it.
        try {
            Connection->commit();
        } catch (const std::exception &E) {
            setGloText(QStringLiteral("GloReconcileText"), QString::fromUtf8(E.what()));
            ok = false;
        }
    }
    if (bLog)
        logOutcome(Connection, FileName, run, ok);
    return ok;
}
