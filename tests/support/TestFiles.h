#pragma once

#include <QByteArray>
#include <QString>

// Writes the bytes as the whole file; a file that cannot be written fails the test.
void writeFile(const QString &path, const QByteArray &content);
// The whole file, or "<missing>" when it cannot be read, so that a comparison shows why it failed.
QByteArray readFile(const QString &path);
// A path in the source tree ("db/schema/...").
QString sourcePath(const QString &relative);
// The file's permission bits (as chmod takes them), -1 when there is no file.
int fileMode(const QString &path);
// Sets the process's umask for its lifetime and puts the previous one back.
class ScopedUmask {
public:
    explicit ScopedUmask(unsigned mask);
    ~ScopedUmask();
    ScopedUmask(const ScopedUmask &) = delete;
    ScopedUmask &operator=(const ScopedUmask &) = delete;

private:
    unsigned m_previous;
};
