#pragma once

// The texts of the reject command.

#include <QString>

// The result after the user agreed to reject Selected notices, of which Deleted were rejected.
QString rejectResultText(int Selected, int Deleted);
// The result when the rejecting stopped for Reason, a sentence, after Deleted of Selected notices.
QString rejectStoppedText(int Selected, int Deleted, const QString &Reason);
// The question before rejecting Selected open notices.
QString rejectQuestion(int Selected);
