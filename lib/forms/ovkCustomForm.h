#pragma once

// The form class below the standard forms: a widget that is either a window of its own or embedded in a container
// (a host window or another form), and remembers which. Forms build their widgets in their own constructors, after
// the base class; there are no form resources to load.

#include "lib/controls/FormRoles.h"

#include <QWidget>

enum TovkFormKind { bfkNormal, bfkContainer };

class TovkCustomForm : public QWidget, public virtual FormRole {
    Q_OBJECT
public:
    // With CreateContainer the form is made for embedding: a child widget of AOwner instead of a window that
    // AOwner owns.
    explicit TovkCustomForm(QWidget *AOwner = nullptr, bool CreateContainer = false);

protected:
    TovkFormKind FovkFormKind = bfkNormal;
    bool FInContainer = false;
};

class TovkForm : public TovkCustomForm {
    Q_OBJECT
public:
    using TovkCustomForm::TovkCustomForm;

    TovkFormKind ovkFormKind() const { return FovkFormKind; }
};
