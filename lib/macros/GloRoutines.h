#pragma once

// Small global routines of the framework: the help file, the filter definition files, the data-level admin rights,
// the user's caption and the file and about texts. The access levels are in AccessLevels.h.

#include <QString>

class TovkCustomConnection;

// Opens GloHelpPath + Name + ".pdf" with its program; a missing file is shown.
void openHelpFile(const QString &Name);
// <resources folder>/Sub/Sub_Code.ini, found without regard to letter case; true when it exists. False without a
// configured resources folder and for a sub-folder or code holding "/", "\\" or "..".
bool getFilterDefFile(const QString &Sub, const QString &Code, QString &Path);
// Sets the data-level admin rights to the letters ("%" when blank), or to all; the data-level query rights after.
QString setFBDataAdmin(const QString &Letters);
QString setFBDataAdminAll();
bool isMakerUser();
bool useODAC(TovkCustomConnection *Connection);
// Letters holding "-" as they are; else the host's short text, "Alle" as "(Alle Fachbereiche)".
QString getFBShortText(const QString &Letters);
// GloUser with "***", "**" or "*" for the three kinds of administrator.
QString getUserCaption();
QString getFileInfoText();
QString getAboutContactText();
