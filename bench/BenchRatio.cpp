/*
 * Times callables and reduces their seconds to medians and ratios. benchRatio goes through
 * runInterleaved, which collects the seconds from timed and passes them to reportMedians; rounds
 * timed in child processes enter at reportMedians directly.
 */
#include "BenchRatio.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // The values 1, 2, 4, 9 give mid = 2 and (2 + 4) / 2 = 3; for 1, 2, 9 mid = 1 picks 2.
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double timed(const BenchVariant &variant)
{
    variant.prepare();
    // steady_clock does not jump when the system time is adjusted during a round.
    const auto start = std::chrono::steady_clock::now();
    variant.run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::vector<double> runInterleaved(const std::string &path, const std::vector<BenchVariant> &variants, int repetitions)
{
    for (const BenchVariant &variant : variants)
        timed(variant);
    std::vector<std::vector<double>> seconds(variants.size());
    // The rounds are the outer loop: swapped, the order would be A A A B B B, and a slow spell
    // could hit one side alone.
    for (int round = 0; round < repetitions; ++round)
        for (size_t i = 0; i < variants.size(); ++i)
            seconds[i].push_back(timed(variants[i]));

    std::vector<std::string> names;
    for (const BenchVariant &variant : variants)
        names.push_back(variant.name);
    return reportMedians(path, names, seconds);
}

std::vector<double> reportMedians(
    const std::string &path, const std::vector<std::string> &names, const std::vector<std::vector<double>> &seconds)
{
    std::vector<double> medians;
    for (size_t i = 0; i < names.size(); ++i) {
        // low and high are dereferenced below, so each side needs at least one value: repetitions
        // must be 1 or more.
        const auto [low, high] = std::minmax_element(seconds[i].begin(), seconds[i].end());
        medians.push_back(median(seconds[i]));
        std::printf("# %s: %s median %.1f ms (%.1f .. %.1f) of %zu\n", path.c_str(), names[i].c_str(),
            medians.back() * 1e3, *low * 1e3, *high * 1e3, seconds[i].size());
    }
    std::fflush(stdout);
    return medians;
}

void printRatio(const std::string &path, double ratio, double goal)
{
    std::printf("%s ratio %.2f goal %g\n", path.c_str(), ratio, goal);
    std::fflush(stdout);
}

void benchRatio(const std::string &path, const std::vector<BenchVariant> &variants, int repetitions, double goal)
{
    const std::vector<double> medians = runInterleaved(path, variants, repetitions);
    // Needs two variants; further ones are timed but stay out of the ratio. Medians of 0.3 s and
    // 0.2 s give 1.50, so above 1 the first side is slower. A second median of 0 gives 0 instead
    // of a division by zero.
    printRatio(path, medians[1] > 0 ? medians[0] / medians[1] : 0, goal);
}
