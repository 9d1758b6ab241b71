#pragma once

// The collator of the text order that clerks see in grids and trees: German (a fixed "de_DE", never the process
// locale), case-insensitive.

class QCollator;

const QCollator &GermanCollator();
