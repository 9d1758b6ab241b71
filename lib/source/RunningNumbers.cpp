/*
 * Hands out the next number of a range by combining the statements of NumberTable with the
 * arithmetic of NumberDraw. nextS99 normalises its arguments into a RangeKey, settles the mode,
 * and lets drawNumber read the range row; from there advanceRange steps an existing row and
 * createRange makes a missing one. Both compute and check the number before anything is written,
 * and a peek leaves just before the write. Errors are shown where they occur and travel back as
 * the result, so callers must not show them again. Findings collects the values along the way for
 * the debug line.
 */
#include "lib/source/RunningNumbers.h"

#include "lib/data/GloParams.h"
#include "lib/foundation/SiteSwitches.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/source/NumberDraw.h"
#include "lib/source/NumberTable.h"
#include "platform/core/LineBreak.h"
#include "platform/core/SystemCase.h"

namespace {

// What the caller asks of the range besides its key.
struct DrawRequest {
    int increment = 1;
    bool createIfMissing = false;
    QString bez;
    bool peek = false;
    int newNumber = 0;
};

// The findings of the queries for the debug line.
struct Findings {
    qint64 maxInUse = 0;
    qint64 datId = 0;
    qint64 nextSid = 0;
    qint64 counter = 0;
    qint64 number = 0;
};

QString orAll(const QString &Key)
{
    return IsEmptyText(Key) ? QStringLiteral("-1") : Key;
}

// The table name is folded to upper case because the range query compares it with
// upper(tabellenname). Only trailing blanks of filter and code are cut; leading ones remain
// significant.
RangeKey rangeKeyOf(const QString &Table, const QString &Field, const QString &SKZ, const QString &Filter,
    const QString &Code, const QString &Mandant, const QString &User)
{
    return { strUpperSys(Table), Field, SKZ, strTrimRight(Filter), strTrimRight(Code), orAll(Mandant), orAll(User) };
}

QString errorPrefix(const RangeKey &Key)
{
    return QStringLiteral("Beim Generieren einer neuen Nummer (Funktion nextS99) trat ein Fehler auf:") + CRLF
        + QStringLiteral("Tabelle '") + Key.table + QStringLiteral("', Feld '") + Key.field + QStringLiteral("', SKZ '")
        + Key.skz + QStringLiteral("', Code '") + Key.code + QStringLiteral("', Mandant '") + Key.mandant
        + QStringLiteral("', User '") + Key.user + QStringLiteral("', Filter '") + Key.filter + QStringLiteral("'")
        + CRLF + QStringLiteral("Die Nummer konnte nicht generiert werden.")
        + QStringLiteral("Benachrichtigen Sie bitte Ihren System-Administrator.") + CRLF + CRLF;
}

// Shows the text and passes Result through, so an error exit fits in one return. Functions
// returning bool pass false, which survives the trip through int as 0.
int shownError(const QString &Text, int Result)
{
    ShowError(Text);
    return Result;
}

// Site-prefixed numbers need catalogue key "0", an empty filter and a field other than ZZZ. A code
// does not matter here, so a range with a code can still be site-prefixed.
bool isSitePrefixed(const RangeKey &Key)
{
    return Key.field.trimmed().compare(QLatin1String("ZZZ"), Qt::CaseInsensitive) != 0
        && Key.skz.trimmed() == QLatin1String("0") && IsEmptyText(Key.filter);
}

// The highest number in use and the site's dat_id; false after showing why there is none.
bool readSiteMode(NumberTable &Numbers, const RangeKey &Key, const QString &Prefix, NumberRangeMode &Mode)
{
    Mode.sitePrefixed = true;
    if (!Numbers.maxInUse(Key, Mode.maxInUse))
        return shownError(Prefix + gloText(QStringLiteral("GloReconcileText")), false);
    // An empty table reports 0, which is raised to 1000; with dat_id 7 the first draw is then 1007
    // and already lies above it.
    Mode.maxInUse = qMax<qint64>(Mode.maxInUse, 1000);
    const QStringList ids = Numbers.siteIds();
    // The site's dat_id becomes part of the number, so exactly one row is required: with none or
    // several there is no single value to use.
    if (ids.isEmpty())
        return shownError(Prefix + QStringLiteral("Fehler: kein Datensatz in Tabelle S00 gefunden."), false);
    if (ids.size() > 1)
        return shownError(Prefix + QStringLiteral("Fehler: zu viele Datensaetze in Tabelle S00 gefunden."), false);
    Mode.datId = ids.first().trimmed().toLongLong();
    return true;
}

// Tells the user why a computed number cannot be handed out; true when it can. Runs before anything is stored.
bool acceptable(const NumberDraw &Draw, qint64 MaxSid, const QString &Filter)
{
    // A refused request is only announced; the draw goes on with the number computed from the
    // current counter.
    if (Draw.newNumberRefused)
        ShowInfo(QStringLiteral("Die neue Nummer darf nicht kleiner als die aktuelle Nummer sein."));
    switch (checkDraw(Draw.number, MaxSid, Filter)) {
    case DrawCheck::Fits:
        return true;
    case DrawCheck::RangeExhausted:
        return shownError(QStringLiteral("Im Nummernbereich sind keine freien Nummern mehr vorhanden."), false);
    case DrawCheck::MaskTooNarrow:
        return shownError(
            QStringLiteral("Im Nummernbereich sind keine freien Nummern mehr vorhanden, die in den Zähler passen."),
            false);
    }
    return false;
}

// Reached when creation is not allowed or when the key names a user. In the second case with
// creation allowed the user sees both messages, first the one about the user and then the one
// about table and filter.
int missingRange(const RangeKey &Key, bool CreateIfMissing)
{
    const QString admin
        = QStringLiteral("Benachrichtigen Sie bitte Ihren System-Administrator zur Aktualisierung Ihres Systems.");
    if (CreateIfMissing)
        ShowInfo(QStringLiteral("Für den Benutzer wurde kein Nummernkreis eingerichtet. ") + admin);
    ShowInfo(QStringLiteral("In der Nummerndatei befindet sich kein Eintrag für die Tabelle '") + Key.table
        + QStringLiteral("' und den Filter '") + Key.filter + QStringLiteral("'. ") + admin);
    return -2;
}

int noRangeRow(const QString &Prefix)
{
    return shownError(Prefix + CRLF + QStringLiteral("Fehler: Es wird keine Zeile zurückgegeben.") + CRLF
            + QStringLiteral("Tabelle vis_s99 ist nicht vorhanden oder beschädigt.") + CRLF
            + QStringLiteral("StoredProc GetNextSID existiert nicht oder ist beschädigt."),
        0);
}

// GloReconcileText still holds the error set by NumberTable::write, so this must be called before
// another statement runs.
int writeFailed(const QString &Prefix, int Status)
{
    return shownError(Prefix + CRLF + gloText(QStringLiteral("GloReconcileText")) + CRLF
            + QStringLiteral("Fehler: Das Schreiben der neuen Nummer in der Nummerndatei war nicht erfolgreich."),
        Status);
}

int unknownWriteStatus()
{
    return shownError(QStringLiteral("Beim Ermitteln der nächsten Nummer ist ein unbekannter Fehler aufgetreten "
                                     "(Rückgabecode von applyupdates > 0)."),
        -1);
}

// Advances the range row found (locked unless peeking).
int advanceRange(NumberTable &Numbers, const RangeKey &Key, const NumberRangeMode &Mode, const RangeRow &Row,
    const DrawRequest &Request, Findings &Found)
{
    const NumberDraw draw
        = drawFromRange(Mode, Row.nextSid, Row.minSid, Request.increment, Request.newNumber, Request.peek);
    // Recorded before the check, so the debug line also shows the values of a refused draw.
    Found = { Mode.maxInUse, Mode.datId, Row.nextSid, draw.counter, draw.number };
    // The counter is untouched when the number is refused. Passing the check also proves that the
    // number fits into int, which the casts below depend on.
    if (!acceptable(draw, Row.maxSid, Key.filter))
        return -1;
    if (Request.peek)
        return int(draw.number);
    // In site-prefixed mode the two values differ: NextSid 4, dat_id 7 and a highest number 3007
    // store 5 and hand out 5007.
    return Numbers.storeCounter(Row.id, draw.counter) == 0 ? int(draw.number) : unknownWriteStatus();
}

// The range row is missing: create it, unless peeking; a row that another session created meanwhile is advanced.
int createRange(NumberTable &Numbers, const RangeKey &Key, const NumberRangeMode &Mode, const DrawRequest &Request,
    const QString &Prefix, Findings &Found)
{
    // Ranges for a single user are not created here, even with createIfMissing set.
    if (!Request.createIfMissing || !IsEmptyID(Key.user))
        return missingRange(Key, Request.createIfMissing);
    const NumberDraw draw = drawFromNewRange(Mode, Request.increment, Request.newNumber, Request.peek);
    Found = { Mode.maxInUse, Mode.datId, 0, draw.counter, draw.number };
    // A new range has no upper end yet, hence the 0; the int limit and the counter mask still
    // apply.
    if (!acceptable(draw, 0, Key.filter))
        return -1;
    if (Request.peek)
        return int(draw.number);
    const QString datId = QString::number(Mode.datId);
    const RangeCreate created = Numbers.createRange(Key, datId, draw.counter, Request.bez);
    if (created == RangeCreate::Failed)
        return writeFailed(Prefix, -1);
    RangeRow row;
    // Read again with a lock in both cases: it confirms that the key finds the row, and it gives
    // the current counter if another session made it.
    if (Numbers.readRange(Key, datId, true, row) != RangeRead::Found)
        return noRangeRow(Prefix);
    if (created == RangeCreate::Created)
        return int(draw.number);
    // The number computed above may already belong to the other session. If both start a plain
    // range with increment 1, the winner returns 1 and this session reads NEXT_SID 1 and returns
    // 2.
    return advanceRange(Numbers, Key, Mode, row, Request, Found);
}

int drawNumber(NumberTable &Numbers, const RangeKey &Key, const NumberRangeMode &Mode, const DrawRequest &Request,
    const QString &Prefix, Findings &Found)
{
    RangeRow row;
    // A plain range has datId 0, which readRange takes as no site condition. The lock is taken
    // with the read, so no other locking draw can slip in between reading the counter and storing
    // it.
    switch (Numbers.readRange(Key, QString::number(Mode.datId), !Request.peek, row)) {
    case RangeRead::Found:
        return advanceRange(Numbers, Key, Mode, row, Request, Found);
    case RangeRead::Missing:
        return createRange(Numbers, Key, Mode, Request, Prefix, Found);
    case RangeRead::Failed:
        break;
    }
    return noRangeRow(Prefix);
}

// In the output "SID" is the counter to be stored and "SID (max)" the number handed out. Values
// stay 0 when the draw ended before they were known.
void writeDebugLine(const RangeKey &Key, const Findings &Found, int Result)
{
    if (!IsDebugMode())
        return;
    WriteLogLine(Key.table + QStringLiteral(", Max: ") + QString::number(Found.maxInUse) + QStringLiteral(", dat_ID: ")
            + QString::number(Found.datId) + QStringLiteral(", next_SID: ") + QString::number(Found.nextSid)
            + QStringLiteral(", SID: ") + QString::number(Found.counter) + QStringLiteral(", SID (max): ")
            + QString::number(Found.number) + QStringLiteral(", result: ") + QString::number(Result),
        QStringLiteral("NEXT_S99"));
}

} // namespace

int nextS99(TovkClientDataSet *DataSet, const QString &Table, const QString &Field, const QString &SKZ,
    const QString &Filter, int Increment, bool CreateIfMissing, const QString &Code, const QString &Mandant,
    const QString &User, const QString &Bez, bool Peek, int NewNumber)
{
    const RangeKey key = rangeKeyOf(Table, Field, SKZ, Filter, Code, Mandant, User);
    const QString prefix = errorPrefix(key);
    if (IsEmptyText(key.table))
        return shownError(prefix + QStringLiteral("Fehler: Der Tabellenname ist leer."), -1);
    // With a catalogue key other than "0", at least a filter or a code must narrow the range;
    // otherwise the query could match any row of that key.
    if (key.skz.trimmed() != QLatin1String("0") && IsEmptyText(key.filter) && IsEmptyText(key.code))
        return shownError(prefix + QStringLiteral("Fehler: Der Filter ist leer."), -1);

    // Built after the argument checks, because its constructor closes the caller's data set.
    NumberTable numbers(DataSet);
    NumberRangeMode mode;
    Findings found;
    int result = -1;
    // Plain ranges skip the site queries and keep the default mode with datId 0. If readSiteMode
    // fails, it has already shown why, and result stays -1.
    if (!isSitePrefixed(key) || readSiteMode(numbers, key, prefix, mode))
        result = drawNumber(numbers, key, mode, { Increment, CreateIfMissing, Bez, Peek, NewNumber }, prefix, found);
    // Runs after failed and refused draws as well, since the range row may be locked by then.
    numbers.finish();
    writeDebugLine(key, found, result);
    return result;
}

// Key "0" with an empty filter makes the range site-prefixed for fields other than ZZZ, so the
// results have the form counter times 1000 plus dat_id.
int nextS99_simple(TovkClientDataSet *DataSet, const QString &Table, const QString &Field)
{
    return nextS99(DataSet, Table, Field, QStringLiteral("0"), QString(), 1, true, QString(), QStringLiteral("-1"),
        QStringLiteral("-1"), QString(), false, 0);
}
