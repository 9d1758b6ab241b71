#pragma once

// Values handed to a data request as its bind values: each value whole, whatever it holds (";" included).

#include <QStringList>

// The values joined by the character 2, which always separates them; that character itself cannot be bound.
QString boundValues(const QStringList &Values);
