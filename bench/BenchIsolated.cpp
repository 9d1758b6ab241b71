#include "BenchIsolated.h"

#include "BenchChild.h"
#include "BenchDatabase.h"

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

constexpr char childOption[] = "--timed";

} // namespace

std::vector<BenchVariant> variantsOf(const std::vector<BenchWork> &works)
{
    std::vector<BenchVariant> variants;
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
            const std::function<void()> run = work.setUp();
            run();
            const auto start = std::chrono::steady_clock::now();
            run();
            std::printf("%.6f\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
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
