#pragma once

// The build lines of the info dialog.

#include <QString>

QString MemoryManagerInfo();
QString BuildOptionsText();
