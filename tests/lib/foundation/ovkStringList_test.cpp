/*
 * Checks a string list whose lines may carry objects, freed together with their lines if the list
 * owns them, and a cache that splits text into lines and joins them again. A QPointer turns null
 * when its object is destroyed, which lets the tests see a deletion without touching freed memory.
 */
#include "lib/foundation/ovkStringList.h"
#include "platform/core/Exception.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <array>
#include <memory>

TEST(TovkStringList, OwningListFreesItsObjects)
{
    auto list = std::make_unique<TovkStringList>();
    list->setOwnsObjects(true);
    std::array<QPointer<QObject>, 3> objects;
    for (size_t i = 0; i < objects.size(); ++i) {
        objects[i] = new QObject;
        list->AddObject(QString::number(i), objects[i]);
    }
    // Gives the destructor a line without an object to pass over as well.
    list->Add(QStringLiteral("ohne Objekt"));

    list->Delete(1);
    EXPECT_TRUE(objects[0] && !objects[1] && objects[2]);
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Strings(1), QStringLiteral("2"));

    list.reset();
    EXPECT_TRUE(!objects[0] && !objects[2]);
}

TEST(TovkStringList, ClearFreesOwnedObjectsOnly)
{
    for (const bool owns : { true, false }) {
        TovkStringList list;
        EXPECT_FALSE(list.OwnsObjects());
        list.setOwnsObjects(owns);
        std::array<QPointer<QObject>, 3> objects;
        for (auto &object : objects) {
            object = new QObject;
            list.AddObject(QStringLiteral("x"), object);
        }
        list.Clear();
        EXPECT_EQ(list.Count(), 0);
        for (auto &object : objects) {
            EXPECT_EQ(object.isNull(), owns);
            // Frees what a list that does not own its objects has left behind. After an owning
            // list the pointer is null and the delete does nothing.
            delete object.data();
        }
    }
}

TEST(TovkStringList, NotOwningListLeavesObjectsOnDeleteAndDestruction)
{
    // Lives on the stack and hangs on two lines, so a list that freed it would delete memory that
    // was not allocated with new.
    QObject object;
    QPointer<QObject> guard(&object);
    {
        TovkStringList list;
        list.AddObject(QStringLiteral("a"), &object);
        list.AddObject(QStringLiteral("b"), &object);
        list.Delete(0);
    }
    EXPECT_FALSE(guard.isNull());
}

TEST(TovkStringList, ExcludeListRemovesFirstOccurrences)
{
    TovkStringList list;
    for (const char *line : { "a", "B", "c", "b", "d" })
        list.Add(QString::fromLatin1(line));
    // An excluded text takes out one line at most: "b" removes "B", the first match regardless of
    // case, and leaves the later "b". "x" matches nothing, and "D" removes "d".
    list.ExcludeList({ QStringLiteral("b"), QStringLiteral("x"), QStringLiteral("D") });
    EXPECT_EQ(list.lines(), QStringList({ QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("b") }));

    list.setCaseSensitive(true);
    // With case respected, "A" no longer matches "a".
    list.ExcludeList({ QStringLiteral("A"), QStringLiteral("c") });
    EXPECT_EQ(list.lines(), QStringList({ QStringLiteral("a"), QStringLiteral("b") }));
}

TEST(TovkStringList, DeleteEmptyEntries)
{
    TovkStringList list;
    list.setOwnsObjects(true);
    QPointer<QObject> object = new QObject;
    list.Add(QStringLiteral("eins"));
    list.AddObject(QStringLiteral("   "), object);
    list.Add(QString());
    list.Add(QStringLiteral(" zwei "));
    list.Add(QStringLiteral("\t\r\n"));
    // Lines of blanks, tabs or line breaks count as empty and lose their object too, while " zwei
    // " keeps its blanks.
    list.DeleteEmptyEntries();
    EXPECT_EQ(list.lines(), QStringList({ QStringLiteral("eins"), QStringLiteral(" zwei ") }));
    EXPECT_TRUE(object.isNull());
}

TEST(TovkStringList, RejectsIndexOutsideTheList)
{
    TovkStringList list;
    list.Add(QStringLiteral("a"));
    EXPECT_THROW(list.Delete(1), Exception);
    EXPECT_THROW(list.Strings(-1), Exception);
    EXPECT_EQ(list.Count(), 1);
}

TEST(LogLevelToStr, NamesTheLevels)
{
    const struct {
        int level;
        const char *name;
    } cases[] = { { -5, "INFO" }, { 0, "INFO" }, { 1, "INFO" }, { 2, "WARNING" }, { 3, "WARNING" }, { 4, "ERROR" },
        { 5, "ERROR" }, { 6, "DEBUG" }, { 7, "INFO" }, { 100, "INFO" } };
    for (const auto &c : cases)
        EXPECT_EQ(LogLevelToStr(c.level), QLatin1String(c.name)) << c.level;
}

TEST(TovkStringsCache, TextAndLines)
{
    TStringsCache cache;
    // CR LF, LF and a lone CR each end a line, so the final "\r\r\n" closes the third line and
    // then an empty fourth. Text writes CR LF after each line, the last included.
    cache.setText(QStringLiteral("select *\r\nfrom a\nwhere 1 = 1\r\r\n"));
    EXPECT_EQ(cache.Strings(),
        QStringList(
            { QStringLiteral("select *"), QStringLiteral("from a"), QStringLiteral("where 1 = 1"), QString() }));
    EXPECT_EQ(cache.Text(), QStringLiteral("select *\r\nfrom a\r\nwhere 1 = 1\r\n\r\n"));
    cache.setText(QString());
    EXPECT_TRUE(cache.Strings().isEmpty());
    EXPECT_EQ(cache.Text(), QString());
}

TEST(TovkStringsCache, StringsWriterCopiesAndIgnoresAMissingList)
{
    TovkStringsCache cache;
    QStringList lines({ QStringLiteral("a"), QStringLiteral("b") });
    cache.setStrings(&lines);
    lines.append(QStringLiteral("c"));
    EXPECT_EQ(cache.Strings().size(), 2);
    // A null list leaves the earlier lines in place instead of clearing them.
    cache.setStrings(nullptr);
    EXPECT_EQ(cache.Text(), QStringLiteral("a\r\nb\r\n"));
}
