#include "BenchChild.h"

#include "BenchDatabase.h"

#include <cstdio>
#include <filesystem>

double runChild(const char *option, const std::string &name)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = "'" + self + "' " + option + " '" + name + "'";
    FILE *child = popen(command.c_str(), "r");
    if (!child)
        benchFail(QString::fromStdString("cannot start " + command));
    double number = -1;
    if (std::fscanf(child, "%lf", &number) != 1)
        number = -1;
    if (pclose(child) != 0 || number < 0)
        benchFail(QString::fromStdString("the child " + std::string(option) + " " + name + " failed"));
    return number;
}
