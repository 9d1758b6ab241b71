#pragma once

// Settings given to a form as a whole: its connection, flat buttons and pages, properties from a text, and the
// details part of a dialog.

#include <QString>

class QAbstractButton;
class QWidget;
class TLocalConnection;
class TovkClientDataSet;
class TovkEditStyleController;

// What takes the form's connection besides its data sets: the standard form itself and the match edits.
class IovkConnectionUser {
public:
    virtual ~IovkConnectionUser() = default;
    virtual void setConnection(TLocalConnection *Connection) = 0;
};

// With a connection: the form's client data sets (provider "p0" when they have none), its connection users and the
// form itself when it is one; splitters without an ini file get "GloIniFile" when splitter positions are stored.
int formSetConnection(QWidget *Form, TLocalConnection *Connection);
// The data set takes the connection (when it has another) and provider "p0" when it has none.
void dataSetSetConnection(TovkClientDataSet *DataSet, TLocalConnection *Connection);
// An edit style controller owned by the form, with the focus colours "GloColor_Ctrl_Active_Back" and
// "GloColor_Ctrl_Active_Text", given to every edit below the form.
TovkEditStyleController *formInitEditStyle(QWidget *Form);
// Gives the controller to the control and every edit below it.
void ctrlSetStyleController(QWidget *Control, TovkEditStyleController *Controller);
void ctrlSetButtonsFlat(QWidget *Container, bool bFlat);
// Flat mode for the grids and tree lists the form owns.
void formSetGridsFlat(QWidget *Form, bool bFlat);
// Flat tabs for the page controls whose tabs are on top.
void formSetPageControlsFlat(QWidget *Form, bool bFlat);
// Lines "component.Property=value" (CR LF between lines); only the form's own controls, only Boolean, integer and
// enumeration properties (name without case) and only numeric values are applied. True when every line with a
// point was applied.
bool formApplyComponentProps(QWidget *Form, const QString &Text);
// ">>" on the button shows the details panel at the expanded height, "<<" hides it at the collapsed one.
void dlgToggleDetails(
    QWidget *Dialog, QAbstractButton *Button, QWidget *Panel, int ExpandedHeight, int CollapsedHeight);
