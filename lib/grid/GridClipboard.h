#pragma once

// The cells a grid or tree list puts on the clipboard, as a spreadsheet reads them when pasted.

#include <QString>

// A cell with a tab, a line break or a double quote in double quotes, its quotes doubled; other cells as they are.
QString ClipboardCell(const QString &text);
