/*
 * Checks where the debug log's socket lies, how a listening monitor is found there and how frames
 * are cut from a byte stream. The runtime folder is used if nobody else can reach it; otherwise a
 * private folder below the temporary one takes its place. If that one is open to others too, the
 * path is empty and no monitor is found.
 */
#include "platform/win/winDebugChannel.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs a test with XDG_RUNTIME_DIR unset and the temp folder moved to a fresh folder of its own.
class WithoutRuntimeDir : public testing::Test {
protected:
    QString privateFolder() const { return m_temp.path() + "/tavek-" + QString::number(getuid()); }

private:
    // Has to stand before m_tmp, which reads this folder's path while it is being built.
    QTemporaryDir m_temp;
    const ScopedEnv m_runtime { "XDG_RUNTIME_DIR", QByteArray() };
    const ScopedEnv m_tmp { "TMPDIR", QFile::encodeName(m_temp.path()) };
};

TEST_F(WithoutRuntimeDir, theSocketLivesInAPrivateFolderOfTheUser)
{
    EXPECT_EQ(debugMonitorSocketPath("TAVEK Debug Log"), privateFolder() + "/TAVEK Debug Log");
    struct stat info { };
    ASSERT_EQ(stat(QFile::encodeName(privateFolder()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(WithoutRuntimeDir, aFolderOthersCanReachIsNotUsed)
{
    ASSERT_EQ(mkdir(QFile::encodeName(privateFolder()).constData(), 0755), 0);
    // The umask may have taken bits from the mode given to mkdir. With umask 077 the folder would
    // be 0700 and rightly accepted, so the mode is set again.
    chmod(QFile::encodeName(privateFolder()).constData(), 0755);
    EXPECT_EQ(debugMonitorSocketPath("TAVEK Debug Log"), "");
    EXPECT_EQ(findDebugMonitor("TAVEK Debug Log"), 0);
}

TEST_F(WithoutRuntimeDir, theRuntimeFolderIsUsedOnlyWhenNobodyElseCanReachIt)
{
    const struct {
        mode_t mode;
        bool used;
    } cases[] = { { 0700, true }, { 0777, false }, { 0755, false } };
    for (const auto &c : cases) {
        QTemporaryDir runtime;
        ASSERT_TRUE(runtime.isValid());
        ASSERT_EQ(chmod(QFile::encodeName(runtime.path()).constData(), c.mode), 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        const QString folder = c.used ? runtime.path() : privateFolder();
        EXPECT_EQ(debugMonitorSocketPath("TAVEK Debug Log"), folder + "/TAVEK Debug Log") << std::oct << c.mode;
    }
}

TEST_F(WithoutRuntimeDir, aMonitorStartedAfterALookupIsFoundByTheNextOne)
{
    const QString title = "TAVEK Debug Log";
    // This lookup finds nothing; if its result were kept, the monitor started next would stay
    // unseen.
    EXPECT_EQ(findDebugMonitor(title), 0);
    QLocalServer monitor;
    ASSERT_TRUE(monitor.listen(debugMonitorSocketPath(title)));
    EXPECT_GT(findDebugMonitor(title), 0);
    monitor.close();
}

TEST(winDebugChannel, framesAreTakenWholeAndInOrder)
{
    QByteArray stream = debugMonitorFrame(1, QByteArray("ab\0", 3)) + debugMonitorFrame(7, "");
    // A frame starts with two 32-bit numbers, low byte first: the kind, here 1, and the length of
    // the data, here 3.
    EXPECT_EQ(stream.left(8), QByteArray("\1\0\0\0\3\0\0\0", 8));
    // The first frame has 8 + 3 = 11 bytes, so 10 bytes lack its last one. The failed take must
    // leave the buffer as it is, because the rest is appended to it.
    QByteArray buffer = stream.left(10);
    quint32 kind = 0;
    QByteArray data;
    EXPECT_FALSE(takeDebugMonitorFrame(buffer, kind, data));
    buffer += stream.mid(10);
    ASSERT_TRUE(takeDebugMonitorFrame(buffer, kind, data));
    EXPECT_EQ(kind, 1u);
    EXPECT_EQ(data, QByteArray("ab\0", 3));
    ASSERT_TRUE(takeDebugMonitorFrame(buffer, kind, data));
    // A frame without data is its 8-byte header alone and still counts as a frame.
    EXPECT_EQ(kind, 7u);
    EXPECT_EQ(data, "");
    EXPECT_TRUE(buffer.isEmpty());
}

} // namespace
