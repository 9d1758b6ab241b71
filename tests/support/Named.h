#pragma once

#include <QObject>

// The object with its component name set, for building forms in tests.
template <class T> T *named(T *object, const char *name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}
