#pragma once

// Lifts a line edit's read-only state while it lives, so that a program can set a value the user may not change;
// the state comes back afterwards, also after an error.

#include <QLineEdit>

class ReadOnlyLift {
public:
    explicit ReadOnlyLift(QLineEdit *edit)
        : m_edit(edit)
        , m_readOnly(edit->isReadOnly())
    {
        edit->setReadOnly(false);
    }
    ~ReadOnlyLift() { m_edit->setReadOnly(m_readOnly); }
    ReadOnlyLift(const ReadOnlyLift &) = delete;
    ReadOnlyLift &operator=(const ReadOnlyLift &) = delete;

private:
    QLineEdit *m_edit;
    bool m_readOnly;
};
