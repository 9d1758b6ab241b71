#pragma once

// Archives built entry by entry for tests, hostile ones included: the names are stored exactly as given, and an
// entry may be marked as a Unix link. Header only: the test programs that use it link libzip through the zip
// stand-in.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

struct TestZipEntry {
    QByteArray name;
    QByteArray content;
    bool link = false;
};

// Writes the archive; a failure fails the test.
inline void writeTestZip(const QString &archiveName, const QList<TestZipEntry> &entries)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(archiveName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr) << "zip_open " << code;
    for (const TestZipEntry &entry : entries) {
        // libzip copies the buffer only when the archive is written; the entries outlive that.
        zip_source_t *source
            = zip_source_buffer(archive, entry.content.constData(), zip_uint64_t(entry.content.size()), 0);
        ASSERT_NE(source, nullptr);
        const zip_int64_t index = zip_file_add(archive, entry.name.constData(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0) << zip_strerror(archive);
        if (entry.link) {
            const zip_uint32_t mode = S_IFLNK | 0777;
            ASSERT_EQ(zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, mode << 16), 0);
        }
    }
    ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

// Rewrites the size that the entry's local and central records declare for its unpacked bytes, as an archive
// made to expand beyond its word would.
inline void declareUnpackedSize(const QString &archiveName, const QByteArray &entryName, quint32 size)
{
    QFile file(archiveName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    const QByteArray value(reinterpret_cast<const char *>(&size), 4); // little-endian, as zip stores it
    const struct {
        QByteArray signature;
        int sizeAt;
        int nameAt;
    } records[] = { { QByteArray("PK\x03\x04"), 22, 30 }, { QByteArray("PK\x01\x02"), 24, 46 } };
    for (const auto &record : records) {
        qsizetype at = bytes.indexOf(record.signature);
        while (at >= 0 && bytes.mid(at + record.nameAt, entryName.size()) != entryName)
            at = bytes.indexOf(record.signature, at + 4);
        ASSERT_GE(at, 0) << entryName.constData();
        bytes.replace(at + record.sizeAt, 4, value);
    }
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}
