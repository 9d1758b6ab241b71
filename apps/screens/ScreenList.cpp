/*
 * Holds the table that drives both halves of a run: the renderer walks it to open each window and
 * name its picture, and the gallery walks the same table to write the captions and image links. A
 * row ties a file name and a German title to a plain function from one of the Screens headers. The
 * functions run one after another in one process and one session, in the order of the rows, so
 * whatever a function leaves changed is still there for the rows below it.
 */
#include "apps/screens/ScreenList.h"

#include "apps/screens/ScreensDialogs.h"
#include "apps/screens/ScreensEditors.h"
#include "apps/screens/ScreensFeatureTree.h"
#include "apps/screens/ScreensFilters.h"
#include "apps/screens/ScreensForms.h"
#include "apps/screens/ScreensGrids.h"
#include "apps/screens/ScreensReport.h"
#include "apps/screens/ScreensSelection.h"
#include "apps/screens/ScreensUpdate.h"
#include "apps/screens/ScreensVorlin.h"

// Returns the same list on each call, so the pictures and the page cannot disagree about names or
// order. Building the list opens nothing: it only stores function addresses, and a window appears
// when the renderer calls open with a ScreenShot made for that row. The reference stays valid
// until the program ends, so callers need no copy. A row stays in the gallery even when its
// function gave no picture; the run then names it among the missing ones.
const QList<ScreenEntry> &screenEntries()
{
    // Built on the first call and kept from then on. The first text becomes a file name: "export"
    // is saved as export.png and linked under that name. It must be unique, because a second row
    // with the same name would overwrite the first picture while both counted as taken. The names
    // keep to lower-case ASCII letters, digits and hyphens, as in "passwort-aendern", while the
    // titles may hold umlauts and quotes, which the gallery escapes: the quotes around "Bitte
    // warten..." become &quot; and so do not end the alt attribute early. A new row goes where its
    // figure should stand on the page.
    static const QList<ScreenEntry> entries {
        { QStringLiteral("fortschritt"), QStringLiteral("Fortschrittsfenster"), screenProgressForm },
        { QStringLiteral("bitte-warten"), QStringLiteral("Fortschrittsdialog \"Bitte warten...\""),
            screenProgressDialog },
        { QStringLiteral("debug"), QStringLiteral("Debug-Fenster"), screenDebugDialog },
        { QStringLiteral("aktualisierungsfehler"), QStringLiteral("Aktualisierungsfehler"), screenReconcileDialog },
        { QStringLiteral("sql-fehler"), QStringLiteral("Fehler in einer Datenbankabfrage"), screenSqlErrorWindow },
        { QStringLiteral("text"), QStringLiteral("Textfenster"), screenMemoWindow },
        { QStringLiteral("hinweis"), QStringLiteral("Hinweis (nicht modal)"), screenNoticeForm },
        { QStringLiteral("abfrage"), QStringLiteral("Auswahldialog"), screenChoiceDialog },
        { QStringLiteral("meldung-mit-haken"), QStringLiteral("Meldung mit Kontrollkästchen"), screenMessageDlgCheck },
        { QStringLiteral("info"), QStringLiteral("Meldung"), screenInfoMessage },
        { QStringLiteral("frage"), QStringLiteral("Frage"), screenQuestion },
        { QStringLiteral("datentabelle"), QStringLiteral("Datentabelle"), screenDataGrid },
        { QStringLiteral("tabellen-eigenschaften"), QStringLiteral("Eigenschaften einer Tabelle"), screenGridOptions },
        { QStringLiteral("export"), QStringLiteral("Export"), screenExportDialog },
        { QStringLiteral("export-details"), QStringLiteral("Export in eine Text-Datei mit Details"),
            screenExportDetails },
        { QStringLiteral("export-feldtrenner"), QStringLiteral("Export: Auswahl des Feldtrenners"),
            screenExportPickList },
        { QStringLiteral("standarddialog"), QStringLiteral("Standarddialog"), screenStdDialog },
        { QStringLiteral("registerkarten"), QStringLiteral("Registerkarten"), screenPageControl },
        { QStringLiteral("standardformular"), QStringLiteral("Standardformular"), screenStandardForm },
        { QStringLiteral("datenformular"), QStringLiteral("Datenformular"), screenDataForm },
        { QStringLiteral("auswahl"), QStringLiteral("Auswahldialog einer Suche"), screenMatchDialog },
        { QStringLiteral("login"), QStringLiteral("Login mit Mandant"), screenLoginDialog },
        { QStringLiteral("passwort-aendern"), QStringLiteral("Passwort ändern"), screenLoginNewDialog },
        { QStringLiteral("info-box"), QStringLiteral("Info-Box"), screenInfoDialog },
        { QStringLiteral("zeitraum"), QStringLiteral("Zeitraum festlegen"), screenTimeSpanDialog },
        { QStringLiteral("filterdialog"), QStringLiteral("Filterdialog"), screenFilterDialog },
        { QStringLiteral("filterrahmen"), QStringLiteral("Filterrahmen (Vergleich, Zeitraum, Suche)"),
            screenFilterFrames },
        { QStringLiteral("bezirk-bestaetigung"), QStringLiteral("Bestätigung Gewerbemeldungen (Überwachungsbezirk)"),
            screenDistrictDialog },
        { QStringLiteral("assistent-1"),
            QStringLiteral("Gewerbeschnittstelle: vorhandene Betreiber inkl. Betriebsstätten"),
            screenWizardDuplicates },
        { QStringLiteral("assistent-2"), QStringLiteral("Gewerbeschnittstelle: Betriebsarten (Tätigkeiten)"),
            screenWizardBusinessTypes },
        { QStringLiteral("assistent-3"), QStringLiteral("Gewerbeschnittstelle: Überwachungsbezirke"),
            screenWizardDistricts },
        { QStringLiteral("assistent-4"), QStringLiteral("Gewerbeschnittstelle: Zusammenfassung"), screenWizardSummary },
        { QStringLiteral("assistent-auswahl-betriebsart"),
            QStringLiteral("Gewerbeschnittstelle: Auswahl der Betriebsart"), screenWizardBusinessTypeSelection },
        { QStringLiteral("assistent-auswahl-bezirk"),
            QStringLiteral("Gewerbeschnittstelle: Auswahl des Überwachungsbezirks"), screenWizardDistrictSelection },
        { QStringLiteral("bericht-vorschau"), QStringLiteral("Berichtsvorschau der Gewerbemeldung"),
            screenReportPreview },
        { QStringLiteral("text-editor"), QStringLiteral("Text-Editor"), screenTextEditor },
        { QStringLiteral("textbausteine"), QStringLiteral("Textbausteine"), screenTextBlockCatalogue },
        { QStringLiteral("eingabedialog"), QStringLiteral("Eingabedialog mit zwei Spalten und Gruppen"),
            screenInputDialog },
        { QStringLiteral("datei-menue"), QStringLiteral("Dateifeld: Kontextmenü"), screenFileMatchMenu },
        { QStringLiteral("transport"), QStringLiteral("Transport-Replikation"), screenTransportDialog },
        { QStringLiteral("transport-trs"), QStringLiteral("Transport-Replikation im Stapel-Modus (TRS)"),
            screenTransportDialogTrs },
        { QStringLiteral("transport-stapel"), QStringLiteral("Transport-Replikation einer Stapeldatei"),
            screenTransportDialogBatch },
        { QStringLiteral("sql-editor"), QStringLiteral("Text-Editor (SQL)"), screenSourceEditor },
        { QStringLiteral("merkmalsbaum"), QStringLiteral("Merkmalsbaum eines Kontrollberichts"), screenFeatureTree },
        { QStringLiteral("update"), QStringLiteral("Update-Programm"), screenUpdateMain },
        { QStringLiteral("strukturupdate"), QStringLiteral("Strukturupdate erforderlich"), screenStructureUpdate },
    };
    // Returning a reference is sound here because the list is static and outlives the call.
    return entries;
}
