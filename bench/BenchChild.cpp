/*
 * Runs this program again for each measurement and collects the numbers the children print.
 */
#include "BenchChild.h"

#include "BenchDatabase.h"

#include <cstdio>
#include <filesystem>

namespace {

double runChild(const char *option, const std::string &name)
{
    // Resolved here because popen goes through a shell, where /proc/self/exe would name the shell.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = "'" + self + "' " + option + " '" + name + "'";
    FILE *child = popen(command.c_str(), "r");
    if (!child)
        benchFail(QString::fromStdString("cannot start " + command));
    double number = -1;
    if (std::fscanf(child, "%lf", &number) != 1)
        number = -1;
    // A measurement must be zero or more: -1 marks a missing number, and a child that printed one
    // but exited with an error fails too.
    if (pclose(child) != 0 || number < 0)
        benchFail(QString::fromStdString("the child " + std::string(option) + " " + name + " failed"));
    return number;
}

} // namespace

std::vector<std::vector<double>> runChildrenInTurns(
    const char *option, const std::vector<std::string> &names, int repetitions)
{
    std::vector<std::vector<double>> numbers(names.size());
    // Indexed as numbers[name][round].
    for (int round = 0; round < repetitions; ++round)
        for (size_t i = 0; i < names.size(); ++i)
            numbers[i].push_back(runChild(option, names[i]));
    return numbers;
}
