#pragma once

// Peak memory of a piece of work, each measurement in a fresh child process of the same program: the heap a
// process has grown and freed before would hide the peak of the next work. The child is started again with
// "--memory <name>"; it sets up what the work needs, resets the kernel's peak mark (clear_refs), takes its
// resident size as the start, does the work and reports its peak resident size (VmHWM) above the start.

#include <functional>
#include <string>
#include <vector>

class MemoryProbe {
public:
    // Resets the peak mark to the present resident size and remembers it as the start.
    void start();
    // Peak resident bytes since start().
    long long peakAboveStart() const;

private:
    long long m_start = 0;
};

struct MemoryWork {
    std::string name;
    std::function<void(MemoryProbe &)> run; // sets up, calls probe.start(), does the work
};

// In a child started by measurePeaks: runs the named work, prints its peak and returns true (main then ends).
bool runMemoryChild(int argc, char **argv, const std::vector<MemoryWork> &works);

// The median peak bytes of each named work, the children started in turns (A B A B ...).
std::vector<double> measurePeaks(const std::string &path, const std::vector<std::string> &names, int repetitions);
