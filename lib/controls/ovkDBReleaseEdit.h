#pragma once

// The data-aware release-number edit: a text field that takes release numbers such as 1.2, 1.12a or 1.3.105b.
// While typing the text must stay the beginning of a release number; the field takes only a complete one (a
// blank text writes Null).

#include "lib/controls/ovkDBEdit.h"

#include <QValidator>

// The regular-expression mask of the release numbers.
class TovkReleaseEditProperties : public QValidator {
    Q_OBJECT
public:
    explicit TovkReleaseEditProperties(QObject *parent = nullptr);

    static const QString EditMask;

    // Acceptable: a complete release number; Intermediate: blank or the beginning of one; Invalid otherwise.
    State validate(QString &input, int &pos) const override;
    // Blank or a complete release number.
    static bool isComplete(const QString &Text);
    // Raises EovkException unless the text is complete.
    static void checkComplete(const QString &Text);
    // The text of that exception.
    static QString incompleteText(const QString &Text);
};

class TovkDBReleaseEdit : public TovkDBEdit {
    Q_OBJECT
public:
    explicit TovkDBReleaseEdit(QWidget *parent = nullptr);

    TovkReleaseEditProperties *Properties() const { return m_properties; }

protected:
    // An incomplete release number stays in the edit for the user, with the error shown.
    bool acceptsTextOnExit() override;

private:
    TovkReleaseEditProperties *m_properties;
};
