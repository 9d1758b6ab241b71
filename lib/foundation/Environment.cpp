/*
 * Sets, reads and lists the variables of the process environment, converting names and values
 * through the local 8-bit encoding; the list masks values by the variable's name.
 */
#include "lib/foundation/Environment.h"

#include "platform/core/LineBreak.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

extern char **environ;

namespace {

bool isSecretName(const QString &name)
{
    static const char *const parts[] = { "PASS", "PWD", "SECRET", "TOKEN", "KEY" };
    // The parts match anywhere in a name, so PWD, the shell's working directory, is masked as
    // well.
    return std::any_of(std::begin(parts), std::end(parts),
        [&name](const char *part) { return name.contains(QLatin1String(part), Qt::CaseInsensitive); });
}

} // namespace

bool SetEnvVar(const QString &name, const QString &value)
{
    return !name.isEmpty() && qputenv(name.toLocal8Bit().constData(), value.toLocal8Bit());
}

QString GetEnvVar(const QString &name)
{
    return name.isEmpty() ? QString() : qEnvironmentVariable(name.toLocal8Bit().constData());
}

QString GetEnvText()
{
    QStringList lines;
    for (char **entry = environ; entry && *entry; ++entry) {
        const QString line = QString::fromLocal8Bit(*entry);
        const qsizetype eq = line.indexOf(u'=');
        // An entry without "=" counts as a name in full.
        const QString name = eq < 0 ? line : line.left(eq);
        lines.append(isSecretName(name) ? name + QStringLiteral("=***") : line);
    }
    return lines.join(CRLF);
}
