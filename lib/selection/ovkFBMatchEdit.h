#pragma once

// The edit of a set of departments ("Fachbereiche"): its value is a text of one-letter department codes, or "%"
// for all. The user ticks departments in a multiple choice over the department catalogue, offered only those the
// user may write to; the edit shows their short texts joined by "-".

#include "lib/selection/ovkMatchEdit.h"

class TovkFBMatchEdit : public TovkMatchEdit {
    Q_OBJECT
public:
    explicit TovkFBMatchEdit(QWidget *parent = nullptr);

    // The text is always the departments' short texts.
    void CheckText() override { setText(GetLookupText()); }
    QString GetLookupText() override;
    void refreshLookupText() { setText(GetLookupText()); }

protected:
    void DoCalcInitValues() override;
    void DoBeforeMatch() override;
    void DoAfterMatch() override;

private:
    // Value and, when bound, the field take Value; the text follows.
    void takeValue(const QString &Value);
};
