/*
 * Supplies a line break and turns an object's class name or a data set's name into text; null
 * gives an empty text.
 */
#pragma once

// Small texts of the connection's two classes.

#include "platform/dataset/DataSet.h"

#include <QObject>
#include <QString>

const QString kConnCrLf = QStringLiteral("\r\n");

inline QString classNameOf(const QObject *Object)
{
    return Object ? QString::fromLatin1(Object->metaObject()->className()) : QString();
}

inline QString nameOf(const TDataSet *DataSet)
{
    return DataSet ? DataSet->Name() : QString();
}
