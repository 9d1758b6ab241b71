#pragma once

// What a spin edit knows of its values: whole numbers of 64 bits or floating-point numbers in the German form,
// the bounds, the step, and AllowNull, with which a blank text is the value null. Texts are read and written
// without the process locale.

#include <QString>
#include <QVariant>

enum TovkSpinValueType { vtInt, vtFloat };

class TovkSpinEditProperties {
public:
    bool AllowNull = false;
    TovkSpinValueType ValueType = vtInt;
    double MinValue = 0;
    double MaxValue = 0;
    double Increment = 1;

    // Both bounds take effect as soon as one of them is not 0, so that a bound of 0 counts as well.
    bool limitsAssigned() const { return MinValue != 0 || MaxValue != 0; }

    // Checks a typed text: a whole number of 64 bits (vtInt) or a German number (vtFloat). Else Error is set and a
    // blank ErrorText becomes "Ungültige Eingabe:" with the text in pieces of 100 characters, each on a line of its
    // own. A blank text is no error with AllowNull and is shown empty.
    void ValidateDisplayValue(QString &DisplayValue, QString &ErrorText, bool &Error) const;
    // The value of a text that passed the check: null for a blank one with AllowNull, else the number within the
    // bounds (qint64 for vtInt, double for vtFloat).
    QVariant PrepareEditValue(const QString &DisplayValue) const;
    // The value within the bounds and of the value type; null stays null only with AllowNull.
    QVariant bounded(const QVariant &Value) const;
    // The value Steps increments on, within the bounds and the 64 bits.
    QVariant stepped(const QVariant &Value, int Steps) const;
    QString textOf(const QVariant &Value) const;

private:
    bool isNumberText(const QString &Text) const;
    qint64 boundedInt(qint64 Value) const;
    double boundedFloat(double Value) const;
};
