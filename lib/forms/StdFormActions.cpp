/*
 * Supplies the standard actions of data forms from one fixed table. createStdFormActions walks the
 * table, works out a hint where none is given and creates the actions inside the caller's list;
 * they start without any work attached here. A form then finds the actions it supports and gives
 * each its work through onActionExecute. The table is shared and read-only, while the actions
 * belong to one list, so forms do not affect each other.
 */
#include "lib/forms/StdFormActions.h"

#include "lib/foundation/ovkStringList.h"
#include "lib/grid/ovkAction.h"

const QList<StdFormActionDef> &stdFormActionDefs()
{
    // Built once on the first call and then shared, so the returned reference stays valid until
    // the program ends. The name is what tells entries apart: captions repeat, such as "&Kopieren"
    // for both actCopy and actEditCopy, and do not always follow from the name, as "Speichern und
    // Schließen" for actOK shows. A new entry's place in the table is also its place in the
    // creation order.
    static const QList<StdFormActionDef> defs {
        { "actNew", QStringLiteral("&Neu"), {} },
        { "actDel", QStringLiteral("&Löschen"), {} },
        { "actEdit", QStringLiteral("&Ändern"), {} },
        { "actCut", QStringLiteral("A&uschneiden"), {} },
        { "actCopy", QStringLiteral("&Kopieren"), {} },
        { "actPaste", QStringLiteral("E&infügen"), {} },
        { "actSave", QStringLiteral("&Speichern"), {} },
        { "actMoveUp", QStringLiteral("Nach oben verschieben"), {} },
        { "actMoveDown", QStringLiteral("Nach unten verschieben"), {} },
        { "actFind", QStringLiteral("&Suchen..."), {} },
        { "actHelp", QStringLiteral("&Vademekum"), {} },
        { "actPreview", QStringLiteral("Druck&vorschau"), {} },
        { "actPrint", QStringLiteral("Liste &drucken"), {} },
        { "actExport", QStringLiteral("Liste &exportieren"), {} },
        { "actExit", QStringLiteral("Navigationsobjekt schließen"), {} },
        { "actOpen", QStringLiteral("Ö&ffnen"), {} },
        { "actClose", QStringLiteral("Schließen"), {} },
        { "actOK", QStringLiteral("Speichern und Schließen"), {} },
        { "actCancel", QStringLiteral("Änderungen rückgängig machen"), {} },
        { "actEditCopy", QStringLiteral("&Kopieren"), {} },
        { "actEditCut", QStringLiteral("&Ausschneiden"), {} },
        { "actEditPaste", QStringLiteral("&Einfügen"), {} },
        { "actExecute", QStringLiteral("Ausführen"), {} },
        { "actFirst", QStringLiteral("Zum Anfang"), {} },
        { "actImport", QStringLiteral("&Importieren"), {} },
        { "actPrior", QStringLiteral("Zurück"), {} },
        { "actNext", QStringLiteral("Vor"), {} },
        { "actLast", QStringLiteral("Zum Letzten"), {} },
        { "actConfig", QStringLiteral("Tabellenansicht bearbeiten"), {} },
        { "actRefresh", QStringLiteral("Aktualisieren"), {} },
        { "actFilter", QStringLiteral("Filter bearbeiten..."), {} },
        { "actFindNext", QStringLiteral("Weitersuchen"), {} },
        { "actToggleFocus", QStringLiteral("Focus wechseln"), {} },
        { "actViewToggle", QStringLiteral("Ansicht umschalten"), {} },
        { "actViewDetail", QStringLiteral("Detail"), {} },
        { "actViewListe", QStringLiteral("Liste"), {} },
        { "actViewAll", QStringLiteral("Liste und Detail"), {} },
        { "actFinish", QStringLiteral("Erledigen"), {} },
        { "actImportExport", QStringLiteral("Import/Export"), {} },
        { "actDuplicate", QStringLiteral("Duplizieren"), {} },
        { "actNewDoc", QStringLiteral("Neues Dokument"), {} },
        { "actReport", QStringLiteral("Auswertungen"), {} },
        { "actFilterDel", QStringLiteral("Standardfilter anwenden"), {} },
        { "actLayout", QStringLiteral("Listenansicht auswählen..."), {} },
        { "actFilterDlg", QStringLiteral("Filter auswählen..."), {} },
        { "actFilterEdit", QStringLiteral("Filter bearbeiten..."), QStringLiteral("Filter bearbeiten") },
        { "actRedo", QStringLiteral("Widerrufen"), {} },
        { "actFilterSave", QStringLiteral("Aktuellen Filter speichern"), {} },
        { "actFilterSaveAs", QStringLiteral("Aktuellen Filter speichern unter..."), {} },
        { "actFilterStd", QStringLiteral("Aktuellen Filter als Standard definieren"), {} },
        { "actLayoutDlg", QStringLiteral("Listenansicht auswählen..."), {} },
        { "actLayoutSave", QStringLiteral("Aktuelle Listenansicht speichern"), {} },
        { "actLayoutSaveAs", QStringLiteral("Aktuelle Listenansicht speichern unter..."), {} },
        { "actLayoutStd", QStringLiteral("Aktuelle Listenansicht als Standard festlegen"), {} },
        { "actLayoutEdit", QStringLiteral("Listenansicht bearbeiten..."), {} },
        { "actUndo", QStringLiteral("Rückgängig"), {} },
        { "actLinks", QStringLiteral("Funktionen"), {} },
        { "actToggleFocusDetail", QStringLiteral("Detail-Focus wechseln"), {} },
        { "actNewDocExtern", QStringLiteral("Dokument zuordnen"), {} },
        { "actNewDocOpen", QStringLiteral("Dokument öffnen"), {} },
        { "actNewDocDel", QStringLiteral("Zuordnung aufheben"), {} },
        { "actManual", QStringLiteral("Handbuch"), {} },
        { "actHelpUse", QStringLiteral("Hilfe"), {} },
        { "actRecordInfo", QStringLiteral("Datensatzinfo"), {} },
        { "actFilterMenu0", QStringLiteral("Neue anzeigen"), {} },
        { "actFilterMenu1", QStringLiteral("Zugeordnete anzeigen"), {} },
        { "actFilterMenu2", QStringLiteral("Gelesene anzeigen"), {} },
        { "actFilterMenu3", QStringLiteral("Bearbeitete anzeigen"), {} },
        { "actFilterMenu4", QStringLiteral("Erledigte anzeigen"), {} },
        { "actTransReplicaExp", QStringLiteral("Transport-Replikation Export"), {} },
        { "actTransReplicaImp", QStringLiteral("Transport-Replikation Import"), {} },
        { "actSaveFormProperties", QStringLiteral("Formular-Ansicht speichern"), {} },
        { "actLoadFormProperties", QStringLiteral("Formular-Ansicht laden"), {} },
        { "actFlatmode", QStringLiteral("Steuerelemente flach anzeigen"), {} },
        { "actLayoutUserSave", QStringLiteral("Tabellenansicht speichern"), {} },
        { "actLayoutUserRestore", QStringLiteral("Tabellenansicht wiederherstellen"), {} },
        { "actFilterDelete", QStringLiteral("Benutzer-Filter löschen"), {} },
        { "actFilterzeile", QStringLiteral("Filterzeile anzeigen"), {} },
        { "actCopyGrid", QStringLiteral("Markierte Einträge kopieren"), {} },
        { "actTransImportScript", QStringLiteral("Transport-Skript ausführen"), {} },
        { "actFilterDesc", QStringLiteral("Filterbeschreibung anzeigen"), {} },
        { "actKorrekturScripte", QStringLiteral("Korrektur-Skripte"), {} },
        { "actKontrollabfragen", QStringLiteral("Kontrollabfragen"), {} },
        { "actQMDoc", QStringLiteral("QM-Dokumente"), {} },
    };
    return defs;
}

QString captionWithoutAccelerator(const QString &Caption)
{
    // The text is built anew, character by character, because simply removing every "&" would also
    // lose the doubled ones that stand for a real character.
    QString text;
    for (int i = 0; i < Caption.size(); ++i) {
        // Skips the mark and takes the character after it unchecked. "Druck&vorschau" gives
        // "Druckvorschau"; in "A&&B" the second "&" is the one taken, which gives "A&B". The size
        // test keeps the index inside the text.
        if (Caption[i] == u'&' && i + 1 < Caption.size())
            ++i;
        else if (Caption[i] == u'&')
            continue;
        // Reached for ordinary characters and for the one after a mark; a lone "&" at the very end
        // has been skipped by then, so "Ende&" gives "Ende".
        text += Caption[i];
    }
    return text;
}

void createStdFormActions(TovkActionList *List)
{
    for (const StdFormActionDef &def : stdFormActionDefs()) {
        // "&Suchen..." gets the hint "Suchen...", dots included. actFilterEdit names its own hint
        // to lose the dots, while actFilter, with the same caption, keeps them.
        const QString hint = def.hint.isEmpty() ? captionWithoutAccelerator(def.caption) : def.hint;
        // The pointer is not kept because the list, passed as parent, owns the action and deletes
        // it. Calling this twice for one list would create a second set with the same names.
        new TovkAction(List, QString::fromLatin1(def.name), def.caption, hint, QString(), -1, {}, List);
    }
}

void onActionExecute(QAction *Action, std::function<void()> Work)
{
    // The cast is unchecked: an action that is not a TovkAction, or a null pointer, is undefined
    // behaviour here. The assignment replaces earlier work instead of adding to it. The closure
    // owns Work and drops the sender argument, so whatever Work refers to must live as long as the
    // action can execute.
    static_cast<TovkAction *>(Action)->OnExecute = [Work = std::move(Work)](QObject *) { Work(); };
}
