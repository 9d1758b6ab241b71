#pragma once

// Ways of doing the same large work, each round in a fresh child process of the same program, the children started
// in turns (A B A B ...). In one process, a read of a million rows runs on the pages that the other side's round left
// mapped, and is spared the page faults it pays in a program of its own: alone, a plain libpq read of a million rows
// faults its whole result in again on every round (146,000 pages); beside the reader it is measured against, not one.
// Reads of 100,000 rows stay in one process: after the first round the plain side faults no page there and ours few
// (about 1,200 a round at most), so both are timed warm. Alone, the plain read of 100,000 rows, too, faults its
// result in again on every round.
// The child is started with "--timed <name>"; it sets the work up, does it once untimed, as runInterleaved warms up,
// and prints the seconds of the second time.

#include "BenchRatio.h"

#include <functional>
#include <string>
#include <vector>

// One way of doing the work, set up in the process that times it.
struct BenchWork {
    std::string name;
    std::function<std::function<void()>()> setUp; // untimed: returns the work to time
};

// The works set up in this process, for runInterleaved.
std::vector<BenchVariant> variantsOf(const std::vector<BenchWork> &works);

// In a child started by runIsolated: times the named work, prints its seconds and returns true (main then ends).
bool runIsolatedChild(int argc, char **argv, const std::vector<BenchWork> &works);

// The median seconds of each work, in the order given; prints each side's median and spread for a reader.
std::vector<double> runIsolated(const std::string &path, const std::vector<BenchWork> &works, int repetitions);
