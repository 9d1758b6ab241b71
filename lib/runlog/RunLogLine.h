#pragma once

// The line that a run log gives its simple loggers: time stamp, level prefix, text, and the infos and counters
// shaped by the level's line format.

#include <QString>

// How a line format is applied.
enum TovkFormatStyle { fsty_Auto, fsty_FormatStr, fsty_TavekStyle };

// A style other than fsty_Auto is kept; fsty_Auto becomes fsty_TavekStyle for a format with "::" or without
// "%s" and "%d", else fsty_FormatStr.
TovkFormatStyle CalcFormatStyle(TovkFormatStyle _FormatStyle, const QString &_sFormat);

// "Warnung: ", "Warnung (intern): ", "Fehler: ", "Schwerer Fehler: " for 2 to 5, empty for the others; Valid
// is false for a level below 0 or above 6.
QString runLogLevelPrefix(int Level, bool &Valid);

struct RunLogValues {
    QString Info[4];
    int Count[4] = { 0, 0, 0, 0 };
};

// The infos and counters of a line. A blank format: each info and a blank, then each counter above 0 and a blank.
// fsty_FormatStr: the format applied to the eight values and a blank; raises EConvertError when a placeholder
// does not fit its value. fsty_TavekStyle: "::INFO1::" .. "::COUNT4::" replaced, without regard to case.
QString runLogValuesText(const QString &LineFormat, TovkFormatStyle Style, const RunLogValues &Values);
