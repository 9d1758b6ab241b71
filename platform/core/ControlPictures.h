#pragma once

#include <QString>

// The text as a terminal may show it: texts from records and files may hold an escape sequence, which the terminal
// would obey (title, clearing, clipboard), or a carriage return that writes over the line. A line break CR LF
// becomes a line feed; any other control character than tab and line feed becomes its picture (U+2400 + code, DEL
// U+2421), a C1 one the replacement character.
QString withControlPictures(QString Text);
