/*
 * Shows the updater's two windows: the main form, given the running program's directory and a log
 * of fixed sample text, and the structure update form just as it is constructed.
 */
#include "apps/screens/ScreensUpdate.h"

#include "apps/screens/ScreenShot.h"
#include "apps/update/StrukturUpdate_Frm.h"
#include "apps/update/updateMainFrm.h"

#include <QCoreApplication>
#include <QPlainTextEdit>

void screenUpdateMain(ScreenShot &Shot)
{
    TUpdateMain_Frm form(QCoreApplication::applicationDirPath());
    form.edProtokoll->setPlainText(QStringLiteral("Datenbank: tavek\nStrukturversion 1.0, neue Version 1.1\n"
                                                  "Skript 0034_menu_object_columns.sql ausgeführt."));
    Shot.take(&form);
}

void screenStructureUpdate(ScreenShot &Shot)
{
    TStrukturUpdateFrm form(nullptr);
    Shot.take(&form);
}
