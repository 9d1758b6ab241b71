#pragma once

// Settings given to a form as a whole: its connection, flat buttons and pages, properties from a text, and the
// details part of a dialog.

#include <QString>

class QAbstractButton;
class QWidget;
class TLocalConnection;

// What takes the form's connection besides its data sets: the standard form itself and the match edits.
class IovkConnectionUser {
public:
    virtual ~IovkConnectionUser() = default;
    virtual void setConnection(TLocalConnection *Connection) = 0;
};

// With a connection: the form's client data sets (provider "p0" when they have none), its connection users and the
// form itself when it is one; splitters without an ini file get "GloIniFile" when splitter positions are stored.
int formSetConnection(QWidget *Form, TLocalConnection *Connection);
void ctrlSetButtonsFlat(QWidget *Container, bool bFlat);
// Flat tabs for the page controls whose tabs are on top.
void formSetPageControlsFlat(QWidget *Form, bool bFlat);
// Lines "component.Property=value" (CR LF between lines); only the form's own controls, only Boolean, integer and
// enumeration properties (name without case) and only numeric values are applied. True when every line with a
// point was applied.
bool formApplyComponentProps(QWidget *Form, const QString &Text);
// ">>" on the button shows the details panel at the expanded height, "<<" hides it at the collapsed one.
void dlgToggleDetails(
    QWidget *Dialog, QAbstractButton *Button, QWidget *Panel, int ExpandedHeight, int CollapsedHeight);
