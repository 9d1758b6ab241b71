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

bool TRP_ToInt(const QString &Text, int &Value)
{
    qsizetype i = 0;
    while (i < Text.size() && Text.at(i) == u' ')
        ++i;
    bool negative = false;
    if (i < Text.size() && (Text.at(i) == u'-' || Text.at(i) == u'+'))
        negative = Text.at(i++) == u'-';
    if (i == Text.size())
        return false;
    const qint64 limit = qint64(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    qint64 value = 0;
    for (; i < Text.size(); ++i) {
        const QChar c = Text.at(i);
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c.unicode() - u'0');
        if (value > limit)
            return false;
    }
    Value = int(negative ? -value : value);
    return true;
}
