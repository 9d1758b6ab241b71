/*
 * Checks the text conversions between the updater and the library's C interface, and the table of
 * error texts. Outgoing texts are UTF-8 behind a three-byte mark and limited by a fixed buffer
 * size, while answers come back as Windows-1252, so the two directions need different functions.
 * Credentials are built the same way as other outgoing texts and can be wiped after use.
 */
#include "apps/update/SysDllErrorText.h"
#include "apps/update/SysDllText.h"

#include <gtest/gtest.h>

namespace {

// The UTF-8 byte order mark. It counts towards the buffer size, so expected values have to include
// it.
const QByteArray Mark("\xEF\xBB\xBF");

TEST(SysDllText, TextsGoAsMarkedUtf8OfTheOriginalTextWithoutAnAnsiDetour)
{
    QByteArray buffer;
    // "Ω" and "ł" are not in Windows-1252: a way through the code page would turn them into "?".
    StrToAnsiBuffer(buffer, QStringLiteral("/srv/Ωmega/łódź/update.ini"));
    EXPECT_EQ(buffer, Mark + QStringLiteral("/srv/Ωmega/łódź/update.ini").toUtf8());
    // The library takes plain C strings without a length, so the 0 behind the last byte has to be
    // there.
    EXPECT_EQ(buffer.constData()[buffer.size()], '\0');
}

TEST(SysDllText, ATooLongTextIsCutAtAWholeCharacterInsideTheBuffer)
{
    // With "ü" the text would need 2045 + 2 = 2047 bytes. The cut drops the whole character and
    // everything behind it, even the "x" that would still fit as byte 2046.
    QByteArray buffer;
    // The mark leaves room for 2046 bytes before the terminating 0: after 2045 "a" a two-byte "ü" does not fit.
    StrToAnsiBuffer(buffer, QString(2045, u'a') + QStringLiteral("üx"));
    EXPECT_EQ(buffer, Mark + QByteArray(2045, 'a'));
    StrToAnsiBuffer(buffer, QString(2044, u'a') + QStringLiteral("üx"));
    // 3 bytes of mark, 2044 "a" and 2 bytes of "ü" make 2049, the fullest a buffer can be with one
    // byte left for the 0.
    EXPECT_EQ(buffer.size(), SysDllBufferSize - 1);
    EXPECT_EQ(buffer, Mark + QByteArray(2044, 'a') + QStringLiteral("ü").toUtf8());
}

TEST(SysDllText, CredentialsKeepThePasswordAsTyped)
{
    QByteArray buffer;
    // The password holds both separators and outer spaces. It goes in unquoted and unescaped,
    // which works only as long as it is the last field.
    CredentialsBuffer(buffer, QStringLiteral("Müller"), QStringLiteral(" geh;eim= "));
    EXPECT_EQ(buffer, Mark + QStringLiteral("USER=Müller;PASSWORD= geh;eim= ").toUtf8());
}

TEST(SysDllText, AnswersOfTheLibraryAreReadAsWindows1252)
{
    // The single byte FC is "ü" in Windows-1252 but invalid as UTF-8, so a wrong decoder would
    // show here. A null answer gives an empty text like "" does.
    EXPECT_EQ(SysDllAnswer("M\xFCller"), QStringLiteral("Müller"));
    EXPECT_EQ(SysDllAnswer(""), QString());
    EXPECT_EQ(SysDllAnswer(nullptr), QString());
}

TEST(SysDllText, WipeEmptiesTheBufferButLeavesASharedCopyAlone)
{
    QByteArray bytes;
    CredentialsBuffer(bytes, QStringLiteral("scott"), QStringLiteral("geheim"));
    // QByteArray copies share their data until one is changed, so overwriting in place without
    // detaching would destroy this copy too.
    const QByteArray shared = bytes;
    wipe(bytes);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_TRUE(shared.endsWith("geheim"));
}

TEST(SysDllErrorText, EachCodeHasItsText)
{
    // 0 gives an empty text. The last three rows have no text of their own, and the fallback then
    // names the number with its sign.
    const std::pair<int, const char *> cases[] = {
        { 0, "" },
        { -1, "Initialisierung der DLL war nicht erfolgreich" },
        { 101, "Interner Fehler" },
        { 110, "Die Connection-Ini wurde nicht gefunden" },
        { 111, "Fehler beim Aufbau der Connection" },
        { 112, "Fehler beim Verbinden zur Datenbank" },
        { 113, "keine Verbdindung zur Datenbank" },
        { 114, "Parameter unbekannt" },
        { 120, "VIS_S00-Datensatz wurde nicht gefunden" },
        { 121, "VIS_S00-Datensatz wurde nicht eindeutig gefunden" },
        { 122, "Soll-Datenbank-Version wurde nicht angegeben" },
        { 123, "Der Parameter Update-Version wurde nicht in der update.ini angegeben" },
        { 124, "Das Feld \"DB_VERSION\" in der Tabelle S00 ist leer" },
        { 125, "Struktur-Update nicht moeglich (falsche DB-Version)" },
        { 126, "Struktur-Update notwendig, aber nicht erlaubt" },
        { 127, "DB-Update nach Struktur-Update nicht moeglich (falsche DB-Version)" },
        { 128, "Fehler beim Setzen der Katalogversion" },
        { 129, "S00-Feld GKZ2 ist leer" },
        { 130,
            "Für diese Datenbank läuft bereits ein Update. Bitte warten Sie, bis es beendet ist, und starten Sie "
            "das Update dann erneut." },
        { 131, "Die Script-Ini-Datei wurde nicht gefunden" },
        { 132, "Script-Angabe in der Script-Datei hat falsches Format" },
        { 133, "ungueltige Script-Typ-Angabe" },
        { 134, "SQL- oder Transport-Datei nicht vorhanden" },
        { 140, "Fehler beim Ausführen des SQL-Scripts" },
        { 141, "Fehler beim Ausführen des Oracle-Scripts" },
        { 142, "Fehler beim Ausführen des MSSQL-Scripts" },
        { 300, "Unbekannter Parameter in Funktion \"SetParams\"" },
        { 1, "unbekannter Fehlercode: 1" },
        { -25, "unbekannter Fehlercode: -25" },
        { 999, "unbekannter Fehlercode: 999" },
    };
    for (const auto &[code, text] : cases)
        EXPECT_EQ(GetSysDllErrorText(code), QString::fromUtf8(text)) << code;
}

} // namespace
