#pragma once

// Two or more ways of doing the same work, timed in turns in one process (A B A B ...), so that a neighbour on a
// shared machine slows every side alike. Each side runs once untimed to warm up, then a fixed number of times; a
// ratio is the median of one side over the median of another.

#include <functional>
#include <string>
#include <vector>

struct BenchVariant {
    std::string name;
    std::function<void()> run; // the timed work; the same fixed amount on every call
    std::function<void()> prepare = [] {}; // untimed, before every call of run (warm-up included)
};

// The seconds of one call of the variant's run, after its prepare.
double timed(const BenchVariant &variant);

// The median seconds of each variant, in the order given; prints each side's median and spread for a reader.
std::vector<double> runInterleaved(const std::string &path, const std::vector<BenchVariant> &variants, int repetitions);

// The median of each side's seconds, in the order given; prints each side's median and spread for a reader.
std::vector<double> reportMedians(
    const std::string &path, const std::vector<std::string> &names, const std::vector<std::vector<double>> &seconds);

// The line a script reads: "<path> ratio <r> goal <g>".
void printRatio(const std::string &path, double ratio, double goal);

// The common case: variants[0] against variants[1].
void benchRatio(const std::string &path, const std::vector<BenchVariant> &variants, int repetitions, double goal);

// Results nobody reads go here, so that the compiler keeps the work that made them.
inline volatile long long benchSink = 0;

double median(std::vector<double> values);
