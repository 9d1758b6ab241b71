#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

// Prints, after the usual table, how much slower each benchmark is than its named reference.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // pairs: (benchmark, reference) by name
    explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs)
        : m_pairs(std::move(pairs))
    {
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        // Names carry their arguments ("BM_X/min_time:2.000"); the pairs name the function.
        for (const Run &run : runs)
            m_times[run.benchmark_name().substr(0, run.benchmark_name().find('/'))] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto &[name, reference] : m_pairs)
            if (m_times.count(name) && m_times.count(reference) && m_times[reference] > 0)
                GetOutputStream() << name << " / " << reference << " = " << m_times[name] / m_times[reference] << "\n";
    }

private:
    std::vector<std::pair<std::string, std::string>> m_pairs;
    std::map<std::string, double> m_times;
};

inline int runWithRatios(int argc, char **argv, std::vector<std::pair<std::string, std::string>> pairs)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
