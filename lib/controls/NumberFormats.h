#pragma once

// Number formats: a row of vis_a010146 for a number kind of VIS_A010145 gives an input mask, an alternative mask
// and a counter pattern "...::ZZZZ::..." from which the next code is made with a running number of the number
// table. The format text handed between the steps holds seven fields separated by the character 2: main mask,
// alternative mask, counter pattern, fort_kontext, fort_mandant, fort_user and the client of the row.

#include <QString>

class TovkCustomConnection;

// The seven fields of a number format text.
struct TNumberFormat {
    QString MaskEdit;
    QString MaskOpt;
    QString MaskCounter;
    QString FortKontext;
    QString FortMandant;
    QString FortUser;
    QString MandantSID;
};

// The kind whose formats serve SID: the parent kind (a010145_sid0) when its numbers serve its sub-kinds, else SID.
void ResolveNumberKind(TovkCustomConnection *Connection, const QString &SID, QString &ResolvedSID);

// The format text of the row of Table and SID for the client Mandant (GloMandantSID when blank) or for all clients
// (-1), the client's own row first; empty without Table, SID or a row. Table, SID and client go to the server as
// bound values; a client that is no number has no rows of its own.
void GetNumberFormatText(
    TovkCustomConnection *Connection, const QString &Table, const QString &SID, const QString &Mandant, QString &Text);

// The edit mask "mask;SaveMask;." of a format text's first ";" item with its constant and establishment macros
// replaced, "!" removed, each counter placeholder "::Z+::" turned into required digits "0" (ZeroFill) or optional
// "9", and "!" in front when RightAligned is "1". Counter: the same before the placeholders are replaced.
void MakeNumberMask(const QString &Format, const QString &Table, const QString &SID, const QString &SaveMask,
    const QString &PadSegment, const QString &RightAligned, QString &Counter, bool ZeroFill, QString &Mask);

// The format of Table and SID for every client split into its fields; false (all fields empty) without a format.
bool ReadNumberFormat(
    TovkCustomConnection *Connection, const QString &Table, const QString &SID, TNumberFormat &Format);

// The next code of a counter pattern: its mask characters blanked, its escapes undone, each placeholder replaced
// by a running number of the number table (table Table, code SID; per client, per user and with the pattern as
// filter as the continuation flags say), left-padded with "0". Result: the code, empty when no number could be made
// (the error has been shown). Number: the number asked for (0 for the next one), then the last number drawn. The
// number table is reached through the default connection.
void ReplaceMaskCounter(const QString &Table, const QString &SID, const QString &Counter, bool ContinueContext,
    bool ContinueClient, bool ContinueUser, const QString &UserSID, const QString &Description, const QString &SKZ,
    bool PeekOnly, int Increment, int &Number, QString &Result);
