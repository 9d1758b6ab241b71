/*
 * Times each round in a child of the same program and reduces the printed seconds to medians.
 * runIsolated hands the work names to runChildrenInTurns, and runIsolatedChild looks the name up
 * again in the child, so main has to call it before any normal benchmark.
 */
#include "BenchIsolated.h"

#include "BenchChild.h"
#include "BenchDatabase.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr char childOption[] = "--timed";

} // namespace

std::vector<BenchVariant> variantsOf(const std::vector<BenchWork> &works)
{
    std::vector<BenchVariant> variants;
    // Each setUp runs here, before the caller times anything, so what the works hold exists side
    // by side.
    for (const BenchWork &work : works)
        variants.push_back({ work.name, work.setUp() });
    return variants;
}

bool runIsolatedChild(int argc, char **argv, const std::vector<BenchWork> &works)
{
    if (argc != 3 || std::strcmp(argv[1], childOption) != 0)
        return false;
    for (const BenchWork &work : works)
        if (work.name == argv[2]) {
            // Only the named work is set up, so the child carries nothing of the others.
            const BenchVariant variant { work.name, work.setUp() };
            timed(variant);
            std::printf("%.6f\n", timed(variant));
            return true;
        }
    benchFail(QString::fromStdString(std::string("no timed work named ") + argv[2]));
}

std::vector<double> runIsolated(const std::string &path, const std::vector<BenchWork> &works, int repetitions)
{
    std::vector<std::string> names;
    for (const BenchWork &work : works)
        names.push_back(work.name);
    return reportMedians(path, names, runChildrenInTurns(childOption, names, repetitions));
}
