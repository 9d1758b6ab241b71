#pragma once

// Digit checks: texts of digits, the digits of a text and their value.

#include <QString>

bool strIsNumber(const QString &text, int len = 0, bool allowSign = false, bool allowComma = false);
QString strDigits(const QString &text, bool stopAtNonDigit = false);
int StrDigitsToInt(const QString &text);
