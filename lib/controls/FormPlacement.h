#pragma once

// A form's window placement kept per user under a key: "width;height;left;top;Normal|Maximized" in the user
// parameters "Formulare"/"View", or, when the installation runs stand-alone ("GloStandAlone"), in section "View" of
// the ini file named by "GloIniFile".

#include <QString>

class QWidget;

// Reads the stored placement (Default when nothing is stored) and returns it; with bApply it is applied, and
// without any a form in the normal state is fitted to the desktop and, with bCenter, centred.
QString formRestorePosition(QWidget *Form, const QString &Key, const QString &Default, bool bApply, bool bCenter);
// Stores the form's placement; a maximised form keeps the normal size and position stored before.
void formSavePosition(QWidget *Form, const QString &Key);
