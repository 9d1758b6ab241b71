// The update-error handler in a program without windows: nobody can be asked, so the record is skipped.
#include "lib/dialogs/ReconcileDlg.h"

#include "platform/dataset/PacketDataSet.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedHost.h"

#include <gtest/gtest.h>

TEST(ReconcileWithoutWindows, theRecordIsSkippedAndTheErrorRecordedEvenWithReconcileActive)
{
    ScopedHost host;
    host->SetGloParamBool("GloReconcileActive", true);
    TDeltaPacket delta;
    delta.Fields = { { "ID", TFieldType::ftInteger } };
    delta.Changes = { { TUpdateKind::ukInsert, { QVariant() }, { 1 } } };
    TDeltaDataSet view;
    view.OpenDelta(delta);
    EReconcileError error(QStringLiteral("ORA-02291: integrity constraint (FK_X) violated - parent key not found\n"));
    EXPECT_EQ(HandleReconcileError(&view, TUpdateKind::ukInsert, &error), TReconcileAction::raSkip);
    EXPECT_EQ(host->storedGloParam("GloReconcileCode"), "2291");
}
