#include "tests/support/TestFiles.h"

#include <QFile>

#include <gtest/gtest.h>

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        ADD_FAILURE() << "cannot write " << path.toStdString() << ": " << file.errorString().toStdString();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QString sourcePath(const QString &relative)
{
    return QStringLiteral(TAVEK_SOURCE_DIR "/") + relative;
}
