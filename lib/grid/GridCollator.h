#pragma once

// The collator of the grid's text order: German (a fixed "de_DE", never the process locale), case-insensitive.

class QCollator;

const QCollator &GermanGridCollator();
