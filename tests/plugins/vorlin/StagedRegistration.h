#pragma once

// A staged registration of the trade-register interface for the tests of the import plug-in. The database needs the
// loader's tables (scripts/match-notices.d/csv-tables.sql).

#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QString>

#include <iterator>

// A registration of an establishment with a company as operator, of the trade-register interface, staged as the
// import's loader stages it; Code is its business type. Notices whose numbers differ modulo 9 share no name or
// place, so that the duplicate search does not tie them to each other.
inline void stageRegistration(const TestDatabase &Db, const QString &ucId, const QString &code = QStringLiteral("0101"))
{
    struct Place {
        const char *name, *street, *plz, *ort, *operatorName;
    };
    static const Place places[] = {
        { "Sonnenbäckerei", "Lindenweg", "23552", "Lübeck", "Sonnenkorn Backwaren GmbH" },
        { "Fischhaus Möller", "Am Hafen", "24103", "Kiel", "Möller Seefisch KG" },
        { "Café Kastanie", "Kirchplatz", "25746", "Heide", "Kastanienhof Gastro GmbH" },
        { "Metzgerei Quast", "Bahnhofstraße", "23701", "Eutin", "Quast Fleischwaren OHG" },
        { "Eisdiele Venezia", "Strandallee", "23683", "Scharbeutz", "Venezia Gelati GmbH" },
        { "Hofladen Wiesengrund", "Dorfstraße", "24340", "Eckernförde", "Wiesengrund Agrar eG" },
        { "Brauhaus Zollhof", "Zollstraße", "25813", "Husum", "Zollhof Brauerei GmbH" },
        { "Pizzeria Napoli", "Marktstraße", "24534", "Neumünster", "Napoli Ristorante UG" },
        { "Teestube Ostwind", "Deichweg", "25980", "Sylt", "Ostwind Handels GmbH" },
    };
    const QString bts = QStringLiteral("B") + ucId.mid(1);
    const Place &p = places[ucId.mid(1).toInt() % int(std::size(places))];
    Db.exec(QStringLiteral("INSERT INTO csv_notices (uc_id, d_bts_id, usecase, aend_grund, quelle, quelle_datum, "
                           "bts_bezeichnung, strasse, hausnr, plz, ort, betriebsart, gueltig_von, btr_bez_art, "
                           "btr_bezeichnung, btr_strasse, btr_hausnr, btr_plz, btr_ort) VALUES ('%1', '%2', "
                           "'ANMELD_BS', '01', 'VORLIN', '01.03.2026', '%4', '%5', '5', '%6', '%7', '%3', "
                           "'01.03.2026', 'J', '%8', '%5', '5', '%6', '%7')")
                .arg(ucId, bts, code, QString::fromUtf8(p.name), QString::fromUtf8(p.street), QString::fromUtf8(p.plz),
                    QString::fromUtf8(p.ort), QString::fromUtf8(p.operatorName)));
    Db.exec(QString::fromUtf8(readFile(sourcePath("scripts/match-notices.d/load.sql"))));
    Db.exec(QStringLiteral("TRUNCATE csv_register, csv_notices"));
}
