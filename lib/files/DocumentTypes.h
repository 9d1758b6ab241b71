#pragma once

// Which files may be handed to the desktop's opener when their name or content comes from stored data: only
// documents of the types listed here, and never a file marked executable (the shell would start it as a
// program whatever its name says).

#include <QString>

// True for an existing, non-executable file whose extension (any case) names a document type of the list.
bool isOpenableDocument(const QString &fileName);
// The refusal shown when a file is not such a document.
QString notADocumentText(const QString &fileName);
