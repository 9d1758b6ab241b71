/*
 * Supplies the fixed tables and row tests from which the tree of candidates is drawn. The lists
 * are built on first use and live until the program ends, so callers may keep the returned
 * references. Column and menu entries keep the order written here.
 */
#include "plugins/vorlin/DuplicateTree.h"

#include "lib/source/ovkDatasource.h"

const QList<CandidateColumn> &candidateColumns()
{
    static const QList<CandidateColumn> columns {
        { QStringLiteral("typ"), QStringLiteral("Betrieb/Betreiber") },
        { QStringLiteral("code"), QStringLiteral("Kennz.-Nr.") },
        { QStringLiteral("bez"), QStringLiteral("Bezeichnung") },
        { QStringLiteral("name1"), QStringLiteral("Zusatzbezeichnung") },
        { QStringLiteral("adresse"), QStringLiteral("Adresse") },
        { QStringLiteral("dublette"), QStringLiteral("Dublette"), true },
        { QStringLiteral("d010101_bez"), QStringLiteral("Betriebsarten") },
        { QStringLiteral("fachb"), QStringLiteral("Fachbereiche") },
        { QStringLiteral("an_abmeldung"), QStringLiteral("An-/Abmeldung") },
        { QStringLiteral("s50_code"), QStringLiteral("von Mandant") },
        { QStringLiteral("anz_bts"), QStringLiteral("Anzahl BS") },
    };
    return columns;
}

bool candidateIsBold(const TovkDatasource *Row)
{
    // The flag is read from the row as delivered, so the dataset must stand on the row being
    // drawn; any value other than 1 means not bold.
    return Row->asInteger(QStringLiteral("bold")) == 1;
}

bool candidateIsGrey(const TovkDatasource *Row)
{
    return Row->asInteger(QStringLiteral("ReadOnly")) == 1;
}

const QList<CandidateMenuFilter> &candidateMenuFilters()
{
    // Each filter is a condition on the candidate rows, and the empty one of the first entry lifts
    // the restriction. The two others exclude each other through IS_ANGEMELDET.
    static const QList<CandidateMenuFilter> filters {
        { QStringLiteral("alle"), QStringLiteral("Ctrl+Alt+A"), QString() },
        { QStringLiteral("nur angemeldete"), QStringLiteral("Ctrl+Alt+B"), QStringLiteral("IS_ANGEMELDET=1") },
        { QStringLiteral("nur abgemeldete"), QStringLiteral("Ctrl+Alt+C"), QStringLiteral("IS_ANGEMELDET=0") },
    };
    return filters;
}
