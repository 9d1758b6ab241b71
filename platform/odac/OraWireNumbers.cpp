/*
 * Parses plain number texts in a single pass and returns nullopt as soon as a form or size could
 * cost exactness. Integers are built up directly; decimals collect their digits as one whole
 * number and divide it once by a power of ten from a table computed at compile time.
 */
#include "platform/odac/OraWireNumbers.h"

#include <array>

namespace {

// 10^22 is the largest power of ten a double holds exactly, so the table ends there.
constexpr int maxFractionDigits = 22;
constexpr quint64 exactMantissa = quint64(1) << 53;

constexpr std::array<double, maxFractionDigits + 1> powersOfTen()
{
    std::array<double, maxFractionDigits + 1> powers {};
    double power = 1;
    for (double &p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}

constexpr std::array<double, maxFractionDigits + 1> tenTo = powersOfTen();

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<qint64> plainWireInteger(QByteArrayView text)
{
    const qsizetype start = !text.isEmpty() && text[0] == '-' ? 1 : 0;
    const qsizetype digits = text.size() - start;
    // 18 digits stay below 2^63, so the loop cannot overflow. A lone "-" has no digits and is
    // refused here.
    if (digits < 1 || digits > 18)
        return std::nullopt;
    qint64 value = 0;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (!isDigit(text[i]))
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return start ? -value : value;
}

std::optional<double> plainWireDecimal(QByteArrayView text)
{
    const qsizetype start = !text.isEmpty() && text[0] == '-' ? 1 : 0;
    quint64 mantissa = 0;
    int digits = 0;
    int significant = 0;
    int fraction = 0;
    bool point = false;
    // "1234.50" gives mantissa 123450 and fraction 2, hence 1234.5. "0.0012" has two significant
    // digits but fraction 4.
    for (qsizetype i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (!isDigit(c))
            return std::nullopt;
        ++digits;
        fraction += point;
        // Leading zeros add nothing to the digits that must fit.
        if (mantissa != 0 || c != '0') {
            // 19 digits still fit in quint64; a 20th could wrap around and slip past the 2^53 test
            // below.
            if (++significant > 19)
                return std::nullopt;
            mantissa = mantissa * 10 + quint64(c - '0');
        }
    }
    // "-", ".", "5." and ".5" are not the server's forms.
    if (digits == 0 || text[start] == '.' || text.back() == '.' || mantissa >= exactMantissa
        || fraction > maxFractionDigits)
        return std::nullopt;
    const double value = double(mantissa) / tenTo[size_t(fraction)];
    return start ? -value : value;
}
