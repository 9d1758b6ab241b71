/*
 * Checks release numbers against one regular expression at three moments: the validator filters
 * the typing, the fetch raises on an incomplete text, and leaving the edit shows the error.
 */
#include "lib/controls/ovkDBReleaseEdit.h"

#include "lib/foundation/ovkRegEx.h"
#include "lib/foundation/qzvMessages.h"
#include "platform/core/Exception.h"

namespace {

TRegExFit fitOf(const QString &Text)
{
    TovkRegEx regEx;
    regEx.SetRegEx(TovkReleaseEditProperties::EditMask);
    regEx.SetSubject(Text);
    return regEx.FitWhole();
}

} // namespace

// After "1." come one or two digits, the first of two being 1 to 3, then an optional letter, or a
// dot with one to three digits and an optional letter. So 1.39 and 1.3.105b fit, 1.40 does not.
const QString TovkReleaseEditProperties::EditMask = QStringLiteral("1\\.[123]?[0-9]([a-z]?|(\\.[0-9]{1,3}[a-z]?))");

TovkReleaseEditProperties::TovkReleaseEditProperties(QObject *parent)
    : QValidator(parent)
{
}

QValidator::State TovkReleaseEditProperties::validate(QString &input, int &pos) const
{
    if (input.isEmpty())
        return Intermediate;
    // For example "1.3" is whole, "1." can still become a release number, and "2" cannot, so the
    // line edit refuses it.
    switch (fitOf(input)) {
    case TRegExFit::Whole:
        return Acceptable;
    case TRegExFit::Partial:
        return Intermediate;
    case TRegExFit::None:
        break;
    }
    return Invalid;
}

bool TovkReleaseEditProperties::isComplete(const QString &Text)
{
    // Blank counts as complete here although validate calls it Intermediate: the field may be
    // emptied.
    return Text.isEmpty() || fitOf(Text) == TRegExFit::Whole;
}

void TovkReleaseEditProperties::checkComplete(const QString &Text)
{
    if (!isComplete(Text))
        throw EovkException(incompleteText(Text));
}

QString TovkReleaseEditProperties::incompleteText(const QString &Text)
{
    return QStringLiteral("Ungültige Release-Nummer: ") + Text;
}

TovkDBReleaseEdit::TovkDBReleaseEdit(QWidget *parent)
    : TovkDBEdit(parent)
    , m_properties(new TovkReleaseEditProperties(this))
{
    setValidator(m_properties);
    // The exception ends the fetch before a value is returned, so an incomplete text does not
    // reach the field.
    DataBinding().OnFetch = [this] {
        TovkReleaseEditProperties::checkComplete(text());
        return QVariant(text());
    };
}

bool TovkDBReleaseEdit::acceptsTextOnExit()
{
    if (TovkReleaseEditProperties::isComplete(text()))
        return true;
    ShowError(TovkReleaseEditProperties::incompleteText(text()));
    return false;
}
