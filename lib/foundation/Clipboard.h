#pragma once

// The clipboard of the window system; a failure is reported as an error.

#include <QString>

void SetClipboardText(const QString &text);
