#pragma once

// The form dictionary (vis_s0141): per form, rules that declare controls desired or mandatory, disable or hide
// them, and describe each field. Read on the default connection; form and control names compared upper-cased.

#include "lib/controls/ControlColors.h"

#include <QList>
#include <QString>

class QWidget;

struct TFormDictionaryRule {
    QString CtrlName;
    int PflichtModus = 0;
    int VisibleModus = 1;
};

// The rules of the form; false when the query failed.
bool readFormDictionary(const QString &FormName, QList<TFormDictionaryRule> &Rules);

// The control a rule names: a control of the form, or with a point a frame (or other container) of the form and a
// control within it; nil when there is none.
QWidget *dictionaryControl(QWidget *Form, const QString &CtrlName);

// The colour a control had before the dictionary first coloured it, kept with the control while it lives.
void keepDictionaryColor(QWidget *Control);
// Puts the kept colour back (font colour window text); nothing when none was kept.
void restoreDictionaryColor(QWidget *Control);

// The dictionary's name of a control: its name (its parent's when it has none), after the names of up to three
// enclosing frames, each followed by a point; empty when no name is found.
QString dictionaryNameOf(const QWidget *Control);

// Caption and description of the live rule for the control; false when there is none or the query failed.
bool readFieldDescription(const QString &FormName, const QString &CtrlName, QString &Caption, QString &Description);
