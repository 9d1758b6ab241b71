#pragma once

// The text of the selection dialog's description panel: the user's own description under "Landeseigene
// Beschreibung" and the system's under "TAVEK-Beschreibung", separated by a line of 89 "-". The dialog shows it as
// rich text; the description texts go in as plain text, so that braces, backslashes and tags in them are shown as
// they are and never read as markup.

#include <QString>

// Empty when both texts are blank; the user's text only counts with ShowAnw.
QString matchDescriptionHtml(const QString &Beschreibung, const QString &BeschreibungAnw, bool ShowAnw);
