// The data link's events: each fires with the link as sender on its notification, and only when assigned.
#include "lib/controls/ovkDataLink.h"

#include "tests/platform/dataset/DataSetFixture.h"

#include <gtest/gtest.h>

// Attaches a link to a three-row data set, then scrolls, edits, writes a field and cancels,
// logging the name of whichever handler runs so that each step can be matched to its event.
TEST(ovkDataLink, passesItsFourNotificationsOnAsEvents)
{
    const std::unique_ptr<TDataSet> ds = makeNumbered(3);
    TDataSource source;
    source.setDataSet(ds.get());
    TovkDataLink link;
    QStringList log;
    const auto record = [&](const char *name) {
        return [&log, &link, name](TovkDataLink *sender) {
            EXPECT_EQ(sender, &link);
            log << QString::fromLatin1(name);
        };
    };
    link.OnDataSetChanged = record("changed");
    link.OnDataSetScrolled = record("scrolled");
    link.OnRecordChanged = record("record");
    link.OnEditingChanged = record("editing");
    link.setDataSource(&source);
    EXPECT_EQ(log, QStringList { QStringLiteral("changed") });
    log.clear();
    ds->Next();
    EXPECT_EQ(log, QStringList { QStringLiteral("scrolled") });
    log.clear();
    ds->Edit();
    ds->FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("Z"));
    // Edit changes the state before the field is written, so "editing" has to come first; "record"
    // may follow anywhere after it.
    EXPECT_TRUE(log.startsWith(QStringLiteral("editing")));
    EXPECT_TRUE(log.contains(QStringLiteral("record")));
    log.clear();
    // Cancel changes the editing state again, but with the handler gone nothing may be logged for
    // it; other names may still appear.
    link.OnEditingChanged = nullptr;
    ds->Cancel();
    EXPECT_FALSE(log.contains(QStringLiteral("editing")));
}
