#pragma once

// The user's input of a filter dialog as XML text: per input control its name, class, state, position and value.
// Written on OK and read back when the dialog opens again; texts of earlier runs keep restoring.

#include <QString>

class TDynamicControlList;

class TPropertyStorerXML {
public:
    explicit TPropertyStorerXML(TDynamicControlList *dynctrllist);

    // Read: the XML text of the list's input controls. Write: applies a text; another root or elements naming no
    // control of the list (or another class) are skipped.
    QString XMLPropertyStore() const;
    void setXMLPropertyStore(const QString &Value);

private:
    TDynamicControlList *FDynCtrlList;
};
