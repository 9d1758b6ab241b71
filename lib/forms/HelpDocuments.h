#pragma once

// The help files, manuals and FAQ of the forms: documents in the help folder, opened with the desktop's program.

#include <QString>

// GloHelpPath + File when that file exists, else File as written.
QString helpFolderFile(const QString &File);
// Whether File is a document of a kind the help opens (pdf, htm, html, txt, odt, doc, docx, rtf).
bool isHelpDocument(const QString &File);
// Opens File when it exists and is such a document; a program or script is refused with a message, since the
// desktop's opener would start it.
bool openHelpDocument(const QString &File);
