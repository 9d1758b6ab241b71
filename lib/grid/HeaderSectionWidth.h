#pragma once

// The width of a header's section. A hidden section keeps the width it had when it was shown, which the header only
// tells while the section is shown; it is shown for the reading without a repaint.

class QHeaderView;

int headerSectionWidth(QHeaderView &Header, int Section);
