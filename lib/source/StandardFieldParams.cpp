/*
 * Copies the switches between data sources and has the filters applied again when a show switch is
 * set. Assign writes the fields directly, because the setters would call fRefilter halfway through
 * the copy.
 */
#include "lib/source/StandardFieldParams.h"

TovkStandardFieldParams::TovkStandardFieldParams(TovkDatasource *DataSource, std::function<void()> Refilter)
    : fDataSource(DataSource)
    , fRefilter(std::move(Refilter))
{
}

void TovkStandardFieldParams::Assign(const TovkStandardFieldParams &Source)
{
    fEnabled = Source.fEnabled;
    fHasFieldID = Source.fHasFieldID;
    fHasFieldSID = Source.fHasFieldSID;
    fHasFieldDeleted = Source.fHasFieldDeleted;
    fHasFieldLfdNr = Source.fHasFieldLfdNr;
    fCheckSystemFields = Source.fCheckSystemFields;
    fShowDeleted = Source.fShowDeleted;
    fShowInactive = Source.fShowInactive;
    fFBFilterActive = Source.fFBFilterActive;
    fMDFilterActive = Source.fMDFilterActive;
    fZBFilterActive = Source.fZBFilterActive;
    fFB = Source.fFB;
    fLfdNrActive = Source.fLfdNrActive;
    fFieldNameLfdNr = Source.fFieldNameLfdNr;
}

void TovkStandardFieldParams::setShowDeleted(bool Value)
{
    // Stored before the callback runs, so that the filters see the new value. While disabled it is
    // only stored, and setEnabled does not refilter later.
    fShowDeleted = Value;
    if (fEnabled && fDataSource && fRefilter)
        fRefilter();
}

void TovkStandardFieldParams::setShowInactive(bool Value)
{
    fShowInactive = Value;
    if (fEnabled && fRefilter)
        fRefilter();
}
