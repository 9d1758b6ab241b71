/*
 * Checks the helpers for object properties, GUIDs, ini texts, file facts, version lookup, module
 * paths and waiting. Files are created by writeFile() inside temporary directories, which remove
 * them at the end of each test. Failures are mostly reported through return values, such as -1,
 * false, an empty text or "Not defined", and the tests pin down which one applies. The waiting
 * functions are checked with timers on the same thread, so those timers can fire only if the wait
 * itself runs the event loop.
 */
#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvFileInfo.h"
#include "platform/win/winSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Returns the path so that a call can stand directly where a file name is needed. Size 0 still
// creates the file, and leaving the function closes it, so the full size is on disk before the
// caller looks.
QString writeFile(const QString &path, qint64 size)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    if (size > 0)
        file.write(QByteArray(size, 'x'));
    return path;
}

} // namespace

// --- Small services --------------------------------------------------------------------------------------------------

TEST(qzvFileInfo, PropertiesOfPlainObjects)
{
    QTimer timer;
    // A text that holds a number is converted, while "abc" further down is refused.
    EXPECT_TRUE(SetPropOrd(&timer, QStringLiteral("INTERVAL"), QStringLiteral("250")));
    EXPECT_EQ(timer.interval(), 250);
    EXPECT_TRUE(SetPropOrd(&timer, QStringLiteral("singleshot"), 1));
    EXPECT_TRUE(timer.isSingleShot());
    EXPECT_TRUE(SetPropOrd(&timer, QStringLiteral("timerType"), int(Qt::VeryCoarseTimer)));
    EXPECT_EQ(timer.timerType(), Qt::VeryCoarseTimer);
    EXPECT_FALSE(SetPropOrd(&timer, QStringLiteral("nosuch"), 1));
    // objectName exists, but it holds a text and not an ordinal, so writing it fails just like an
    // unknown name.
    EXPECT_FALSE(SetPropOrd(&timer, QStringLiteral("objectName"), 1));
    EXPECT_FALSE(SetPropOrd(&timer, QStringLiteral("interval"), QStringLiteral("abc")));
    EXPECT_FALSE(SetPropOrd(nullptr, QStringLiteral("interval"), 1));

    EXPECT_EQ(GetPropVariant(&timer, QStringLiteral("Interval")), QVariant(qlonglong(250)));
    EXPECT_EQ(GetPropVariant(&timer, QStringLiteral("SingleShot")), QVariant(true));
    // Enumerations read as a Boolean: true when the ordinal's text begins with "1".
    EXPECT_EQ(GetPropVariant(&timer, QStringLiteral("timerType")), QVariant(false));
    timer.setTimerType(Qt::CoarseTimer);
    // VeryCoarseTimer is 2 and reads as false, CoarseTimer is 1 and reads as true. The result
    // therefore does not mean "not zero".
    EXPECT_EQ(GetPropVariant(&timer, QStringLiteral("timerType")), QVariant(true));
    timer.setObjectName(QStringLiteral("t"));
    // A text property cannot be read this way either: the default comes back and not "t".
    EXPECT_EQ(GetPropVariant(&timer, QStringLiteral("objectName"), QStringLiteral("def")), QVariant("def"));
    EXPECT_EQ(GetPropVariant(&timer, QStringLiteral("nosuch"), 7), QVariant(7));

    // QTimer has no Tag of its own. It reads as 0 until it is set, and then keeps its value under
    // any letter case.
    EXPECT_EQ(GetPropVariant(&timer, QStringLiteral("Tag")), QVariant(0));
    EXPECT_TRUE(SetPropOrd(&timer, QStringLiteral("tag"), 42));
    EXPECT_EQ(GetPropVariant(&timer, QStringLiteral("TAG")), QVariant(42));
}

TEST(qzvFileInfo, GuidTexts)
{
    const QString a = NewGuidStr();
    const QString b = NewGuidStr();
    // 32 upper-case hex digits, without the braces and hyphens of the usual GUID form.
    EXPECT_TRUE(
        QRegularExpression(QRegularExpression::anchoredPattern(QStringLiteral("[0-9A-F]{32}"))).match(a).hasMatch())
        << a.toStdString();
    EXPECT_NE(a, b);
}

TEST(qzvFileInfo, IniTextUnescape)
{
    // In this text, which opens with a dot, each line loses at most one leading dot or blank:
    // "..x=2" keeps its second dot and "plain" stays whole.
    EXPECT_EQ(IniTextUnescape(QStringLiteral(".[Sec]\r\n key=1\r\n..x=2\r\nplain\r\n")),
        QStringLiteral("[Sec]\r\nkey=1\r\n.x=2\r\nplain\r\n"));
    EXPECT_EQ(IniTextUnescape(QStringLiteral("..[Sec]\n.y=1")), QStringLiteral(".[Sec]\r\ny=1\r\n"));
    // This text does not open with a dot, so " .b=2" keeps its blank and dot. Only the line ends
    // change: a lone \n becomes \r\n, and the last line gets one too.
    EXPECT_EQ(IniTextUnescape(QStringLiteral("a=1\n .b=2\r\n[x")), QStringLiteral("a=1\r\n .b=2\r\n[x\r\n"));
    EXPECT_EQ(IniTextUnescape(QString()), QString());
}

// --- File and version information -------------------------------------------------------------------------------

TEST(qzvFileInfo, FileSizes)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing"));
    const QString empty = writeFile(dir.filePath(QStringLiteral("empty")), 0);
    const QString big = writeFile(dir.filePath(QStringLiteral("big")), 1234567);

    // -1 marks a missing file, which keeps it apart from an empty one with 0.
    EXPECT_EQ(FileSizeOf(missing), -1);
    EXPECT_EQ(FileSizeOf(empty), 0);
    EXPECT_EQ(FileSizeOf(big), 1234567);
    // A sparse file beyond 4 GiB: its size must not wrap to the low 32 bits.
    QFile huge(dir.filePath(QStringLiteral("huge")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(5LL * 1024 * 1024 * 1024 + 7));
    huge.close();
    // Cut to 32 bits, the size would read 1073741831, which is 1 GiB + 7.
    EXPECT_EQ(FileSizeOf(huge.fileName()), 5LL * 1024 * 1024 * 1024 + 7);
    // An empty file shows as blanks, not as "0", while a missing one shows its -1.
    EXPECT_EQ(FileSizeStr(empty, 4), QStringLiteral("    "));
    EXPECT_EQ(FileSizeStr(missing, 4), QStringLiteral("  -1"));
    // The nine characters of 1.234.567 are padded on the left to 12.
    EXPECT_EQ(FileSizeStr(big, 12), QStringLiteral("   1.234.567"));
    // A text that is too long is cut on the right, so width 3 leaves "1.2" and width 0 leaves
    // nothing. The caller has to choose a sufficient width.
    EXPECT_EQ(FileSizeStr(big, 3), QStringLiteral("1.2"));
    EXPECT_EQ(FileSizeStr(writeFile(dir.filePath(QStringLiteral("small")), 999), 0), QString());
}

TEST(qzvFileInfo, FileAttributes)
{
    QTemporaryDir dir;
    const QString file = writeFile(dir.filePath(QStringLiteral("f")), 1);
    const QString missing = dir.filePath(QStringLiteral("missing"));

    EXPECT_TRUE(FileSetReadOnly(file));
    // Read-only means that owner, group and others all lose the right to write.
    EXPECT_FALSE(
        QFile::permissions(file) & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));
    EXPECT_TRUE(FileClearAttr(file));
    EXPECT_TRUE(QFile::permissions(file) & QFileDevice::WriteOwner);
    EXPECT_FALSE(FileSetReadOnly(missing));
    EXPECT_FALSE(FileClearAttr(missing));
    // An existing directory is refused, like a missing file.
    EXPECT_FALSE(FileClearAttr(dir.path()));
}

TEST(qzvFileInfo, FileTimes)
{
    QTemporaryDir dir;
    const QString file = writeFile(dir.filePath(QStringLiteral("f")), 1);
    {
        // Qt sets a file time only on an open file. The block closes it before the time is read
        // back.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            f.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(14, 23, 1), Qt::UTC), QFileDevice::FileModificationTime));
    }
    // The stored (UTC) time, not the local time of Europe/Berlin.
    EXPECT_DOUBLE_EQ(FileDateTime(file), encodeDateTime(2024, 3, 5, 14, 23, 1));
    EXPECT_EQ(FileDateTimeStr(file), QStringLiteral("05.03.2024 14:23:01"));

    const QString missing = dir.filePath(QStringLiteral("missing"));
    EXPECT_DOUBLE_EQ(FileDateTime(missing), -1);
    // The -1 of a missing file is formatted like a date, one day before 30.12.1899. Callers should
    // check FileDateTime for -1 first.
    EXPECT_EQ(FileDateTimeStr(missing), QStringLiteral("29.12.1899 00:00:00"));
    // An empty name stands for the running program.
    EXPECT_EQ(FileDateTimeStr(QString()), DateTimeToStrDE(FileDateTime(QCoreApplication::applicationFilePath())));
}

TEST(qzvFileInfo, VersionInformation)
{
    QTemporaryDir dir;
    // The files hold a single x, so the version cannot come from their content; the file name
    // decides. The upper-case DLL name must lead to the same version as the .so name.
    const QString plugin = writeFile(dir.filePath(QStringLiteral("libvorlin.so")), 1);
    const QString oldName = writeFile(dir.filePath(QStringLiteral("VORLIN.DLL")), 1);
    const QString other = writeFile(dir.filePath(QStringLiteral("other.so")), 1);

    const QString version = GetVersionInfoValue(plugin, QStringLiteral("FileVersion"));
    EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(QStringLiteral("\\d+(\\.\\d+){3}")))
                    .match(version)
                    .hasMatch())
        << version.toStdString();
    EXPECT_EQ(GetVersionInfoValue(plugin, QStringLiteral("fileversion")), version);
    EXPECT_EQ(GetVersionInfoValue(plugin, QStringLiteral("NoSuchKey")), QStringLiteral("Not defined"));
    EXPECT_EQ(GetFileVersionByTranslation(plugin), version);
    EXPECT_EQ(GetFileVersionStr(plugin), version);
    EXPECT_EQ(GetFileVersionStr(oldName), version);
    // Every program and library of the system carries the build's version.
    const QTemporaryDir modules;
    for (const char *name : { "libovksys.so", "update", "tavek-host", "tavek-screens", "tavek-debug-monitor",
             "libovkdms.so", "libovkBEA.so", "ovkBEA.dll" }) {
        const QString module = writeFile(modules.filePath(QString::fromLatin1(name)), 1);
        EXPECT_EQ(GetFileVersionStr(module), version) << name;
    }

    EXPECT_EQ(GetVersionInfoValue(other, QStringLiteral("FileVersion")), QStringLiteral("Not defined"));
    // The two functions differ for an unknown module: this one gives an empty text,
    // GetFileVersionStr gives "Not defined".
    EXPECT_EQ(GetFileVersionByTranslation(other), QString());
    EXPECT_EQ(GetFileVersionStr(other), QStringLiteral("Not defined"));
    // A known name is not enough: no such file was created in this directory, so there is no
    // version.
    EXPECT_EQ(GetFileVersionStr(dir.filePath(QStringLiteral("libovksys.so"))), QStringLiteral("Not defined"));
    // The test program is none of the system's modules.
    EXPECT_EQ(GetFileVersionStr(), QStringLiteral("Not defined"));
}

TEST(qzvFileInfo, ModulePaths)
{
    const QString program = QCoreApplication::applicationFilePath();
    EXPECT_EQ(GetModulePath(QFileInfo(program).fileName()), program);
    // The Qt library is loaded into this process from a path that differs between machines, so
    // only an absolute, existing path is required.
    const QString core = GetModulePath(QStringLiteral("libQt6Core.so.6"));
    EXPECT_TRUE(QFileInfo(core).isAbsolute()) << core.toStdString();
    EXPECT_TRUE(QFileInfo::exists(core)) << core.toStdString();
    EXPECT_EQ(GetModulePath(QStringLiteral("nosuchmodule.so")), QString());
    EXPECT_EQ(GetModulePath(QString()), QString());
}

TEST(qzvFileInfo, WaitsProcessEvents)
{
    bool fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    // The timer is already due, but a delay of 0 must return without processing events. Only the
    // 50 ms wait below lets it fire.
    DelayMs(0);
    EXPECT_FALSE(fired);
    DelayMs(50);
    EXPECT_TRUE(fired);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("late"));
    // The file appears only if the wait processes events, since this timer runs on the waiting
    // thread. The wait may last 10 seconds but should end soon after the file exists.
    QTimer::singleShot(10, [&file] { writeFile(file, 1); });
    WaitForFileAccess(10000, file);
    EXPECT_TRUE(QFileInfo::exists(file));
    // For a file that does not appear, the wait has to come back after its time, and with 0 at
    // once.
    WaitForFileAccess(0, dir.filePath(QStringLiteral("never")));
    WaitForFileAccess(20, dir.filePath(QStringLiteral("never")));
}
