#pragma once

// Writing a data source's changes back, or dropping them: the request that opened the client data set is sent
// again with update mode on, so that the provider knows the statement and its table, and the change log is
// applied without a limit of errors. Refused records stay in the change log and are counted in GloReconcileNum.

#include <QString>

class TDataSet;
class TovkCustomConnection;
class TovkDatasource;

// Mode "J" saves, "j" saves and reloads, "N" (any case) discards, anything else asks. Nothing happens while the
// change count plus one is below MinChanges (2 or more). Result: 0 saved or nothing to do, the count of refused
// records, 1 after discarding, 99 cancelled, -1 outside the default mode; GloReconcileCode instead when a
// reconcile handler set it.
int apply_updates(TovkCustomConnection *Connection, TovkDatasource *DataSource, const QString &Mode, int MinChanges);
// Mode "j" (Reload) or "J" when the data set is open; otherwise the reconcile parameters are cleared and 0 comes.
int apply_updates_ds(TovkCustomConnection *Connection, TovkDatasource *DataSource, bool Reload);
// Lets the data controls of a record being edited or inserted hand over what they hold, before a save pauses them: a
// post with the controls off would pass over an edit left with a text that is no value and save the record without
// it (the edit raises its error instead). True when the record is being edited or inserted.
bool takeEditsFromControls(TDataSet *Data);
// "Speichern und Weiter" 0, "Änderungen verwerfen und Weiter" 1, "Abbrechen" or a closed dialog 99.
int ask_save_changes();
