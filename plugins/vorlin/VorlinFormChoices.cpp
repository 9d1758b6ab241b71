/*
 * Reads and writes the stored choices as boolean user parameters through GlobalContext. The
 * loading and storing routines share the same identifiers, so a renamed one must change on both
 * sides or the saved value is no longer found.
 */
#include "plugins/vorlin/VorlinFormChoices.h"

#include "lib/data/GloParams.h"
#include "lib/foundation/ovkContext.h"

#include <QString>

namespace {

const QString Module = QStringLiteral("Formulare");
const QString Chapter = QStringLiteral("OVK_BTR_VORLIN");

// A choice that was never stored reads as false.
bool load(const char *Ident)
{
    return GlobalContext->GetParamBool(Module, Chapter, QLatin1String(Ident), false);
}

void store(const char *Ident, bool Value)
{
    GlobalContext->SetParamBool(Module, Chapter, QLatin1String(Ident), Value);
}

} // namespace

VorlinFormChoices loadVorlinFormChoices()
{
    // The values are assigned by position and must follow the field order of VorlinFormChoices.
    return { load("ShowBetriebsstaette"), load("DokuVerw_hinzufuegen"), load("WZG_BEZ") };
}

void storeVorlinFormChoices(const VorlinFormChoices &Choices)
{
    store("ShowBetriebsstaette", Choices.ShowBetriebsstaette);
    store("DokuVerw_hinzufuegen", Choices.DokuVerw_hinzufuegen);
    store("WZG_BEZ", Choices.WZG_BEZ);
}

bool loadDocumentChoice()
{
    return load("DokuVerw_hinzufuegen");
}

void storeDocumentChoice(bool Add)
{
    store("DokuVerw_hinzufuegen", Add);
}

DocumentChoiceBox documentChoiceBox(bool Stored)
{
    if (!gloBool(QStringLiteral("ReportSaveDocuments"), true))
        return { false, false };
    // Reached only when documents are saved at all, so that setting outranks this one.
    if (GlobalContext->GetConfigBool(QStringLiteral("VORLIN"), QStringLiteral("D0303_SAVE_AS_PDF"), false))
        return { true, false };
    return { Stored, true };
}
