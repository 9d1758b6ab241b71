#pragma once

// The data-aware check box: the framework's check box on a field that stores "1" for ticked and "0" for cleared.
// A toggle goes into the field at once. A box whose field cannot be changed keeps its state against the user, so
// the user's click event does not fire for it.

#include "lib/controls/FieldBinding.h"
#include "lib/controls/ovkCheckEdit.h"

class TovkDBCheckEdit : public TovkCheckEdit, public FieldBoundControl {
    Q_OBJECT
public:
    explicit TovkDBCheckEdit(QWidget *parent = nullptr);

    // Kept for the forms; it changes nothing here.
    bool PostAfterToggle = false;

    static const QString ValueChecked;
    static const QString ValueUnchecked;

protected:
    void nextCheckState() override;

private:
    void toggled();
};
