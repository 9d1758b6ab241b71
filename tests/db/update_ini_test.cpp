// db/update.ini is the one list of the schema scripts: the updater runs it, and db/build-database builds the test
// template and the demo database from it.
#include "lib/foundation/qzvFiles.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

const char *const lastScript = "schema/0056_vis_s00.sql";

QString updateIni()
{
    return sourcePath(QStringLiteral("db/update.ini"));
}

// The file field of each line of a section, as the updater splits it.
QStringList files(const char *section)
{
    QStringList lines;
    readIniSectionLines(updateIni(), QString::fromLatin1(section), lines, true);
    QStringList names;
    for (const QString &line : std::as_const(lines))
        names << line.section(u';', 1, 1).trimmed();
    return names;
}

QString app(const char *key)
{
    return readIni(updateIni(), QStringLiteral("App"), QString::fromLatin1(key));
}

TEST(UpdateIni, ListsEverySchemaScriptOnceInOrderWithTheCatalogueRecordLast)
{
    const QStringList listed = files("SCRIPT");
    QStringList onDisk;
    for (const QString &name : QDir(sourcePath(QStringLiteral("db/schema"))).entryList({ QStringLiteral("*.sql") }))
        onDisk << QStringLiteral("schema/") + name;
    for (const QString &name : std::as_const(onDisk))
        EXPECT_EQ(listed.count(name), 1) << name.toStdString() << " is not listed once in [SCRIPT] of db/update.ini";
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_EQ(listed.last(), QString::fromLatin1(lastScript)) << "the table VIS_S00 marks a finished structure update";
    QStringList ordered = listed.mid(0, listed.size() - 1);
    std::sort(ordered.begin(), ordered.end());
    EXPECT_EQ(listed.mid(0, listed.size() - 1), ordered);
}

TEST(UpdateIni, NamesOnlyFilesThatExist)
{
    for (const char *section : { "SCRIPT", "COMMON", "01" })
        for (const QString &name : files(section))
            EXPECT_TRUE(QFileInfo(sourcePath(QStringLiteral("db/") + name)).isFile())
                << "[" << section << "] names the missing file " << name.toStdString();
}

TEST(UpdateIni, TheCatalogueRecordScriptWritesTheTargetVersion)
{
    ASSERT_FALSE(app("DB_Version").trimmed().isEmpty());
    ASSERT_FALSE(app("DB_UpdateVersion").trimmed().isEmpty());
    const QByteArray script = readFile(sourcePath(QStringLiteral("db/") + QString::fromLatin1(lastScript)));
    const QByteArray stamp = "SET db_version = '" + app("DB_Version").toUtf8() + "';";
    EXPECT_TRUE(script.contains(stamp)) << script.constData();
}

// The template of every test is built by db/build-database: it ran the sections and wrote the catalogue version.
TEST(UpdateIni, TheTemplateIsBuiltFromTheList)
{
    const TestDatabase db;
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) || ':' || max(db_version) || ':' || max(gkz2) || ':' "
                                       "|| max(kat_version) FROM vis_s00")),
        QStringLiteral("1:") + app("DB_Version") + QStringLiteral(":01:") + app("Kat_Version"));
    EXPECT_TRUE(readFile(updateIni()).contains("\r\n[01]") || readFile(updateIni()).contains("\n[01]"))
        << "the demo database's state has its section";
}

} // namespace
