#pragma once

// Which files may be handed to the desktop's opener when their name or content comes from stored data: only
// documents of the types listed here, and never a file that the shell would start as a program whatever its name
// says (an executable machine program or script).

#include <QString>

// True for an existing file, no link and no program the shell would start, whose extension (any case) names a
// document type of the list.
bool isOpenableDocument(const QString &fileName);
// The refusal shown when a file is not such a document.
QString notADocumentText(const QString &fileName);
