/*
 * Holds one set of dialog routines for the process and forwards calls to it, giving a neutral
 * result where a routine is empty.
 */
#include "lib/plugin/DialogHooks.h"

namespace {

TDialogHooks &installed()
{
    // Built at first use, so hooks can be installed even during static initialisation.
    static TDialogHooks hooks;
    return hooks;
}

} // namespace

void setDialogHooks(TDialogHooks hooks)
{
    installed() = std::move(hooks);
}

const TDialogHooks &dialogHooks()
{
    return installed();
}

void callFreeMatchDialog()
{
    if (installed().freeMatchDialog)
        installed().freeMatchDialog();
}

bool callExecuteLoginNew(QWidget *Owner, const QString &Caption, const QString &Mode, QString &Name, QString &Password,
    const QString &Explanation, bool AllowEmptyPassw, bool KeepCase)
{
    if (!installed().executeLoginNew)
        return false;
    return installed().executeLoginNew(Owner, Caption, Mode, Name, Password, Explanation, AllowEmptyPassw, KeepCase);
}
