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

const QString CRLF = QStringLiteral("\r\n");

// Sets or removes environment variables for the length of a test and restores them afterwards.
class EnvironmentGuard {
public:
    explicit EnvironmentGuard(std::initializer_list<const char *> names)
    {
        for (const char *name : names)
            m_saved.append({ name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt });
    }
    ~EnvironmentGuard()
    {
        for (const auto &[name, value] : m_saved)
            set(name, value);
    }
    static void set(const char *name, const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }

private:
    QList<QPair<const char *, std::optional<QByteArray>>> m_saved;
};

QString writeFile(const QString &path, qint64 size)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    if (size > 0)
        file.write(QByteArray(size, 'x'));
    return path;
}

} // namespace

// --- Key-value texts ----------------------------------------------------------------------------------------------

TEST(qzvFileInfo, KeyValueSet)
{
    struct Case {
        const char *name;
        QString text;
        QString key;
        QString value;
        QString sep;
        QString expected;
        int index;
    };
    const Case cases[] = {
        { "empty text, CR LF", "", "A", "1", CRLF, "A=1\r\n", 0 },
        { "empty text, semicolon", "", "A", "1", ";", "A=1", 0 },
        { "replace keeps the caller's key", "A=1\r\nB=2\r\n", "a", "5", CRLF, "a=5\r\nB=2\r\n", 0 },
        { "key compared trimmed", " b = 2\r\n", "B ", "3", CRLF, "B =3\r\n", 0 },
        { "every match replaced", "A=1\r\nx\r\nA=2", "A", "9", CRLF, "A=9\r\nx\r\nA=9\r\n", 2 },
        { "appended", "A=1", "B", "2", CRLF, "A=1\r\nB=2\r\n", 1 },
        { "comment key appended alone", "A=1\r\n", ";note", "x", CRLF, "A=1\r\n;note\r\n", 1 },
        { "lines at LF and CR", "A=1\nB=2\rC=3", "B", "7", CRLF, "A=1\r\nB=7\r\nC=3\r\n", 1 },
        { "other separator trims items", "a=1; b=2", "b", "3", ";", "a=1;b=3", 1 },
        { "system upper case of the key", "straße=1", "STRAßE", "2", CRLF, "STRAßE=2\r\n", 0 },
        { "value holds =", "", "k", "a=b", CRLF, "k=a=b\r\n", 0 },
    };
    for (const Case &c : cases) {
        QString text = c.text;
        EXPECT_EQ(KeyValueSet(text, c.key, c.value, c.sep), c.index) << c.name;
        EXPECT_EQ(text, c.expected) << c.name;
    }

    QString typed;
    EXPECT_EQ(KeyValueSetBool(typed, QStringLiteral("On"), true), 0);
    EXPECT_EQ(KeyValueSetInt(typed, QStringLiteral("N"), -12), 1);
    EXPECT_EQ(KeyValueSetBool(typed, QStringLiteral("on"), false), 0);
    EXPECT_EQ(typed, QStringLiteral("on=0\r\nN=-12\r\n"));
}

TEST(qzvFileInfo, KeyValueGet)
{
    const QString text = QStringLiteral("A = 1\r\nMY KEY = 5 \r\nmykey=6\r\nEmpty=\r\nFlag=1abc\r\nNum=12x\r\n");
    struct Case {
        const char *name;
        QString text;
        QString key;
        QString defaultValue;
        QString sep;
        QString expected;
    };
    const Case cases[] = {
        { "trimmed value", text, "a", "d", CRLF, "1" },
        { "blanks of key and line ignored, first line wins", text, "my key", "d", CRLF, "5" },
        { "missing key", text, "nokey", " d ", CRLF, "d" },
        { "blank value", text, "empty", "d", CRLF, "" },
        { "lines ended by LF", "a=1\nb=2\n", "B", "", CRLF, "2" },
        { "other separator", "a=1; b = 2", "B", "", ";", "2" },
        { "key is a prefix only", "ab=1", "a", "d", CRLF, "d" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(KeyValueGet(c.text, c.key, c.defaultValue, c.sep), c.expected) << c.name;

    EXPECT_TRUE(KeyValueGetBool(text, QStringLiteral("flag"), false));
    EXPECT_FALSE(KeyValueGetBool(text, QStringLiteral("empty"), true));
    EXPECT_TRUE(KeyValueGetBool(text, QStringLiteral("missing"), true));
    EXPECT_TRUE(KeyValueGetBool(text, QStringLiteral("num"), false));
    EXPECT_FALSE(KeyValueGetBool(text, QStringLiteral("my key"), true));
    EXPECT_EQ(KeyValueGetInt(text, QStringLiteral("num"), 3), 12);
    EXPECT_EQ(KeyValueGetInt(text, QStringLiteral("empty"), 3), 0);
    EXPECT_EQ(KeyValueGetInt(text, QStringLiteral("missing"), 3), 3);
}

TEST(qzvFileInfo, StringsValues)
{
    const QStringList list { QStringLiteral("MYKEY = 5"), QStringLiteral("mykey=6"), QStringLiteral("blank ="),
        QStringLiteral("flag:1"), QStringLiteral("bad=x") };
    EXPECT_EQ(StringsGetValue(list, QStringLiteral("my key")), QStringLiteral("5"));
    EXPECT_EQ(StringsGetValue(list, QStringLiteral("flag"), QStringLiteral("d"), u':'), QStringLiteral("1"));
    EXPECT_EQ(StringsGetValue(list, QStringLiteral("flag"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_TRUE(StringsGetBool(list, QStringLiteral("blank"), true));
    EXPECT_FALSE(StringsGetBool(list, QStringLiteral("bad"), true));
    EXPECT_EQ(StringsGetInt(list, QStringLiteral("blank"), 7), 7);
    EXPECT_EQ(StringsGetInt(list, QStringLiteral("bad"), 7), 0);
    EXPECT_EQ(StringsGetInt(list, QStringLiteral("mykey"), 7), 5);

    QStringList target { QStringLiteral("a=1"), QStringLiteral("b=2") };
    EXPECT_EQ(StringsSetValue(target, QStringLiteral("B"), QStringLiteral("3")), 1);
    EXPECT_EQ(StringsSetValue(target, QStringLiteral("c"), QStringLiteral("4")), 2);
    EXPECT_EQ(target, QStringList({ "a=1", "B=3", "c=4" }));
}

TEST(qzvFileInfo, KeyValuesMerge)
{
    QString target = QStringLiteral("a=1\r\nb=2\r\n-- note\r\n");
    EXPECT_EQ(KeyValuesMerge(target, QStringLiteral("b=9\r\nc=3\r\na=\r\n"), false), 1);
    EXPECT_EQ(target, QStringLiteral("a=1\r\nb=9\r\n-- note\r\n"));

    QString added = QStringLiteral("x=1\r\n");
    EXPECT_EQ(KeyValuesMerge(added, QStringLiteral("k=a=b -- comment\r\nz=\r\n-- only a comment\r\n"), true), 1);
    EXPECT_EQ(KeyValueGet(added, QStringLiteral("k")), QStringLiteral("a=b"));
    EXPECT_EQ(KeyValueGet(added, QStringLiteral("z"), QStringLiteral("none")), QStringLiteral("none"));

    QString untouched = QStringLiteral("a=1\r\n");
    EXPECT_EQ(KeyValuesMerge(untouched, QStringLiteral("b=2"), false), 0);
    EXPECT_EQ(untouched, QStringLiteral("a=1\r\n"));
}

// --- Fills and numbers ----------------------------------------------------------------------------------------------

TEST(qzvFileInfo, FillsAndIntegers)
{
    EXPECT_EQ(strFillLeft(QStringLiteral("7"), 3, QStringLiteral("0")), QStringLiteral("007"));
    EXPECT_EQ(strFillLeft(QStringLiteral("x"), 6, QStringLiteral("ab")), QStringLiteral("ababax"));
    EXPECT_EQ(strFillLeft(QStringLiteral("abc"), 2, QStringLiteral("0")), QStringLiteral("abc"));
    EXPECT_EQ(strFillRight(QStringLiteral("x"), 4, QStringLiteral("-=")), QStringLiteral("x-=-"));

    struct Case {
        const char *text;
        bool plain;
        bool checked;
    };
    const Case cases[] = {
        { "12", true, true },
        { " -5 ", true, true },
        { "+", true, false },
        { "-", true, false },
        { "", false, false },
        { "1.5", false, false },
        { "1-2", false, false },
        { "99999999999", true, false },
        { "2147483647", true, true },
        { "-2147483648", true, true },
        { "2147483648", true, false },
        { "a1", false, false },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(strIsInteger(QString::fromLatin1(c.text)), c.plain) << c.text;
        EXPECT_EQ(strIsInteger(QString::fromLatin1(c.text), true), c.checked) << c.text;
    }
}

// --- Switches and small rules -------------------------------------------------------------------------------------

TEST(qzvFileInfo, MakerSiteSwitch)
{
    EnvironmentGuard guard({ "USERDOMAIN", "IS_TAVEK" });
    struct Case {
        std::optional<QByteArray> userDomain;
        std::optional<QByteArray> isTavek;
        bool expected;
    };
    const Case cases[] = {
        { std::nullopt, std::nullopt, false },
        { QByteArray(" tavek "), std::nullopt, true },
        { QByteArray("TAVEK"), QByteArray("0"), true },
        { QByteArray("TAVEKX"), std::nullopt, false },
        { QByteArray("OTHER"), QByteArray("1"), true },
        { std::nullopt, QByteArray(" 1 "), true },
        { std::nullopt, QByteArray("yes"), false },
        { std::nullopt, QByteArray("11"), false },
        { QByteArray(""), QByteArray(""), false },
    };
    for (const Case &c : cases) {
        EnvironmentGuard::set("USERDOMAIN", c.userDomain);
        EnvironmentGuard::set("IS_TAVEK", c.isTavek);
        EXPECT_EQ(IsMakerSite(), c.expected)
            << c.userDomain.value_or("<unset>").constData() << " / " << c.isTavek.value_or("<unset>").constData();
    }
}

TEST(qzvFileInfo, DebugModeFollowsTheDebuggerCheck)
{
    overrideDebuggerPresent(true);
    EXPECT_TRUE(IsDebugMode());
    overrideDebuggerPresent(false);
    EXPECT_FALSE(IsDebugMode());
    overrideDebuggerPresent(std::nullopt);
}

TEST(qzvFileInfo, RightsLetters)
{
    struct Case {
        const char *a;
        const char *b;
        const char *expected;
    };
    const Case cases[] = {
        { "HWF", "wd", "W" },
        { "%", "", "" },
        { "", "%", "" },
        { "%", "%", "%" },
        { "HWF", "%", "HWF" },
        { "%", "DP", "DP" },
        { "HhW", "h", "Hh" },
        { "HWF", " ", "" },
        { "HWF", "x", "" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(
            strIntersectChars(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), QString::fromLatin1(c.expected))
            << c.a << " / " << c.b;
    }
}

TEST(qzvFileInfo, TableKeyColumns)
{
    struct Case {
        const char *table;
        const char *expected;
    };
    const Case cases[] = {
        { "vis_s0401", "id" },
        { " VIS_S99 ", "id" },
        { "glo_a2701", "id" },
        { "vis_s07", "id" },
        { "vis_s0712", "id" },
        { "VIS_A008801", "id" },
        { "vis_a00890x", "id" },
        { "vis_s50", "sid" },
        { "vis_a0051", "sid" },
        { "GLO_X", "sid" },
        { "vis_d0101", "id" },
        { "ein_d_firma", "id" },
        { "vis_s040", "sid" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetTableKeyColumn(QString::fromLatin1(c.table)), QString::fromLatin1(c.expected)) << c.table;

    QString preset = QStringLiteral("nr");
    EXPECT_EQ(TableKeyColumn(QStringLiteral("vis_s50"), preset), QStringLiteral("nr"));
    QString blank = QStringLiteral(" ");
    EXPECT_EQ(TableKeyColumn(QStringLiteral("vis_s50"), blank), QStringLiteral("sid"));
    EXPECT_EQ(blank, QStringLiteral("sid"));
}

TEST(qzvFileInfo, TableAliasNames)
{
    EXPECT_EQ(TableAliasName(QStringLiteral("vis_a00880")), QStringLiteral("a00880"));
    EXPECT_EQ(TableAliasName(QStringLiteral("vis_s0401"), QStringLiteral("3")), QStringLiteral("s0401_03"));
    EXPECT_EQ(TableAliasName(QStringLiteral("plain"), QStringLiteral("12")), QStringLiteral("_12"));
    EXPECT_EQ(TableAliasName(QStringLiteral(" vis_s 04 "), QStringLiteral(" 1 2 ")), QStringLiteral("s04_12"));
    EXPECT_EQ(TableAliasName(QStringLiteral("glo_a27_x"), QStringLiteral(" ")), QStringLiteral("a27_x"));
}

TEST(qzvFileInfo, PropertiesOfPlainObjects)
{
    QTimer timer;
    EXPECT_TRUE(SetPropOrd(&timer, QStringLiteral("INTERVAL"), QStringLiteral("250")));
    EXPECT_EQ(timer.interval(), 250);
    EXPECT_TRUE(SetPropOrd(&timer, QStringLiteral("singleshot"), 1));
    EXPECT_TRUE(timer.isSingleShot());
    EXPECT_TRUE(SetPropOrd(&timer, QStringLiteral("timerType"), int(Qt::VeryCoarseTimer)));
    EXPECT_EQ(timer.timerType(), Qt::VeryCoarseTimer);
    EXPECT_FALSE(SetPropOrd(&timer, QStringLiteral("nosuch"), 1));
    EXPECT_FALSE(SetPropOrd(&timer, QStringLiteral("objectName"), 1));
    EXPECT_FALSE(SetPropOrd(&timer, QStringLiteral("interval"), QStringLiteral("abc")));
    EXPECT_FALSE(SetPropOrd(nullptr, QStringLiteral("interval"), 1));

    EXPECT_EQ(GetPropVariant(&timer, QStringLiteral("Interval")), QVariant(qlonglong(250)));
    EXPECT_EQ(GetPropVariant(&timer, QStringLiteral("SingleShot")), QVariant(true));
    // Enumerations read as a Boolean: true when the ordinal's text begins with "1".
    EXPECT_EQ(GetPropVariant(&timer, QStringLiteral("timerType")), QVariant(false));
    timer.setTimerType(Qt::CoarseTimer);
    EXPECT_EQ(GetPropVariant(&timer, QStringLiteral("timerType")), QVariant(true));
    timer.setObjectName(QStringLiteral("t"));
    EXPECT_EQ(GetPropVariant(&timer, QStringLiteral("objectName"), QStringLiteral("def")), QVariant("def"));
    EXPECT_EQ(GetPropVariant(&timer, QStringLiteral("nosuch"), 7), QVariant(7));

    EXPECT_EQ(GetPropVariant(&timer, QStringLiteral("Tag")), QVariant(0));
    EXPECT_TRUE(SetPropOrd(&timer, QStringLiteral("tag"), 42));
    EXPECT_EQ(GetPropVariant(&timer, QStringLiteral("TAG")), QVariant(42));
}

TEST(qzvFileInfo, GuidTextsAndKeyStates)
{
    const QString a = NewGuidStr();
    const QString b = NewGuidStr();
    EXPECT_TRUE(
        QRegularExpression(QRegularExpression::anchoredPattern(QStringLiteral("[0-9A-F]{32}"))).match(a).hasMatch())
        << a.toStdString();
    EXPECT_NE(a, b);
    // Without a window system no key is down.
    EXPECT_FALSE(IsCtrlDown());
    EXPECT_FALSE(IsShiftDown());
    EXPECT_TRUE(SaveScreenshot().isEmpty());
}

TEST(qzvFileInfo, IniTextUnescape)
{
    EXPECT_EQ(IniTextUnescape(QStringLiteral(".[Sec]\r\n key=1\r\n..x=2\r\nplain\r\n")),
        QStringLiteral("[Sec]\r\nkey=1\r\n.x=2\r\nplain\r\n"));
    EXPECT_EQ(IniTextUnescape(QStringLiteral("..[Sec]\n.y=1")), QStringLiteral(".[Sec]\r\ny=1\r\n"));
    EXPECT_EQ(IniTextUnescape(QStringLiteral("a=1\n .b=2\r\n[x")), QStringLiteral("a=1\r\n .b=2\r\n[x\r\n"));
    EXPECT_EQ(IniTextUnescape(QString()), QString());
}

// --- File and version information -------------------------------------------------------------------------------

TEST(qzvFileInfo, PathsPassThrough)
{
    EXPECT_EQ(CopyPath(QStringLiteral("/a/b c")), QStringLiteral("/a/b c"));
    EXPECT_EQ(GetShortPath(QStringLiteral("/a/long name.txt")), QStringLiteral("/a/long name.txt"));
}

TEST(qzvFileInfo, FileSizes)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing"));
    const QString empty = writeFile(dir.filePath(QStringLiteral("empty")), 0);
    const QString big = writeFile(dir.filePath(QStringLiteral("big")), 1234567);

    EXPECT_EQ(FileSizeOf(missing), -1);
    EXPECT_EQ(FileSizeOf(empty), 0);
    EXPECT_EQ(FileSizeOf(big), 1234567);
    // A sparse file beyond 4 GiB: its size must not wrap to the low 32 bits.
    QFile huge(dir.filePath(QStringLiteral("huge")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(5LL * 1024 * 1024 * 1024 + 7));
    huge.close();
    EXPECT_EQ(FileSizeOf(huge.fileName()), 5LL * 1024 * 1024 * 1024 + 7);
    EXPECT_EQ(FileSizeStr(empty, 4), QStringLiteral("    "));
    EXPECT_EQ(FileSizeStr(missing, 4), QStringLiteral("  -1"));
    EXPECT_EQ(FileSizeStr(big, 12), QStringLiteral("   1.234.567"));
    EXPECT_EQ(FileSizeStr(big, 3), QStringLiteral("1.2"));
    EXPECT_EQ(FileSizeStr(writeFile(dir.filePath(QStringLiteral("small")), 999), 0), QString());
}

TEST(qzvFileInfo, FileAttributes)
{
    QTemporaryDir dir;
    const QString file = writeFile(dir.filePath(QStringLiteral("f")), 1);
    const QString missing = dir.filePath(QStringLiteral("missing"));

    EXPECT_TRUE(FileSetReadOnly(file));
    EXPECT_FALSE(
        QFile::permissions(file) & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));
    EXPECT_TRUE(FileClearAttr(file));
    EXPECT_TRUE(QFile::permissions(file) & QFileDevice::WriteOwner);
    EXPECT_FALSE(FileSetReadOnly(missing));
    EXPECT_FALSE(FileClearAttr(missing));
    EXPECT_FALSE(FileClearAttr(dir.path()));
}

TEST(qzvFileInfo, FileTimes)
{
    QTemporaryDir dir;
    const QString file = writeFile(dir.filePath(QStringLiteral("f")), 1);
    {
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
    EXPECT_EQ(FileDateTimeStr(missing), QStringLiteral("29.12.1899 00:00:00"));
    EXPECT_EQ(FileDateTimeStr(QString()), DateTimeToStrDE(FileDateTime(QCoreApplication::applicationFilePath())));
}

TEST(qzvFileInfo, VersionInformation)
{
    QTemporaryDir dir;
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

    EXPECT_EQ(GetVersionInfoValue(other, QStringLiteral("FileVersion")), QStringLiteral("Not defined"));
    EXPECT_EQ(GetFileVersionByTranslation(other), QString());
    EXPECT_EQ(GetFileVersionStr(other), QStringLiteral("Not defined"));
    EXPECT_EQ(GetFileVersionStr(dir.filePath(QStringLiteral("libovksys.so"))), QStringLiteral("Not defined"));
    // The test program is none of the system's modules.
    EXPECT_EQ(GetFileVersionStr(), QStringLiteral("Not defined"));
}

TEST(qzvFileInfo, ModulePaths)
{
    const QString program = QCoreApplication::applicationFilePath();
    EXPECT_EQ(GetModulePath(QFileInfo(program).fileName()), program);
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
    DelayMs(0);
    EXPECT_FALSE(fired);
    DelayMs(50);
    EXPECT_TRUE(fired);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("late"));
    QTimer::singleShot(10, [&file] { writeFile(file, 1); });
    WaitForFileAccess(10000, file);
    EXPECT_TRUE(QFileInfo::exists(file));
    WaitForFileAccess(0, dir.filePath(QStringLiteral("never")));
    WaitForFileAccess(20, dir.filePath(QStringLiteral("never")));
}
