#pragma once

// The question with three choices (the choice dialog's first item preselected, no cancel button) that also works
// where no window can be answered.

#include <QString>

// Shows the choice dialog with the ";"-lists Items and Hints and returns the 1-based number of the chosen item (0
// when the dialog is closed without one). A program without widgets, or one whose user-interaction service runs
// unattended, asks the service instead: Yes, No and Cancel stand for the three items, whose hints (else their
// names) the question lists, and a service that cannot ask gives the third.
int AskChoiceOfThree(const QString &Caption, const QString &Text, const QString &Items, const QString &Hints);
