#pragma once

#include <QByteArray>

// Sets an environment variable (a null value unsets it) while the object lives; its previous value, or its
// absence, comes back afterwards, also when the test changed it in between.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const QByteArray &value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    QByteArray m_name;
    QByteArray m_previous;
    bool m_wasSet;
};
