// Batch mode of the transport dialog: a transport batch file run for export, with the dialog's import mode and
// switches.
#include "lib/editors/frmTransie.h"

#include "lib/selection/ovkMatchEdit.h"
#include "lib/transport/TransReplicaLib.h"
#include "lib/transport/TransportBatch.h"

#include <QCheckBox>

bool TfrmTransie::runBatchExport()
{
    if (!transportExportReplicaInit(
            conn, m_dsTemp, trReplica, sTableDef.trimmed().isEmpty() ? QStringLiteral("vis_s00 sid") : sTableDef))
        return false;
    dsTemp = m_dsTemp.get();
    const bool ok = transportBatchCheck(parentWidget(), conn, nullptr, dsTemp, sFile, false, chkAppend->isChecked(),
        chkAutoOpen->isChecked(), chkAutoZip->isChecked(), chkAutoEMail->isChecked(), true,
        edImportMode->Value().toInt(), false, QString(), true);
    dsTemp = nullptr;
    transportExportReplicaClose(m_dsTemp, trReplica, QString(), false, ok);
    return ok;
}
