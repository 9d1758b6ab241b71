/*
 * Opens the updater's window on the program's own folder and runs the event loop until the window
 * is closed.
 */
#include "apps/update/updateMainFrm.h"

#include "lib/foundation/QtTranslation.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    installGermanQtTranslation();
    QApplication::setApplicationDisplayName(QStringLiteral("Update TAVEK"));
    TUpdateMain_Frm form(QCoreApplication::applicationDirPath());
    form.show();
    return app.exec();
}
