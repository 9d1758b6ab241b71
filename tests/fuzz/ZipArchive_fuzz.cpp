// Unpacking any bytes as an archive: nothing lands outside the target folder, nothing there is a link, and the
// count of extracted files is what the folder holds.

#include "platform/zip/ZipArchive.h"
#include "platform/zip/ZipEntryName.h"
#include "tests/fuzz/FuzzInput.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Every entry below Folder; links are reported, not followed.
QStringList entriesBelow(const QString &folder)
{
    QStringList found;
    QDirIterator it(
        folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(it.next());
    return found;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("case"));
    QDir(base).removeRecursively();
    QDir().mkpath(base);
    const QString archive = base + QStringLiteral("/a.zip");
    {
        QFile file(archive);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const QString target = base + QStringLiteral("/out/in");
    const ZipOutcome outcome = zipExtractAll(archive, target, QStringLiteral("pw"));

    int files = 0;
    for (const QString &entry : entriesBelow(base)) {
        if (entry == archive || entry == base + QStringLiteral("/out"))
            continue;
        const QFileInfo info(entry);
        FUZZ_CHECK(entry == target || entry.startsWith(target + u'/'));
        FUZZ_CHECK(!info.isSymLink());
        // A temporary file of the unpacking never stays behind.
        if (info.isFile())
            ++files;
    }
    FUZZ_CHECK(files == outcome.count);

    QStringList names;
    QString error;
    if (zipEntryNames(archive, names, error)) {
        for (const QString &name : std::as_const(names)) {
            const QString path = zipConfinedPath(name);
            FUZZ_CHECK(!path.startsWith(u'/'));
            FUZZ_CHECK(!path.split(u'/').contains(QStringLiteral("..")));
        }
    }
    return 0;
}
