#pragma once

#include <QString>

// The text of a result code of the system library; 0 gives an empty text.
QString GetSysDllErrorText(int Code);
