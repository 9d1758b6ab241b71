// tavek-screens: renders every window of the system into a folder of pictures (apps/screens/ScreenRun.h).

#include "apps/screens/ScreenRun.h"
#include "host/HostRun.h"

int main(int argc, char *argv[])
{
    return hostProgramMain(argc, argv,
        [](const QStringList &Arguments, QTextStream &, QTextStream &Err) { return runScreens(Arguments, Err); });
}
