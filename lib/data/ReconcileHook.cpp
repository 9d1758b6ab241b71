#include "lib/data/ReconcileHook.h"

namespace {

// Made on first use, so that the dialogs library may install it while the program's statics are made.
TReconcileDialog &installed()
{
    static TReconcileDialog dialog;
    return dialog;
}

} // namespace

void setReconcileDialog(TReconcileDialog Dialog)
{
    installed() = std::move(Dialog);
}

const TReconcileDialog &reconcileDialog()
{
    return installed();
}
