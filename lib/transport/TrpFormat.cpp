/*
 * Turns version names, identity fields and numbers of the transport format into values and back.
 * Both integer parsers share one template, so header text and raw bytes follow the same rules.
 */
#include "lib/transport/TrpFormat.h"

#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"

#include <limits>

TTRP_Version StrToTRPVersion(const QString &Text)
{
    if (IsEmptyText(Text))
        return TRP_DefaultVersion;
    const char *names[] = { "2.0", "2.1", "2.2", "2.3" };
    for (int i = 0; i < 4; ++i) {
        // The index is the enum value, so the names must stay in the enum's order: "2.1" at index
        // 1 gives trp_2_1.
        if (Text == QLatin1String(names[i]))
            return TTRP_Version(i);
    }
    IntWarning(QStringLiteral("ungueltige Angabe fuer TRP-Version: ") + Text);
    return TRP_DefaultVersion;
}

QString TRP_IdentityField(TTRP_Version Version)
{
    switch (Version) {
    case trp_2_1:
        return QStringLiteral("TAVEK TRP 02.01.000#");
    case trp_2_2:
        // Tag (10 characters, blanks included), version (9) and '#' add up to the 20 that
        // readVersion cuts by position.
        return QStringLiteral("OVK   TRP 02.02.000#");
    case trp_2_3:
        return QStringLiteral("OVK   TRP 02.03.000#");
    case trp_2_0:
        break;
    }
    return QString();
}

QString LengthPrefix10(const QString &Text)
{
    return IntToStrPad10(int(Text.size())) + Text;
}

namespace {

char32_t charAt(QStringView Text, qsizetype I)
{
    return Text[I].unicode();
}

char32_t charAt(QByteArrayView Bytes, qsizetype I)
{
    return uchar(Bytes[I]);
}

// Characters of a text, or bytes of the file: the same digits, blanks and signs.
template <typename Text> bool toInt(Text Chars, int &Value)
{
    const auto at = [&Chars](qsizetype i) { return charAt(Chars, i); };
    const qsizetype size = Chars.size();
    qsizetype i = 0;
    while (i < size && at(i) == U' ')
        ++i;
    bool negative = false;
    if (i < size && (at(i) == U'-' || at(i) == U'+'))
        negative = at(i++) == U'-';
    // Blank text or a lone sign is no number; Value stays untouched on every failure.
    if (i == size)
        return false;
    // The negative range reaches one further: "-2147483648" is accepted, "2147483648" is not.
    // Testing after each digit also keeps the qint64 from overflowing on long input.
    const qint64 limit = qint64(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    qint64 value = 0;
    for (; i < size; ++i) {
        const char32_t c = at(i);
        if (c < U'0' || c > U'9')
            return false;
        value = value * 10 + (c - U'0');
        if (value > limit)
            return false;
    }
    Value = int(negative ? -value : value);
    return true;
}

} // namespace

bool TRP_ToInt(const QString &Text, int &Value)
{
    return toInt(QStringView(Text), Value);
}

bool TRP_BytesToInt(QByteArrayView Bytes, int &Value)
{
    return toInt(Bytes, Value);
}
