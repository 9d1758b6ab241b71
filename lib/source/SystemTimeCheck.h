#pragma once

// The computer's clock compared with the database's at log-on. A difference is reported, never mended here:
// setting the clock is the system administration's task and needs rights the program must not hold.

#include "platform/core/DateTimeValue.h"

#include <functional>

class TovkCustomConnection;

// The computer's clock; a test puts a clock of its own in its place.
using ComputerClock = std::function<TDateTime()>;

// The largest difference still taken for the same time: a hundred-thousandth of a day (about 0.86 s), the unit in
// which the times are compared.
inline constexpr TDateTime SystemTimeTolerance = 1.0 / 100000;

bool systemTimesDiffer(TDateTime Computer, TDateTime Database);

// True when the configuration "app"/"CheckSystemTime" is off or both clocks agree. Otherwise the global parameter
// CheckSystemTimeResult names both times, with Ask the difference is shown as an error, and the result is false.
// A failed or empty request is shown as an error and gives false.
bool CheckSystemTime(TovkCustomConnection *Connection, bool Ask, const ComputerClock &Clock = nowDateTime);
