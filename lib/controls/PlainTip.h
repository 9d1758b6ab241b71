#pragma once

// A tooltip that names outside data (records, files): Qt takes a tip holding a tag as markup, which hides the rest
// of it or loads the file an image names. The tip shows the text as it is; an empty text stays empty, no tip.

#include <QString>

QString plainTip(const QString &text);
