#include "platform/zip/ZipArchive.h"

#include "platform/zip/ZipEntryName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ZipDiscard {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;

struct ZipFileClose {
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};
using ZipFileHandle = std::unique_ptr<zip_file_t, ZipFileClose>;

QString openErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

ZipHandle openArchive(const QString &archiveName, int flags, QString &error, int *code = nullptr)
{
    int openCode = 0;
    ZipHandle archive(zip_open(QFile::encodeName(archiveName).constData(), flags, &openCode));
    if (!archive)
        error = openErrorText(openCode);
    if (code)
        *code = openCode;
    return archive;
}

QString refusedText(const QString &entryName)
{
    return QStringLiteral("Unzulässiger Eintrag im Archiv: ") + entryName;
}

QString entryName(zip_t *archive, zip_uint64_t index)
{
    const char *name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    return name ? QString::fromUtf8(name) : QString();
}

// Only plain files and folders: an entry made on a Unix system carries its file type in the upper half of its
// attributes, and links or devices there would point the unpacking somewhere else.
bool isPlainEntry(zip_t *archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    if (system != ZIP_OPSYS_UNIX)
        return true;
    const mode_t type = (attributes >> 16) & S_IFMT;
    return type == 0 || type == S_IFREG || type == S_IFDIR;
}

// The confined paths of all entries, or the error that refuses the archive.
bool confinedEntries(zip_t *archive, QStringList &paths, QString &error)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    QSet<QString> files;
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = entryName(archive, zip_uint64_t(i));
        const QString path = zipConfinedPath(name);
        // A second entry for one file would replace the first one's content unseen.
        const bool again = !path.endsWith(u'/') && files.contains(path);
        if (path.isEmpty() || again || !isPlainEntry(archive, zip_uint64_t(i))) {
            error = refusedText(name);
            return false;
        }
        files.insert(path);
        paths.append(path);
    }
    return true;
}

// Creates the folders of RelDir below Root one by one; a part that exists must be a real folder, not a link.
bool makeFolderBelow(const QString &root, const QString &relDir, QString &error)
{
    QString folder = root;
    for (const QString &part : relDir.split(u'/', Qt::SkipEmptyParts)) {
        folder += u'/' + part;
        const QByteArray name = QFile::encodeName(folder);
        struct stat info { };
        if (lstat(name.constData(), &info) == 0) {
            if (S_ISDIR(info.st_mode))
                continue;
            error = refusedText(relDir);
            return false;
        }
        if (mkdir(name.constData(), 0777) != 0 && errno != EEXIST) {
            error = QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(": ") + folder;
            return false;
        }
    }
    return true;
}

// What unpacking one archive may write at most: a few kilobytes of deflated zeros expand to gigabytes. Any archive
// may give up to kFreeExpansion, a larger one kMaxRatio times its own size, none more than kMaxExpansion.
constexpr zip_uint64_t kFreeExpansion = zip_uint64_t(256) << 20;
constexpr zip_uint64_t kMaxRatio = 100;
constexpr zip_uint64_t kMaxExpansion = zip_uint64_t(4) << 30;

zip_uint64_t expansionLimit(const QString &archiveName)
{
    const zip_uint64_t archiveSize = zip_uint64_t(std::max<qint64>(QFileInfo(archiveName).size(), 0));
    return std::min(kMaxExpansion, std::max(kFreeExpansion, kMaxRatio * archiveSize));
}

QString tooLargeText(const QString &name)
{
    return QStringLiteral("Entpacken abgebrochen: Das Archiv ergäbe mehr Daten als zulässig (") + name + u')';
}

// The sizes the entries declare, added up; their sum must stay within the limit before anything is written.
bool declaredSizesWithin(zip_t *archive, zip_uint64_t limit, QString &error)
{
    zip_uint64_t total = 0;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            continue;
        total += stat.size;
        if (stat.size > limit || total > limit) {
            error = tooLargeText(entryName(archive, zip_uint64_t(i)));
            return false;
        }
    }
    return true;
}

// The bytes that one unpacking may still write.
struct Expansion {
    zip_uint64_t remaining = 0;
    bool exceeded = false;
};

// Copies the entry while it stays within Allowed bytes: its bytes are counted as they come, since the size in its
// header may lie, and an entry that yields more than it declared is no honest archive either.
bool copyEntry(zip_file_t *entry, int fd, zip_uint64_t allowed, Expansion &expansion, QString &error)
{
    char buffer[65536];
    zip_uint64_t copied = 0;
    for (;;) {
        const zip_int64_t read = zip_fread(entry, buffer, sizeof buffer);
        if (read < 0) {
            error = QString::fromUtf8(zip_file_strerror(entry));
            return false;
        }
        if (read == 0)
            break;
        copied += zip_uint64_t(read);
        if (copied > allowed) {
            expansion.exceeded = true;
            return false;
        }
        for (zip_int64_t done = 0; done < read;) {
            const ssize_t written = ::write(fd, buffer + done, size_t(read - done));
            if (written < 0) {
                error = QString::fromLocal8Bit(std::strerror(errno));
                return false;
            }
            done += written;
        }
    }
    expansion.remaining -= copied;
    return true;
}

// Refuses what the library cannot read before it tries: its opening of such an entry leaks memory.
bool isReadableEntry(zip_t *archive, zip_uint64_t index, zip_stat_t &stat, QString &error)
{
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0) {
        error = QString::fromUtf8(zip_strerror(archive));
        return false;
    }
    if ((stat.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(stat.comp_method, 0)) {
        error = openErrorText(ZIP_ER_COMPNOTSUPP);
        return false;
    }
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE
        && !zip_encryption_method_supported(stat.encryption_method, 0)) {
        error = openErrorText(ZIP_ER_ENCRNOTSUPP);
        return false;
    }
    return true;
}

// Writes the entry to a new private file in Target's folder that then takes Target's name.
bool extractEntry(zip_t *archive, zip_uint64_t index, const QString &target, Expansion &expansion, QString &error)
{
    zip_stat_t stat;
    if (!isReadableEntry(archive, index, stat, error))
        return false;
    ZipFileHandle entry(zip_fopen_index(archive, index, 0));
    if (!entry) {
        error = QString::fromUtf8(zip_strerror(archive));
        return false;
    }
    // A short name of its own: the entry's name may already be as long as the file system allows.
    QByteArray temp = QFile::encodeName(QFileInfo(target).path() + QStringLiteral("/.unzip-XXXXXX"));
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(": ") + target;
        return false;
    }
    const zip_uint64_t allowed
        = (stat.valid & ZIP_STAT_SIZE) ? std::min(stat.size, expansion.remaining) : expansion.remaining;
    bool ok = copyEntry(entry.get(), fd, allowed, expansion, error);
    if (expansion.exceeded)
        error = tooLargeText(entryName(archive, index));
    // The file gets the modes a new file of the user would get.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    ok = (::close(fd) == 0) && ok;
    if (ok && std::rename(temp.constData(), QFile::encodeName(target).constData()) != 0) {
        error = QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(": ") + target;
        ok = false;
    }
    if (!ok)
        unlink(temp.constData());
    return ok;
}

} // namespace

ZipOutcome zipAddFiles(const QString &archiveName, const QStringList &files, const QString &password)
{
    ZipOutcome outcome;
    ZipHandle archive = openArchive(archiveName, ZIP_CREATE, outcome.error);
    if (!archive)
        return outcome;
    const QByteArray secret = password.toUtf8();
    if (!password.isEmpty() && !zip_encryption_method_supported(ZIP_EM_AES_256, 1)) {
        outcome.error = openErrorText(ZIP_ER_ENCRNOTSUPP);
        return outcome;
    }
    int added = 0;
    for (const QString &file : files) {
        zip_source_t *source = zip_source_file(archive.get(), QFile::encodeName(file).constData(), 0, -1);
        if (!source) {
            outcome.error = QString::fromUtf8(zip_strerror(archive.get()));
            continue;
        }
        const QByteArray name = QFileInfo(file).fileName().toUtf8();
        const zip_int64_t index
            = zip_file_add(archive.get(), name.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            outcome.error = QString::fromUtf8(zip_strerror(archive.get()));
            continue;
        }
        // Set in both cases: a replaced entry would otherwise keep the encryption of the old one.
        const zip_uint16_t method = password.isEmpty() ? ZIP_EM_NONE : ZIP_EM_AES_256;
        if (zip_file_set_encryption(
                archive.get(), zip_uint64_t(index), method, password.isEmpty() ? nullptr : secret.constData())
            != 0) {
            outcome.error = QString::fromUtf8(zip_strerror(archive.get()));
            zip_delete(archive.get(), zip_uint64_t(index));
            continue;
        }
        ++added;
    }
    // The files are read and the archive written only now.
    if (zip_close(archive.get()) != 0) {
        outcome.error = QString::fromUtf8(zip_strerror(archive.get()));
        return outcome;
    }
    archive.release();
    outcome.count = added;
    return outcome;
}

bool zipEntryNames(const QString &archiveName, QStringList &names, QString &error)
{
    names.clear();
    int code = 0;
    ZipHandle archive = openArchive(archiveName, ZIP_RDONLY, error, &code);
    if (!archive) {
        const bool noArchive = code == ZIP_ER_NOZIP;
        if (noArchive)
            error.clear();
        return noArchive;
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i)
        names.append(entryName(archive.get(), zip_uint64_t(i)));
    return true;
}

ZipOutcome zipExtractAll(const QString &archiveName, const QString &destDir, const QString &password)
{
    ZipOutcome outcome;
    ZipHandle archive = openArchive(archiveName, ZIP_RDONLY, outcome.error);
    if (!archive)
        return outcome;
    outcome.entries = int(zip_get_num_entries(archive.get(), 0));
    QStringList paths;
    Expansion expansion { expansionLimit(archiveName) };
    if (!confinedEntries(archive.get(), paths, outcome.error)
        || !declaredSizesWithin(archive.get(), expansion.remaining, outcome.error)) {
        outcome.aborted = true;
        return outcome;
    }
    if (!password.isEmpty())
        zip_set_default_password(archive.get(), password.toUtf8().constData());
    if (!QDir().mkpath(destDir)) {
        outcome.error = QStringLiteral("Der Ordner kann nicht angelegt werden: ") + destDir;
        return outcome;
    }
    const QString root = QFileInfo(destDir).canonicalFilePath();
    for (int i = 0; i < paths.size() && !expansion.exceeded; ++i) {
        const QString &path = paths.at(i);
        const bool folder = path.endsWith(u'/');
        const QString relDir = folder ? path : path.section(u'/', 0, -2);
        if (!makeFolderBelow(root, relDir, outcome.error))
            break;
        if (!folder && extractEntry(archive.get(), zip_uint64_t(i), root + u'/' + path, expansion, outcome.error))
            ++outcome.count;
    }
    outcome.aborted = expansion.exceeded;
    return outcome;
}

bool zipReadEntry(const QString &archiveName, const QString &entryName, QByteArray &content, QString &error)
{
    content.clear();
    ZipHandle archive = openArchive(archiveName, ZIP_RDONLY, error);
    if (!archive)
        return false;
    const zip_int64_t index = zip_name_locate(archive.get(), entryName.toUtf8().constData(), 0);
    if (index < 0) {
        error = QStringLiteral("Der Eintrag fehlt im Archiv: ") + entryName;
        return false;
    }
    zip_stat_t stat;
    if (!isReadableEntry(archive.get(), zip_uint64_t(index), stat, error))
        return false;
    ZipFileHandle entry(zip_fopen_index(archive.get(), zip_uint64_t(index), 0));
    if (!entry) {
        error = QString::fromUtf8(zip_strerror(archive.get()));
        return false;
    }
    // Counted as the bytes come: the size in the entry's header may lie.
    const zip_uint64_t limit = expansionLimit(archiveName);
    char buffer[65536];
    for (;;) {
        const zip_int64_t read = zip_fread(entry.get(), buffer, sizeof buffer);
        if (read < 0) {
            error = QString::fromUtf8(zip_file_strerror(entry.get()));
            return false;
        }
        if (read == 0)
            return true;
        if (zip_uint64_t(content.size()) + zip_uint64_t(read) > limit) {
            content.clear();
            error = tooLargeText(entryName);
            return false;
        }
        content.append(buffer, qsizetype(read));
    }
}

bool zipWriteEntries(const QString &archiveName, const QList<QPair<QString, QByteArray>> &entries, QString &error)
{
    ZipHandle archive = openArchive(archiveName, ZIP_CREATE, error);
    if (!archive)
        return false;
    for (const auto &[name, content] : entries) {
        // The library reads the buffer only when the archive is written; Entries lives until then.
        zip_source_t *source = zip_source_buffer(archive.get(), content.constData(), zip_uint64_t(content.size()), 0);
        const QByteArray utf8Name = name.toUtf8();
        if (!source
            || zip_file_add(archive.get(), utf8Name.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            if (source)
                zip_source_free(source);
            error = QString::fromUtf8(zip_strerror(archive.get()));
            return false;
        }
    }
    if (zip_close(archive.get()) != 0) {
        error = QString::fromUtf8(zip_strerror(archive.get()));
        return false;
    }
    archive.release();
    return true;
}
