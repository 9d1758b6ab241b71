#pragma once

// A measurement taken in a fresh child process of the same program: the program is started again with
// "<option> <name>", does the named work and prints one number, which the parent reads.

#include <string>

// The number the child printed; ends the program when the child fails.
double runChild(const char *option, const std::string &name);
