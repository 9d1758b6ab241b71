#pragma once

// The update-error dialog as the client data set's first handler reaches it: the dialogs library above installs
// it as soon as it is linked into a program; without it the handler records the error and skips the record.

#include "platform/dataset/DataPacket.h"

#include <functional>

class TDataSet;

using TReconcileDialog = std::function<TReconcileAction(TDataSet *DataSet, TUpdateKind UpdateKind, EReconcileError &E)>;

void setReconcileDialog(TReconcileDialog Dialog);
const TReconcileDialog &reconcileDialog();
