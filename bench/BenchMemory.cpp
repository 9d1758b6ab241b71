/*
 * Measures peak memory from the kernel's figures in /proc/self. measurePeaks has the children
 * started and takes the medians; in a child, runMemoryChild hands a probe to the named work, which
 * calls start() after its own set-up. The peak is read after the work returns and still counts
 * memory freed by then.
 */
#include "BenchMemory.h"

#include "BenchChild.h"
#include "BenchDatabase.h"
#include "BenchRatio.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

constexpr char childOption[] = "--memory";

// A "Vm...:  1234 kB" line of /proc/self/status, in bytes.
long long statusBytes(const char *key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t keyLength = std::strlen(key);
    // The colon test keeps a key from matching a longer one that begins with it. "VmHWM:   2048
    // kB" gives 2048 * 1024 = 2,097,152.
    while (std::getline(status, line))
        if (line.compare(0, keyLength, key) == 0 && line.size() > keyLength && line[keyLength] == ':')
            return std::atoll(line.c_str() + keyLength + 1) * 1024;
    benchFail(QStringLiteral("no %1 in /proc/self/status").arg(QLatin1String(key)));
}

} // namespace

// The unnamed stream is closed at the end of its statement, so the reset reaches the kernel before
// VmRSS is read.
void MemoryProbe::start()
{
    // "5" resets the peak resident size to the present one.
    std::ofstream("/proc/self/clear_refs") << "5";
    m_start = statusBytes("VmRSS");
}

// Without a start() before it, m_start is 0 and the result is the peak of the whole process.
long long MemoryProbe::peakAboveStart() const
{
    return statusBytes("VmHWM") - m_start;
}

bool runMemoryChild(int argc, char **argv, const std::vector<MemoryWork> &works)
{
    if (argc != 3 || std::strcmp(argv[1], childOption) != 0)
        return false;
    for (const MemoryWork &work : works)
        if (work.name == argv[2]) {
            MemoryProbe probe;
            work.run(probe);
            std::printf("%lld\n", probe.peakAboveStart());
            return true;
        }
    benchFail(QString::fromStdString(std::string("no memory work named ") + argv[2]));
}

std::vector<double> measurePeaks(const std::string &path, const std::vector<std::string> &names, int repetitions)
{
    const std::vector<std::vector<double>> bytes = runChildrenInTurns(childOption, names, repetitions);
    std::vector<double> medians;
    for (size_t i = 0; i < names.size(); ++i) {
        // bytes[i] holds one figure per child of names[i]. The printed MB are 10^6 bytes:
        // 52,428,800 shows as 52.4.
        medians.push_back(median(bytes[i]));
        std::printf("# %s: %s peak above start %.1f MB (median of %d children)\n", path.c_str(), names[i].c_str(),
            medians.back() / 1e6, repetitions);
    }
    std::fflush(stdout);
    return medians;
}
