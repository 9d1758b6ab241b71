#pragma once

// The positions that a filter definition's layout text gives its group boxes, question radios and fields, in pixels
// within the sheet or the group box: what the interpreter places its controls by.

#include "lib/filters/FilterValueReader.h"

#include <QString>
#include <QStringList>

struct TFilterRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct TFilterGroupLayout {
    QString section; // "group" and the number
    TFilterRect box;
    int fields = 0;
    bool questionGroup = false;
    // The sections of the question radios, numbered from 0; none unless the highest number is at least 1.
    QStringList questionSections;
};

// Group Number's box; a missing top (or -1) places it at PreviousBottom, the previous group's top plus height.
TFilterGroupLayout readGroupLayout(const TFilterValueReader &Reader, int Number, int PreviousBottom);
// The radio of question Number in a question group of GroupWidth.
TFilterRect questionRect(int Number, int GroupWidth);

struct TFilterFieldLayout {
    int typ = 2;
    bool hasLabel = false; // a separate label beside the input
    TFilterRect label;
    TFilterRect input;
    // The running vertical position for the next field of the group.
    int nextTop = 0;
};

// The first field of a group starts here.
inline constexpr int FirstFieldTop = 16;
// The field of Section at the running position RunningTop (its own top, when given, replaces it).
TFilterFieldLayout readFieldLayout(const TFilterValueReader &Reader, const QString &Section, int RunningTop);
