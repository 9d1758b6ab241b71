#pragma once

// The character case of a line edit: typed or pasted text is turned to the chosen case as it arrives, so that what
// the edit holds is what the user sees.

class QLineEdit;

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

// Replaces the edit's case rule; ecNormal removes it. The edit's text is converted at once.
void setEditCharCase(QLineEdit *Edit, TEditCharCase CharCase);
TEditCharCase editCharCase(const QLineEdit *Edit);
