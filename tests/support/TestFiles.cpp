/*
 * File helpers that let a test go on after a failure: a failed write is reported through gtest, a
 * failed read or stat returns a marker value.
 */
#include "tests/support/TestFiles.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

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

int fileMode(const QString &path)
{
    struct stat info { };
    // The mask keeps the setuid, setgid and sticky bits along with the nine permission bits, and
    // removes the file type.
    return stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// umask sets the new mask and returns the old one, so one call does both.
ScopedUmask::ScopedUmask(unsigned mask)
    : m_previous(umask(mode_t(mask)))
{
}

ScopedUmask::~ScopedUmask()
{
    umask(mode_t(m_previous));
}
