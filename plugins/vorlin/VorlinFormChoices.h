#pragma once

// The user's choices that the import wizard and the district dialog keep between calls (user parameters of
// "Formulare"/"OVK_BTR_VORLIN"), and the rule that decides whether the document-management box may be changed.

struct VorlinFormChoices {
    bool ShowBetriebsstaette = false;
    bool DokuVerw_hinzufuegen = false;
    bool WZG_BEZ = false;
};

VorlinFormChoices loadVorlinFormChoices();
void storeVorlinFormChoices(const VorlinFormChoices &Choices);

// The district dialog keeps only the document-management choice.
bool loadDocumentChoice();
void storeDocumentChoice(bool Add);

// The document-management box as it opens: off and locked when reports are not saved as documents at all, on and
// locked when the installation always files them as PDF, else the stored choice.
struct DocumentChoiceBox {
    bool checked = false;
    bool enabled = true;
};
DocumentChoiceBox documentChoiceBox(bool Stored);
