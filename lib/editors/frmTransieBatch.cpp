// Batch mode of the transport dialog: a transport batch file run for export.
#include "lib/editors/frmTransie.h"

#include "lib/foundation/qzvMessages.h"

bool TfrmTransie::runBatchExport()
{
    ShowNotAvailable();
    return false;
}
