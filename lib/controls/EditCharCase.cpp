/*
 * Forces the text of a QLineEdit into one case through a validator, which the edit consults
 * whenever its text is edited. The rule is stored nowhere else, so editCharCase reads it back from
 * the validator.
 */
#include "lib/controls/EditCharCase.h"

#include "platform/core/SystemCase.h"

#include <QLineEdit>
#include <QValidator>

namespace {

// A validator that accepts everything and only converts the case.
class CaseValidator : public QValidator {
public:
    CaseValidator(TEditCharCase CharCase, QObject *Parent)
        : QValidator(Parent)
        , m_case(CharCase)
    {
    }
    State validate(QString &Input, int &) const override
    {
        // The edit takes over what the validator writes into Input, and that is how the conversion
        // reaches the screen.
        Input = convert(Input);
        return Acceptable;
    }
    QString convert(const QString &Text) const { return m_case == ecUpperCase ? strUpperSys(Text) : strLowerSys(Text); }
    TEditCharCase charCase() const { return m_case; }

private:
    TEditCharCase m_case;
};

} // namespace

void setEditCharCase(QLineEdit *Edit, TEditCharCase CharCase)
{
    if (!Edit)
        return;
    // Only a validator of this class is deleted, after the edit has let go of it. With ecNormal a
    // different validator stays in place.
    if (auto *previous = dynamic_cast<const CaseValidator *>(Edit->validator())) {
        Edit->setValidator(nullptr);
        delete previous;
    }
    if (CharCase == ecNormal)
        return;
    auto *validator = new CaseValidator(CharCase, Edit);
    Edit->setValidator(validator);
    // Text already in the edit is converted here, without waiting for the next keystroke.
    Edit->setText(validator->convert(Edit->text()));
}

TEditCharCase editCharCase(const QLineEdit *Edit)
{
    auto *validator = Edit ? dynamic_cast<const CaseValidator *>(Edit->validator()) : nullptr;
    return validator ? validator->charCase() : ecNormal;
}
