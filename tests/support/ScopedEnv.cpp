/*
 * Saves the old value and whether the variable existed before changing it, because an empty
 * variable and a missing one have to be restored differently.
 */
#include "tests/support/ScopedEnv.h"

#include <QtGlobal>

namespace {

void setOrUnset(const QByteArray &name, const QByteArray &value, bool set)
{
    if (set)
        qputenv(name.constData(), value);
    else
        qunsetenv(name.constData());
}

} // namespace

ScopedEnv::ScopedEnv(const char *name, const QByteArray &value)
    : m_name(name)
    , m_previous(qgetenv(name))
    , m_wasSet(qEnvironmentVariableIsSet(name))
{
    setOrUnset(m_name, value, !value.isNull());
}

ScopedEnv::~ScopedEnv()
{
    setOrUnset(m_name, m_previous, m_wasSet);
}
