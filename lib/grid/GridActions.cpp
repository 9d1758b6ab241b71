/*
 * Defines the grid's commands in one table and builds a set of actions from it for each grid.
 * makeDefs lists the commands, gridActionDefs keeps that list for the whole program, and
 * CreateGridActions turns each row into an action that calls back into its own grid. A triggered
 * action runs the row's function on the grid it was created for, provided that grid still exists.
 * findGridAction gets an action back by its name, which is the link to whoever sets its enabled
 * and checked state.
 */
#include "lib/grid/GridActions.h"

#include "lib/foundation/ovkStringList.h"
#include "lib/grid/GridCommandHooks.h"
#include "lib/grid/ovkAction.h"
#include "lib/grid/ovkDBGrid.h"

#include <QPointer>

namespace {

QKeySequence ctrlShift(Qt::Key key)
{
    // ctrlShift(Qt::Key_F) gives Ctrl+Shift+F; on macOS Qt maps the control modifier to the
    // Command key.
    return QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, key));
}

// Each row holds the name, caption, hint, image index, shortcut and function of one command. The
// name is an identifier that gridCommandStates uses as well, so a changed spelling has to be
// changed in both places, "actovkGridfdNrDown" included; otherwise the command no longer receives
// its state. Captions and hints are shown to the user and can change freely.
QList<GridActionDef> makeDefs()
{
    using G = TovkDBGrid;
    // Setting an empty sequence gives an action no key, so these commands are reached without one.
    const QKeySequence none;
    // The functions capture nothing and get the grid when they run, which is why one table can
    // serve all grids. Commands on the current column ask GetFocusedColumnIdx at that moment, so
    // they follow the focus instead of a column fixed at creation. Some rows share a method and
    // differ only in an argument: ToggleSortOrder with false sorts by the column alone, with true
    // it adds the column to the sort. Export is the one row that calls a free function and not a
    // method of the grid.
    return {
        { "actGrid99Search", "Suchen", "In aktuellem Feld suchen", 2, ctrlShift(Qt::Key_F),
            [](G &g) { g.TextSuchen(); } },
        { "actGrid99SearchOn", "Weitersuchen", "Nach letzem Suchwort weitersuchen", 17, ctrlShift(Qt::Key_F3),
            [](G &g) { g.TextWeiterSuchen(); } },
        { "actGrid99SelectAll", "Alles markieren", "Es werden alle Datensätze markiert", -1, none,
            [](G &g) { g.selectAll(); } },
        { "actovkGridGroupPanel", "Gruppierungsleiste anzeigen", "Ermöglicht das Gruppieren nach Spalten", -1, none,
            [](G &g) { g.toggleGroupPanel(); } },
        { "actovkGridGroupCurrent", "Gruppieren aktuelle Spalte", "Gruppieren nach der aktuellen Spalte", -1, none,
            [](G &g) { g.groupByFocusedColumnOnly(); } },
        { "actovkGridGroupAdd", "Gruppierung hinzufügen", "Fügt die aktuelle Spalte zur Gruppierung hinzu", -1, none,
            [](G &g) { g.DoAddGroupColumn(g.GetFocusedColumnIdx()); } },
        { "actovkGridGroupDelete", "Gruppierung aufheben", "Hebt alle Gruppierungen auf", -1, none,
            [](G &g) { g.DoClearGroupColumns(); } },
        { "actovkGridGroupExpand", "alle Knoten öffnen", "Öffnet alle Gruppierungsknoten", -1, none,
            [](G &g) { g.DoGroupFullExpand(); } },
        { "actovkGridGroupCollapse", "alle Knoten schließen", "Schließt alle Gruppierungsknoten", -1, none,
            [](G &g) { g.DoGroupFullCollapse(); } },
        { "actovkGridSummeCurrent", "Summe aktuelle Spalte", "Fügt ein Summenfeld für die aktuelle Spalte ein", -1,
            none, [](G &g) { g.DoAddSumme(g.GetFocusedColumnIdx(), GridSummaryKind::Sum, QString()); } },
        { "actovkGridSummeAnzahl", "Anzahl aktuelle Spalte", "Zeigt die Anzahl der Datensätze in der Spalte an", -1,
            none, [](G &g) { g.DoAddSumme(g.GetFocusedColumnIdx(), GridSummaryKind::Count, QString()); } },
        { "actovkGridSummeDurchschnitt", "Durchschnitt für aktuelle Spalte",
            "Zeigt den Durchschnittswert für die aktuelle Spalte an", -1, none,
            [](G &g) { g.DoAddSumme(g.GetFocusedColumnIdx(), GridSummaryKind::Average, QString()); } },
        { "actovkGridSummeDelete", "Summenfelder löschen", "Löscht die Leiste mit den Summenfeldern", -1, none,
            [](G &g) { g.DoClearSummen(); } },
        { "actovkGridEdit", "Editieren", "aktuellen Datensatz editieren", 15, ctrlShift(Qt::Key_Return),
            [](G &g) { g.EditEntry(); } },
        { "actovkGridGroupSumSumme", "Gruppensumme", "bildet eine Gruppensumme über die aktuelle Spalte", -1, none,
            [](G &g) { g.DoAddGroupSumme(g.GetFocusedColumnIdx(), GridSummaryKind::Sum, QString()); } },
        { "actovkGridGroupSumCount", "Gruppenanzahl", "berechnet die Anzahl der Werte über die aktuelle Spalte", -1,
            none, [](G &g) { g.DoAddGroupSumme(g.GetFocusedColumnIdx(), GridSummaryKind::Count, QString()); } },
        { "actovkGridGroupSumAvg", "Gruppendurchschnitt", "bildet den Gruppendurchschnitt über die aktuelle Spalte", -1,
            none, [](G &g) { g.DoAddGroupSumme(g.GetFocusedColumnIdx(), GridSummaryKind::Average, QString()); } },
        { "actovkGridGroupSumDel", "Gruppenwerte löschen", "Löscht alle Gruppenwerte", -1, none,
            [](G &g) { g.DoClearGroupSummen(); } },
        { "actGrid99FilterCurrField", "Filtern nach aktuellem Feld",
            "Es werden nur Datensätze angezeigt bei denen der Feldwert der aktuellen Spalte gleich dem aktuellen "
            "Feldwert sind",
            -1, none, [](G &g) { g.filterByFocusedCell(false); } },
        { "actGrid99FilterBy", "Autofilter &einblenden...",
            "Es wird eine Autofilterzeile eingeblendet, in der beliebige Filterbedingungen gesetzt werden können", -1,
            none, [](G &g) { g.toggleAutoFilter(); } },
        { "actGrid99FilterAdd", "Filter hinzufügen",
            "Es wird eine weiter Filterbedingung aktiviert bei der der Feldwert der aktuellen Spalte gleich dem "
            "aktuellen Feldwert ist",
            -1, none, [](G &g) { g.filterByFocusedCell(true); } },
        { "actGrid99FilterDel", "Filter entfernen", "Es werden alle Benutzer-Filterbedingungen entfernt", -1, none,
            [](G &g) { g.removeUserFilters(); } },
        { "actGrid99SortCurrField", "Sortieren nach aktueller Spalte",
            "Die Datensätze werden nach der aktuellen Spalte sortiert oder die Sortierung wird umgekehrt", 86, none,
            [](G &g) { g.ToggleSortOrder(g.GetFocusedColumnIdx(), false); } },
        { "actGrid99SortAdd", "Sortierung hinzufügen",
            "Es wird zusätzlich nach der aktuellen Spalte sortiert oder die Sortierung wird umgekehrt", 86, none,
            [](G &g) { g.ToggleSortOrder(g.GetFocusedColumnIdx(), true); } },
        { "actovkGridSortDelete", "Sortierung(en) aufheben", "Löscht alle Spaltensortierungen", 86, none,
            [](G &g) { g.DeleteSortOrder(); } },
        { "actovkGridCutNode", "Knoten ausschneiden",
            "schneidet den aktuellen Knoten aus, um ihn woanders wieder einfügen zu können", -1, none,
            [](G &g) { g.CutCurrentNode(); } },
        { "actovkGridCopyNode", "Knoten kopieren",
            "Kopiert den aktuellen Knoten, um ihn woanders wieder einfügen zu können", -1, none,
            [](G &g) { g.CopyCurrentNode(); } },
        { "actovkGridPasteNode", "Knoten einfügen",
            "fügt einen kopierten oder ausgeschnittenen Knoten an der aktuellen Stelle ein", -1, none,
            [](G &g) { g.PasteNode(); } },
        { "actovkGridReorgLfdNr", "Laufende Nr reorganisieren",
            "reorganisiert das Feld \"laufende Nr\" entsprechend der aktuellen Reihenfolge", 86, none,
            [](G &g) { g.LfdNrReorg(); } },
        { "actovkGridLfdNrUp", "nach oben schieben", "schiebt den aktuellen Eintrag um eins nach oben", 6, none,
            [](G &g) { g.LfdNrUp(); } },
        { "actovkGridfdNrDown", "nach unten schieben", "schiebt den aktuellen Eintrag um eins nach unten", 7, none,
            [](G &g) { g.LfdNrDown(); } },
        { "WidthCurrCol", "Optimale Spaltenbreite aktuelle Spalte",
            "Es wird die optimale Spaltenbreite für die aktuelle Spalte eingestellt.", -1, none,
            [](G &g) { g.CalcOptWidthColumn(g.GetFocusedColumnIdx()); } },
        { "WidthAllCol", "Optimale Spaltenbreite alle Spalten",
            "Es wird die optimale Spaltenbreite für alle Spalten eingestellt.", -1, ctrlShift(Qt::Key_O),
            [](G &g) { g.CalcOptWidthAllColumns(); } },
        { "actGrid99Print", "Drucken", "Drucken der angezeigten Datenmenge", 23, ctrlShift(Qt::Key_P),
            [](G &g) { g.Print(); } },
        { "actGrid99Export", "Export", "Exportieren der angezeigten Datenmenge", -1, ctrlShift(Qt::Key_E),
            [](G &g) { RunGridExportDialog(g); } },
        { "actGrid99New", "Neu", "Fügt einen neuen Eintrag an", 0, ctrlShift(Qt::Key_N), [](G &g) { g.NewEntry(); } },
        { "actGrid99Del", "Löschen", "Löscht den aktuellen Eintrag", 1, ctrlShift(Qt::Key_Delete),
            [](G &g) { g.DelEntry(); } },
        { "actovkGridUser1", "UserAktion 1", "Userdefinierte Aktion 1", -1, none, [](G &g) { g.UserAction1(); } },
        { "actovkGridUser2", "UserAktion 2", "Userdefinierte Aktion 2", -1, none, [](G &g) { g.UserAction2(); } },
        { "actovkGridUser3", "UserAktion 3", "Userdefinierte Aktion 3", -1, none, [](G &g) { g.UserAction3(); } },
        { "actGrid99InternalConfig", "Grid-interne Parameter", "Zeigt die gridinternen Parameter an", -1, none,
            [](G &g) { g.ShowInternalParams(); } },
        { "actGrid99GridConfig", "Eigenschaften",
            "Ruft den Konfigurationsdialog für die Tabelle auf, um Spaltenweiten, -fonts, -farben usw. einzustellen",
            -1, QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_S)),
            [](G &g) { g.ConfigDialog(); } },
        { "actovkGridExtendMode", "Erweiterte Funktionen",
            "Lädt alle Daten komplett in das Grid, um erweiterte Funktionenwie Gruppieren und Summieren zu ermöglichen",
            -1, none, [](G &g) { g.toggleOption(ovkLoadAllRecords); } },
        { "actGrid99FitColumnsInGrid", "Alle Spalten in Tabelle einpassen",
            "Setzt die Spaltenbreite aller Spalten so, dass alle Spalten in die Tabelle passen", -1, none,
            [](G &g) { g.toggleFitColumnsInGrid(); } },
        { "actovkGridKontextMenu", "Kontextmenü", "Kontextmenü anzeigen", 99, none,
            [](G &g) { g.popupAtToolPanel(); } },
        { "actovkFilterGridInsert", "Zeile einfügen", "Filterzeile einfügen", 91, none,
            [](G &g) { g.FilterGridInsert(); } },
        { "actovkFilterGridDelete", "Zeile löschen", "Filterzeile löschen", 90, none,
            [](G &g) { g.FilterGridDelete(); } },
        { "actovkFilterGridDeleteAll", "alle Zeilen löschen", "alle Filterzeilen löschen", 1, none,
            [](G &g) { g.FilterGridDeleteAll(); } },
    };
}

} // namespace

const QList<GridActionDef> &gridActionDefs()
{
    // Built on the first call and kept until the program ends; the language guarantees that this
    // happens once, even with several threads calling. Keeping it in the function also puts the
    // work off until a grid first needs it.
    static const QList<GridActionDef> defs = makeDefs();
    return defs;
}

// Meant to be called once for each grid. A second call would add a second set of actions with the
// same keys to the same widget, and Qt triggers neither of two actions whose shortcuts are
// ambiguous.
TovkActionList *CreateGridActions(TovkDBGrid &grid)
{
    auto *list = new TovkActionList(&grid);
    // Takes the grid's object name as it is now, so the grid should be named before this call; a
    // later renaming is not followed.
    list->setObjectName(QStringLiteral("actGrid99List1") + grid.objectName());
    // Becomes null when the grid is destroyed. A plain pointer or reference in the functions below
    // would be left dangling if an action outlived its grid.
    const QPointer<TovkDBGrid> target(&grid);
    for (const GridActionDef &def : gridActionDefs()) {
        // Copied out of the row so that the function below holds the call itself and depends
        // neither on the loop variable nor on the table.
        const auto run = def.run;
        // The list goes in as the last argument because findGridAction searches the list's direct
        // children only; an action under another parent would not be found there.
        auto *action = new TovkGridAction(
            &grid, def.name, def.caption, def.hint, GridActionCategory, def.imageIndex,
            [target, run](QObject *) {
                // Both can be missing: the grid when it has been destroyed, the call when a row is
                // defined without one. The action then does nothing.
                if (target && run)
                    run(*target);
            },
            list);
        action->setShortcut(def.shortcut);
        // One grid's keys must not clash with another grid's on the same form.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The shortcut depends on this step: its context is judged by the widgets an action has
        // been added to, so without it the key would not work. With the context set above, the key
        // works while the focus is in the grid or in one of its child widgets, such as its view.
        grid.addAction(action);
    }
    return list;
}

QAction *findGridAction(const TovkActionList *list, const QString &name)
{
    // The name has to match exactly, including letter case. The result is null for a null list and
    // for a name without an action, so callers have to check it: gridCommandStates also returns
    // names such as "Summen" and "popGrid99Sort", which stand for submenus and have no row in the
    // table.
    return list ? list->findChild<QAction *>(name, Qt::FindDirectChildrenOnly) : nullptr;
}
