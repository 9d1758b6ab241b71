#pragma once

// What the data layer uses of the dialogs library above it: the release of the shared record-selection dialog
// at the end of a plug-in call and the log-in dialog (mode "E": the password of an e-mail attachment). The data
// layer cannot include the dialogs, so the dialogs library installs its routines here.

#include <QString>

#include <functional>

class QWidget;

struct TDialogHooks {
    // FreeMatchDialog of the dialogs library.
    std::function<void()> freeMatchDialog;
    // ExecuteLoginNew of the dialogs library: true when the dialog was closed with OK.
    std::function<bool(QWidget *Owner, const QString &Caption, const QString &Mode, QString &Name, QString &Password,
        const QString &Explanation, bool AllowEmptyPassw, bool KeepCase)>
        executeLoginNew;
};

// Installs the routines; an empty routine stays unassigned.
void setDialogHooks(TDialogHooks hooks);
const TDialogHooks &dialogHooks();

// Frees the shared record-selection dialog; nothing to do while no dialogs library is installed, as then no such
// dialog can exist.
void callFreeMatchDialog();
// Shows the log-in dialog; without a dialogs library no one can answer, which counts as Cancel (false, Name and
// Password unchanged).
bool callExecuteLoginNew(QWidget *Owner, const QString &Caption, const QString &Mode, QString &Name, QString &Password,
    const QString &Explanation, bool AllowEmptyPassw, bool KeepCase);
