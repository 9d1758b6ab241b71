// tavek-host: loads a plug-in from the program's plug-in folder and calls it (host/HostRun.h).

#include "host/HostRun.h"

int main(int argc, char *argv[])
{
    return hostProgramMain(argc, argv, runTavekHost);
}
