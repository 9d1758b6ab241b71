// The delta data set of an apply: each field reads the old and new values of its own column.
#include "platform/dataset/Field.h"
#include "platform/dataset/PacketDataSet.h"

#include <gtest/gtest.h>

namespace {

TDeltaPacket deltaOf(const QStringList &Names, const QVariantList &NewValues)
{
    TDeltaPacket delta;
    for (const QString &name : Names)
        delta.Fields.append({ name, TFieldType::ftWideString, 20 });
    delta.Changes.append({ TUpdateKind::ukModify, QVariantList(Names.size()), NewValues });
    return delta;
}

// The column of a field is kept while the delta is open: opened again with the columns in another order, each field
// finds its own.
TEST(DeltaDataSet, AFieldReadsItsColumnAfterTheDeltaOpensAgain)
{
    TDeltaDataSet delta;
    delta.OpenDelta(
        deltaOf({ QStringLiteral("A"), QStringLiteral("B") }, { QStringLiteral("a1"), QStringLiteral("b1") }));
    EXPECT_EQ(delta.FieldByName(QStringLiteral("B"))->NewValue().toString(), QStringLiteral("b1"));
    delta.OpenDelta(
        deltaOf({ QStringLiteral("B"), QStringLiteral("A") }, { QStringLiteral("b2"), QStringLiteral("a2") }));
    EXPECT_EQ(delta.FieldByName(QStringLiteral("A"))->NewValue().toString(), QStringLiteral("a2"));
    EXPECT_EQ(delta.FieldByName(QStringLiteral("B"))->NewValue().toString(), QStringLiteral("b2"));
}

} // namespace
