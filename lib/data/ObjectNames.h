#pragma once

// The names that the data layer's messages give an object or a data set.

#include "platform/dataset/DataSet.h"

#include <QObject>
#include <QString>

inline QString classNameOf(const QObject *Object)
{
    return Object ? QString::fromLatin1(Object->metaObject()->className()) : QString();
}

inline QString nameOf(const TDataSet *DataSet)
{
    return DataSet ? DataSet->Name() : QString();
}
