// The data set a provider's OnGetData reads, and the delta data set of an apply: each field reads the old and new
// values of its own column.
#include "platform/dataset/Field.h"
#include "platform/dataset/PacketDataSet.h"

#include <gtest/gtest.h>

namespace {

// Rows of a source shared with the packet, as a database result hands them.
class NumberedRows : public TRowSource {
public:
    int rowCount() const override { return 2; }
    int columnCount() const override { return 2; }
    QVariant value(int row, int column) const override
    {
        return column == 0 ? QVariant(QString::number(row + 1)) : QVariant(QStringLiteral("Quelle %1").arg(row + 1));
    }
};

// A packet of two fields: the rows of a shared source and one row of its own.
TDataPacket numberedPacket()
{
    TDataPacket packet;
    packet.Fields = { { QStringLiteral("ID"), TFieldType::ftWideString, 20 },
        { QStringLiteral("NAME"), TFieldType::ftWideString, 20 } };
    packet.Rows.Sources.append(std::make_shared<NumberedRows>());
    packet.Rows.Rows = { { 0, 0 }, { 0, 1 } };
    packet.Rows.appendValues({ QStringLiteral("3"), QStringLiteral("Eigene") });
    return packet;
}

// The packet is read while the data set opens: its rows stay readable once the packet is gone.
TEST(PacketDataSet, KeepsItsRowsWhenThePacketIsGone)
{
    TPacketDataSet view;
    view.OpenPacket(numberedPacket());
    QStringList rows;
    for (view.First(); !view.Eof(); view.Next())
        rows << view.FieldByName(QStringLiteral("ID"))->AsString() + QLatin1Char('=')
                + view.FieldByName(QStringLiteral("NAME"))->AsString();
    EXPECT_EQ(rows, QStringList({ "1=Quelle 1", "2=Quelle 2", "3=Eigene" }));
    EXPECT_FALSE(view.CanModify());
}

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

// Each row of the delta is read from its change record: the new value where one was written (a written NULL as
// NULL), else the old one. A write in the handler goes to the row and its change record alike; a cancelled one
// leaves both as they were, also on the rows after it.
TEST(DeltaDataSet, RowsShowTheNewValueElseTheOldOneAndFollowTheirWrites)
{
    TDeltaPacket packet;
    for (const char *name : { "ID", "NAME", "ORT" })
        packet.Fields.append({ QLatin1String(name), TFieldType::ftWideString, 20 });
    const QVariant unassigned;
    const QVariant null = QVariant::fromValue(nullptr);
    packet.Changes = {
        { TUpdateKind::ukModify, { "1", "Alt", "Ort" }, { unassigned, "Neu", null } },
        { TUpdateKind::ukInsert, { unassigned, unassigned, unassigned }, { "2", "Zwei", unassigned } },
        { TUpdateKind::ukDelete, { "3", "Drei", "Dorf" }, { unassigned, unassigned, unassigned } },
    };
    TDeltaDataSet delta;
    delta.OpenDelta(packet);
    TField *name = delta.FieldByName(QStringLiteral("NAME"));
    TField *ort = delta.FieldByName(QStringLiteral("ORT"));
    const auto row = [&](int change) {
        delta.GotoChange(change);
        EXPECT_EQ(delta.ChangeIndex(), change);
        QStringList values;
        for (int i = 0; i < delta.FieldCount(); ++i)
            values << (delta.Fields(i)->IsNull() ? QStringLiteral("-") : delta.Fields(i)->AsString());
        return values.join(QLatin1Char('/'));
    };
    EXPECT_EQ(row(0), "1/Neu/-");
    EXPECT_EQ(ort->OldValue().toString(), "Ort");
    EXPECT_EQ(row(1), "2/Zwei/-");
    EXPECT_EQ(delta.UpdateKind(), TUpdateKind::ukInsert);
    EXPECT_EQ(row(2), "3/Drei/Dorf");
    EXPECT_FALSE(name->NewValue().isValid());

    delta.GotoChange(0);
    delta.Edit();
    ort->setAsString(QStringLiteral("Stadt"));
    delta.Post();
    delta.GotoChange(2);
    delta.Edit();
    name->setAsString(QStringLiteral("verworfen"));
    delta.Cancel();
    EXPECT_EQ(row(0), "1/Neu/Stadt");
    EXPECT_EQ(delta.Changes().at(0).NewValues.at(2), QVariant("Stadt"));
    EXPECT_EQ(row(1), "2/Zwei/-");
    EXPECT_EQ(row(2), "3/Drei/Dorf");
    EXPECT_FALSE(delta.Changes().at(2).NewValues.at(1).isValid());
    EXPECT_EQ(packet.Changes.at(0).NewValues.at(2), null) << "the packet handed in stays as it was";
}

} // namespace
