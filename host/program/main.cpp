// tavek-host: loads a plug-in from the program's plug-in folder and calls it (host/HostRun.h).

#include "host/HostRun.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Qt reads options of its own from the command line, "--plugin" among them: it gets the program name only.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("tavek"));
    installHostProgram();
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runTavekHost(arguments, out, err);
}
