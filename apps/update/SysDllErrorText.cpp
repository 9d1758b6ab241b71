/*
 * Maps the result codes of the system library to the German texts the updater logs. The table is
 * built on the first call and only read afterwards.
 */
#include "apps/update/SysDllErrorText.h"

#include <QHash>

// Never fails: a code outside the table is spelled out, so 999 gives "unbekannter Fehlercode:
// 999". StructUpdateRequired's answer 1, update needed, has no entry because the caller handles it
// before asking for a text.
QString GetSysDllErrorText(int Code)
{
    // Code 0 has an entry of its own so that success yields an empty text and not the unknown-code
    // text. Code 112 is also what the updater uses itself when the library cannot be bound or
    // Connect throws, so its text has to fit those cases too.
    static const QHash<int, QString> texts = {
        { 0, QString() },
        { -1, QStringLiteral("Initialisierung der DLL war nicht erfolgreich") },
        { 101, QStringLiteral("Interner Fehler") },
        { 110, QStringLiteral("Die Connection-Ini wurde nicht gefunden") },
        { 111, QStringLiteral("Fehler beim Aufbau der Connection") },
        { 112, QStringLiteral("Fehler beim Verbinden zur Datenbank") },
        { 113, QStringLiteral("keine Verbdindung zur Datenbank") },
        { 114, QStringLiteral("Parameter unbekannt") },
        { 120, QStringLiteral("VIS_S00-Datensatz wurde nicht gefunden") },
        { 121, QStringLiteral("VIS_S00-Datensatz wurde nicht eindeutig gefunden") },
        { 122, QStringLiteral("Soll-Datenbank-Version wurde nicht angegeben") },
        { 123, QStringLiteral("Der Parameter Update-Version wurde nicht in der update.ini angegeben") },
        { 124, QStringLiteral("Das Feld \"DB_VERSION\" in der Tabelle S00 ist leer") },
        { 125, QStringLiteral("Struktur-Update nicht moeglich (falsche DB-Version)") },
        { 126, QStringLiteral("Struktur-Update notwendig, aber nicht erlaubt") },
        { 127, QStringLiteral("DB-Update nach Struktur-Update nicht moeglich (falsche DB-Version)") },
        { 128, QStringLiteral("Fehler beim Setzen der Katalogversion") },
        // The library's own guards: a blank state would run no section, a second run would cross the first.
        { 129, QStringLiteral("S00-Feld GKZ2 ist leer") },
        { 130,
            QStringLiteral("Für diese Datenbank läuft bereits ein Update. Bitte warten Sie, bis es beendet ist, "
                           "und starten Sie das Update dann erneut.") },
        { 131, QStringLiteral("Die Script-Ini-Datei wurde nicht gefunden") },
        { 132, QStringLiteral("Script-Angabe in der Script-Datei hat falsches Format") },
        { 133, QStringLiteral("ungueltige Script-Typ-Angabe") },
        { 134, QStringLiteral("SQL- oder Transport-Datei nicht vorhanden") },
        { 140, QStringLiteral("Fehler beim Ausführen des SQL-Scripts") },
        { 141, QStringLiteral("Fehler beim Ausführen des Oracle-Scripts") },
        { 142, QStringLiteral("Fehler beim Ausführen des MSSQL-Scripts") },
        { 300, QStringLiteral("Unbekannter Parameter in Funktion \"SetParams\"") },
    };
    // The lookup goes through an iterator because value() would return an empty string for an
    // absent code, which could not be told from the entry for 0.
    const auto found = texts.constFind(Code);
    if (found != texts.constEnd())
        return *found;
    return QStringLiteral("unbekannter Fehlercode: ") + QString::number(Code);
}
