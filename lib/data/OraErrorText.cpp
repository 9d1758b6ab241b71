/*
 * Both readers find the first "ORA-" and the colon behind it through one helper, so number and
 * text belong to the same error when a message lists several. The package check builds on the
 * number.
 */
#include "lib/data/OraErrorText.h"

namespace {

const QString OraPrefix = QStringLiteral("ORA-");
constexpr int NoOraNumber = 99;

// Index of the ":" that closes the first "ORA-" number, -1 when there is none.
qsizetype closingColon(const QString &Message, qsizetype &OraAt)
{
    OraAt = Message.indexOf(OraPrefix, 0, Qt::CaseInsensitive);
    return OraAt < 0 ? -1 : Message.indexOf(QLatin1Char(':'), OraAt + OraPrefix.size());
}

} // namespace

int ora_error_code(const QString &Message)
{
    qsizetype ora = -1;
    const qsizetype colon = closingColon(Message, ora);
    if (colon < 0)
        return NoOraNumber;
    bool ok = false;
    // The number is read to base ten, so "ORA-04068:" gives 4068 without its leading zero. Other
    // text before the colon makes the conversion fail.
    const int code = Message.mid(ora + OraPrefix.size(), colon - ora - OraPrefix.size()).toInt(&ok);
    return ok ? code : NoOraNumber;
}

QString ora_error_text(const QString &Message)
{
    qsizetype ora = -1;
    const qsizetype colon = closingColon(Message, ora);
    const qsizetype lineEnd = colon < 0 ? -1 : Message.indexOf(QLatin1Char('\n'), colon);
    return lineEnd < 0 ? QString() : Message.mid(colon + 1, lineEnd - colon - 1);
}

bool is_package_state_error(const QString &Message)
{
    const int code = ora_error_code(Message);
    return code == 4068 || code == 4061;
}
