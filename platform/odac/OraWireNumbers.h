#pragma once

// The server's texts of whole numbers and decimals ("-12", "1234.50") read without the general number parser:
// only the plain forms whose value is certain to come out exactly as that parser gives it; anything else
// (exponents, NaN, many digits, spaces) answers nothing and is left to it.

#include <QByteArrayView>

#include <optional>

// An optional minus and 1 to 18 digits.
std::optional<qint64> plainWireInteger(QByteArrayView text);

// An optional minus, digits and an optional point with digits behind it, at most 19 digits in all whose number
// stays below 2^53 and at most 22 behind the point: both the digits and the power of ten are exact doubles, so one
// division rounds as a correctly rounding parser does.
std::optional<double> plainWireDecimal(QByteArrayView text);
