#pragma once

// What the F7 support keys of forms and dialogs tell: the names of forms, controls and fields, put on the
// clipboard and shown.

#include <QString>

// "TABLE.FIELD" upper-cased with the table's prefix up to its first "_" dropped ("vis_s5200.code" is
// "S5200.CODE"), or "???." + the path when it names no table.
QString fieldPathText(const QString &Path);
void copyAndShow(const QString &Text);
