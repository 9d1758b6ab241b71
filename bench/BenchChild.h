#pragma once

// Measurements taken in fresh child processes of the same program: the program is started again with
// "<option> <name>", does the named work and prints one number, which the parent reads.

#include <string>
#include <vector>

// The numbers the children printed, per name in the order given; the children are started in turns (A B A B ...),
// repetitions rounds. Ends the program when a child fails.
std::vector<std::vector<double>> runChildrenInTurns(
    const char *option, const std::vector<std::string> &names, int repetitions);
