/*
 * Builds a sample inspection checklist in a feature tree and hands its window to the ScreenShot.
 * The entry sets up window, tree and tool buttons first, then fillInspection adds columns, items
 * and editors. Last, one cell is looked up by its alias and made current before edit mode is
 * switched on, so the alias strings link the filling to the lookup. The tree is a child of a
 * window on the stack and goes with it when the entry returns.
 */
#include "apps/screens/ScreensFeatureTree.h"

#include "apps/screens/ScreenShot.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/featuretree/MerkmalShownRows.h"
#include "lib/featuretree/ovkMerkmalsBaum.h"

#include <QDate>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Shorthand for adding a cell where a row and a column cross. It keeps a reference to the tree, so
// it must not outlive it.
struct Cells {
    TovkCustomMerkmalsBaum &tree;
    // Returns the new editor so that the caller can set values or a radio group in the same
    // statement. Alias is read as Latin-1, so names stay plain ASCII.
    TovkMerkmalEditor *add(TovkMerkmalItem *Row, TovkMerkmalColumn *Column, TovkEditorType Type, const char *Alias,
        TovkMerkmalEditorMode Mode = emNormal)
    {
        TovkMerkmalEditor *editor = tree.AddEditor(Row, Column, Type);
        editor->Alias = QString::fromLatin1(Alias);
        editor->Mode = Mode;
        return editor;
    }
};

// A check list of an inspection as a form fills it: chapters, questions and details with every kind of cell.
void fillInspection(TovkCustomMerkmalsBaum &Tree)
{
    Tree.Columns().setMainCaption(QStringLiteral("Prüfpunkt"));
    Tree.Columns().setVerstoesse(true);
    Tree.Columns().setKtrPktCaption(QStringLiteral("KP"));
    Tree.Columns().setRisiko(true);
    Tree.Columns().setRisikoCaption(QStringLiteral("Risiko"));
    Tree.Columns().setMainBandCaption(QStringLiteral("Prüfliste"));
    TovkMerkmalColumn *ja = Tree.AddColumn(QStringLiteral("Befund"), QStringLiteral("i.O."));
    ja->setCheckBit(1);
    TovkMerkmalColumn *mangel = Tree.AddColumn(QStringLiteral("Befund"), QStringLiteral("Mangel"));
    mangel->setCheckBit(2);
    TovkMerkmalColumn *wert = Tree.AddColumn(QStringLiteral("Befund"), QStringLiteral("Wert"));
    wert->setWidth(140);
    TovkMerkmalColumn *bemerkung = Tree.AddColumn(QStringLiteral("Befund"), QStringLiteral("Bemerkung"));
    bemerkung->setWidth(260);
    Cells cells { Tree };

    // No return lies between BeginUpdate and EndUpdate, so the pair stays balanced; keep it so
    // when adding rows.
    Tree.BeginUpdate();
    TovkMerkmalItem *hygiene = Tree.AddItem(nullptr, QStringLiteral("1 Betriebshygiene"));
    // Keys follow the numbering in the captions: 1.1 becomes 11, 1.1.1 becomes 111 and 2.1 becomes
    // 21.
    hygiene->Key = 1;
    TovkMerkmalItem *kuehlung = Tree.AddItem(hygiene, QStringLiteral("1.1 Kühlung"));
    kuehlung->Key = 11;
    // The same value as the check bit of the Mangel column, set to 2 above; the i.O. column has 1.
    kuehlung->VerstossBits = 2;
    kuehlung->setKtrPkt(QStringLiteral("K1"));
    kuehlung->Beschreibung = QStringLiteral("Kühlräume und Kühlvitrinen halten die vorgeschriebenen Temperaturen.");
    // Both checks of this row share group 1 and those of row 1.2 share group 2, so each pair has a
    // number of its own.
    cells.add(kuehlung, ja, etCheck, "KUEHL_OK")->RadioGroup = 1;
    TovkMerkmalEditor *kuehlMangel = cells.add(kuehlung, mangel, etCheck, "KUEHL_MANGEL");
    kuehlMangel->RadioGroup = 1;
    kuehlMangel->RiskType = rtFix;
    kuehlMangel->setRiskPoints(4);
    // Checks, texts and labels pass their value first; numbers, times and dates pass it second.
    // The other place gets an empty QVariant.
    kuehlMangel->SetValues(1, QVariant());
    cells.add(kuehlung, wert, etFloat, "KUEHL_TEMP", emRequired)->SetValues(QVariant(), 9.5);
    cells.add(kuehlung, bemerkung, etText, "KUEHL_TEXT")->SetValues(QStringLiteral("Thermometer defekt"), QVariant());
    TovkMerkmalItem *messung = Tree.AddItem(kuehlung, QStringLiteral("1.1.1 Messung"));
    messung->Key = 111;
    // The time is a fraction of a day: 10.5 / 24 = 0.4375, which is 10:30.
    cells.add(messung, wert, etTime, "MESS_ZEIT", emRequired)->SetValues(QVariant(), 10.5 / 24);
    cells.add(messung, bemerkung, etDate, "MESS_DATUM")->SetValues(QVariant(), QDate(2026, 3, 12));
    TovkMerkmalItem *reinigung = Tree.AddItem(hygiene, QStringLiteral("1.2 Reinigungsplan"));
    reinigung->Key = 12;
    cells.add(reinigung, ja, etCheck, "REIN_OK")->RadioGroup = 2;
    cells.add(reinigung, mangel, etCheck, "REIN_MANGEL")->RadioGroup = 2;
    cells.add(reinigung, wert, etInt, "REIN_ANZAHL", emRecommended)->SetValues(QVariant(), 3);
    cells.add(reinigung, bemerkung, etMemo, "REIN_MEMO")
        ->SetValues(QStringLiteral("Plan hängt aus, die Reinigung der Abzugshaube ist seit drei Wochen nicht "
                                   "abgezeichnet.\nRücksprache mit der Küchenleitung."),
            QVariant());
    TovkMerkmalItem *betrieb = Tree.AddItem(nullptr, QStringLiteral("2 Betriebsart"));
    betrieb->Key = 2;
    TovkMerkmalItem *art = Tree.AddItem(betrieb, QStringLiteral("2.1 Festgestellte Betriebsart"));
    art->Key = 21;
    // Required, but given no value, so the checklist also holds a required cell that is still
    // empty.
    TovkMerkmalEditor *katalog = cells.add(art, bemerkung, etMatch, "BETRIEBSART", emRequired);
    katalog->MatchDef = QStringLiteral("A010108");
    cells.add(art, wert, etLabel, "HINWEIS")->SetValues(QStringLiteral("laut Katalog"), QVariant());
    Tree.EndUpdate();
    // Runs after the last editor is in, because risk type and points are set on an editor only
    // after it was added.
    Tree.Items().RefreshRiskPoints();
    Tree.ExpandAll();
}

} // namespace

void screenFeatureTree(ScreenShot &Shot)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Kontrollbericht"));
    window.resize(900, 480);
    auto *layout = new QVBoxLayout(&window);
    auto *tree = new TovkCustomMerkmalsBaum(&window);
    tree->setObjectName(QStringLiteral("mbKontrolle"));
    tree->SetConnection(GetDefaultConnection());
    auto *images = new TovkImageList(&window);
    // The order of the two Add calls matters: the arrow becomes image 0 and the warning sign image
    // 1, the indexes the buttons use below.
    images->Add(window.style()->standardPixmap(QStyle::SP_ArrowDown));
    images->Add(window.style()->standardPixmap(QStyle::SP_MessageBoxWarning));
    tree->setImages(images);
    TovkToolButton *expand = tree->ToolButtons().Add();
    expand->setHint(QStringLiteral("Alle aufklappen"));
    expand->setImageIndex(0);
    TovkToolButton *duty = tree->ToolButtons().Add();
    duty->setHint(QStringLiteral("Pflichtfelder"));
    duty->setImageIndex(1);
    layout->addWidget(tree);
    // Runs before the widths are set, because the columns are created in it.
    fillInspection(*tree);
    // As a form keeps them: the first entry belongs to no column.
    tree->setColWidths(QStringLiteral("0;230;30;50;45;55;120;230"));
    window.show();
    TovkMerkmalEditor *temperatur = nullptr;
    // fillInspection returns nothing, so the cell is found by its alias. The loop does not stop at
    // a hit; only one editor carries this alias.
    for (TovkMerkmalEditor *editor : tree->Editors().all())
        if (editor->Alias == QLatin1String("KUEHL_TEMP"))
            temperatur = editor;
    // The clerk edits the temperature in place.
    tree->Tree()->setFocus();
    // The cell is made current before the mode changes, so that editing starts on the temperature.
    tree->Tree()->setCurrentIndex(tree->shownRows()->indexOf(temperatur));
    tree->setMode(mmEdit);
    Shot.take(&window);
}
