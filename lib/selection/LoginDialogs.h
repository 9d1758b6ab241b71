#pragma once

// Installs the log-in dialogs where the lower layers ask for them: the name-and-password dialog of the dialog
// hooks and of the e-mail attachment password, the log-in with client choice of the object log-in, and the check
// that lets a data form started on its own make its user an administrator after a successful user check, and the
// log-on of the replication's direct connection.
void installLoginDialogs();
