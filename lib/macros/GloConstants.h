#pragma once

// The constant macros of texts: global parameters of the log-on, today's date and time in their forms, paths
// and the user's own codes, in the plain form "::name::" and the block form "<:name:>".

#include <QString>

// The constants replaced; with Escape the flagged ones (and the user codes) get a backslash before every
// character, the literal form of edit masks; with Pad KFZ and GKZ2_KZ are cut or padded to 3 characters.
// Without Escape the text is SQL: the user codes, which come from a record, enter it as data.
QString strReplaceGloConst(const QString &Text, bool Escape, bool Pad);
// The constants of a text that is no SQL (an argument of an action macro: a file name, a program argument), every
// value as it is; the user codes are those of the log-on.
QString strReplaceGloConstInArgument(const QString &Text);
// USER_KZ and USER_NR of the user record Key of VIS_D010200 (the log-on's GloUserD010200_ID when empty); for no
// record key the log-on's GloD010200_KZ and GloD010200_CODE.
QString strReplaceUserCode(const QString &Text, const QString &Key, bool Escape);
