/*
 * Turns a stored number format into an input mask and later into codes with running numbers.
 * GetNumberFormatText finds the row for a kind and client and has MakeNumberMask build both masks
 * and the counter pattern; ReadNumberFormat splits the resulting text into its fields.
 * ReplaceMaskCounter works separately, from a pattern the caller has kept, and draws the number.
 * The order in which formatText joins the fields and ReadNumberFormat takes them apart must stay
 * the same.
 */
#include "lib/controls/NumberFormats.h"

#include "lib/data/GloParams.h"
#include "lib/foundation/qzvSqlText.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/foundation/qzvTokens.h"
#include "lib/macros/EstablishmentMacros.h"
#include "lib/macros/GloConstants.h"
#include "lib/macros/RunningNumberMacros.h"
#include "lib/source/BoundValues.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ValueLookup.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// The masks contain semicolons of their own ("mask;save;blank"), so the fields need a separator
// other than ";".
const QChar FieldSeparator(2);

// Table, kind and client are bound; the client's value is compared with the row's, never spliced in.
const QString FormatStatement = QStringLiteral("select\r\n"
                                               "  sid\r\n"
                                               " ,nummernformat\r\n"
                                               " ,nummernformat_opt\r\n"
                                               " ,save_mask\r\n"
                                               " ,extended\r\n"
                                               " ,mandant\r\n"
                                               " ,fort_kontext\r\n"
                                               " ,fort_mandant\r\n"
                                               " ,fort_user\r\n"
                                               " ,pad_segment\r\n"
                                               " ,rechtsb\r\n"
                                               " ,zto0_jn\r\n"
                                               "from \r\n"
                                               "  vis_a010146 a010146\r\n"
                                               "where\r\n"
                                               "      axx_table = :axx_table\r\n"
                                               "  and axx_sid   = :axx_sid\r\n"
                                               "  and ((mandant = :mandant) or (mandant = -1))");

bool isWholeNumber(const QString &Text)
{
    bool ok = false;
    // Blanks around the number are allowed; an empty text or a number beyond 64 bits is refused.
    Text.trimmed().toLongLong(&ok);
    return ok;
}

QString field(TDataSet *Data, const char *Name)
{
    return Data->FieldByName(QString::fromLatin1(Name))->AsString();
}

// The row of the client when there is one, else the first; the data set stands on it afterwards.
void moveToClientRow(TDataSet *Data, const QString &Mandant)
{
    for (Data->First(); !Data->Eof(); Data->Next())
        if (field(Data, "mandant") == Mandant)
            return;
    // The search has run past the last row by now, so the data set must be put back on a row
    // before its fields are read.
    Data->First();
}

QString formatText(TDataSet *Data, const QString &Table)
{
    const QString saveMask = field(Data, "save_mask");
    const QString padSegment = field(Data, "pad_segment");
    const QString rightAligned = field(Data, "rechtsb");
    const bool zeroFill = StrToBool01(field(Data, "zto0_jn"));
    const QString sid = field(Data, "sid");
    QString counter, maskOpt, maskEdit;
    MakeNumberMask(
        field(Data, "nummernformat_opt"), Table, sid, saveMask, padSegment, rightAligned, counter, zeroFill, maskOpt);
    // Both calls write counter, and the second overwrites the first: the pattern kept is that of
    // the main format, so this call has to stay last.
    MakeNumberMask(
        field(Data, "nummernformat"), Table, sid, saveMask, padSegment, rightAligned, counter, zeroFill, maskEdit);
    return QStringList { maskEdit, maskOpt, counter, field(Data, "fort_kontext"), field(Data, "fort_mandant"),
        field(Data, "fort_user"), field(Data, "mandant") }
        .join(FieldSeparator);
}

// Every mask character of a counter pattern becomes a blank unless a backslash escapes it; then the escapes go.
QString counterText(const QString &Counter)
{
    static const QString maskCharacters = QStringLiteral("><LAC09#");
    QString text = Counter;
    // With "\A-0::ZZZ::" the backslash makes the loop skip "A", "0" becomes a blank and the other
    // characters stay, which gives "A- ::ZZZ::" once the escape is gone.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\\')
            ++i;
        else if (maskCharacters.contains(text.at(i), Qt::CaseInsensitive))
            text[i] = u' ';
    }
    // Unescaping earlier would lose the mark on literal characters, and the loop would blank them
    // too.
    return strUnescape(text, true);
}

} // namespace

void ResolveNumberKind(TovkCustomConnection *Connection, const QString &SID, QString &ResolvedSID)
{
    // SID itself is the answer unless a parent is found that serves its sub-kinds, so the early
    // returns need no assignment.
    ResolvedSID = SID;
    if (IsEmptyID(SID))
        return;
    const QString table = QStringLiteral("vis_a010145");
    const QString parent
        = lookup_value(Connection, table, QString(), SID, QStringLiteral("sid"), QStringLiteral("a010145_sid0"));
    if (IsEmptyID(parent))
        return;
    // The flag is read from the direct parent alone; the search does not climb further up.
    const QString servesSubKinds = lookup_value(
        Connection, table, QString(), parent, QStringLiteral("sid"), QStringLiteral("nummer_fuer_ug_jn"));
    if (servesSubKinds == u"1")
        ResolvedSID = parent;
}

void GetNumberFormatText(
    TovkCustomConnection *Connection, const QString &Table, const QString &SID, const QString &Mandant, QString &Text)
{
    // Cleared first, so that each early return below leaves an empty text, which ReadNumberFormat
    // takes as "no format".
    Text.clear();
    if (IsEmptyText(Table) || IsEmptyText(SID) || !Connection)
        return;
    // A SID such as "A1" ends here, before a data source is made or the server asked.
    if (!isWholeNumber(SID))
        return;
    QString client = IsEmptyText(Mandant) ? gloText(QStringLiteral("GloMandantSID")) : Mandant;
    // An empty value is bound as NULL and matches no row: only the rows for every client remain.
    const QString boundClient = isWholeNumber(client) ? client.trimmed() : QString();
    const std::unique_ptr<TovkDatasource> source = newThrowAwayDataSource(Connection);
    if (!data_request_found_params(source.get(), FormatStatement, QStringLiteral("TavekNummernformat"),
            boundValues({ Table, SID.trimmed(), boundClient }), true))
        return;
    TDataSet *data = source->DataSet();
    // The statement has no order and may return a row for all clients beside the client's own, so
    // the row is chosen here.
    moveToClientRow(data, client);
    Text = formatText(data, Table);
}

void MakeNumberMask(const QString &Format, const QString &Table, const QString &SID, const QString &SaveMask,
    const QString &PadSegment, const QString &RightAligned, QString &Counter, bool ZeroFill, QString &Mask)
{
    Mask = getTokenSemi(Format, 1);
    Mask = strReplaceGloConst(Mask, true, PadSegment == u"1");
    Mask = strReplaceD0101Var(Mask, true);
    // Alignment is decided by RightAligned alone: a "!" in the stored format is dropped here and
    // one is put in front below if wanted.
    Mask.remove(u'!');
    // Copied while the placeholders are still there, since ReplaceMaskCounter needs them to insert
    // the number; it also stays without the "!" and the suffix added below.
    Counter = Mask;
    QString digits;
    int last = 0;
    RunningNumberKey testKey;
    testKey.Table = Table;
    // This turns the placeholders into mask digits; the real code is made by the call in
    // ReplaceMaskCounter, with a fully filled key.
    strReplaceNumber(Mask, testKey, digits, last, true, !ZeroFill, u'0');
    // When the replacement yields nothing, the mask keeps the text it had before.
    if (!IsEmptyText(digits))
        Mask = digits;
    if (RightAligned == u"1")
        Mask.prepend(u'!');
    // With the mask "000", SaveMask "1" and RightAligned "1" the result is "!000;1;.".
    Mask += u';' + SaveMask + QStringLiteral(";.");
}

bool ReadNumberFormat(TovkCustomConnection *Connection, const QString &Table, const QString &SID, TNumberFormat &Format)
{
    // Fields of an earlier call must not survive, because callers use Format even when the answer
    // is false.
    Format = TNumberFormat();
    QString text;
    GetNumberFormatText(Connection, Table, SID, QString(), text);
    if (IsEmptyText(text))
        return false;
    const QStringList fields = text.split(FieldSeparator);
    // value() gives an empty string for an index the list does not have, so a short text leaves
    // the later fields empty.
    Format.MaskEdit = fields.value(0);
    Format.MaskOpt = fields.value(1);
    Format.MaskCounter = fields.value(2);
    Format.FortKontext = fields.value(3);
    Format.FortMandant = fields.value(4);
    Format.FortUser = fields.value(5);
    Format.MandantSID = fields.value(6);
    return true;
}

void ReplaceMaskCounter(const QString &Table, const QString &SID, const QString &Counter, bool ContinueContext,
    bool ContinueClient, bool ContinueUser, const QString &UserSID, const QString &Description, const QString &SKZ,
    bool PeekOnly, int Increment, int &Number, QString &Result)
{
    RunningNumberKey key;
    key.Table = Table;
    key.Code = SID;
    key.SKZ = SKZ;
    // "-1" stands for all clients: without ContinueClient they share one sequence.
    key.Mandant = ContinueClient ? gloText(QStringLiteral("GloMandantSID")) : QStringLiteral("-1");
    // Without ContinueUser the key holds "-1"; with it the given UserSID counts, and GloUserSID
    // steps in when that is empty.
    key.User
        = !ContinueUser ? QStringLiteral("-1") : (IsEmptyID(UserSID) ? gloText(QStringLiteral("GloUserSID")) : UserSID);
    const QString pattern = counterText(Counter);
    // The filter is the blanked pattern, the same text the number is put into; without
    // ContinueContext it stays empty and the pattern plays no part in the key.
    key.Filter = ContinueContext ? pattern : QString();
    key.Description = Description;
    key.Peek = PeekOnly;
    key.Increment = Increment;
    // Number is both input and output: the wish is copied into the key before strReplaceNumber
    // gets Number to write to.
    key.NewNumber = Number;
    strReplaceNumber(pattern, key, Result, Number, false, false, u'0');
}
