// Record position texts, field checks and field names of data sets.
#include "lib/data/DataSetInfo.h"

#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/LocalConnection.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// An open client data set of the fields ID, BEZ and DATUM with Rows rows.
class DataSetInfo : public ::testing::Test {
protected:
    // Needs a closed data set without field definitions. To fill a second time, a test must first
    // close it and clear FieldDefs, or the three names would be added again. Only ID gets a value,
    // counting from 1.
    void fill(int Rows)
    {
        cds.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        cds.FieldDefs().Add(QStringLiteral("BEZ"), TFieldType::ftWideString, 20);
        cds.FieldDefs().Add(QStringLiteral("DATUM"), TFieldType::ftDateTime);
        cds.CreateDataSet();
        for (int i = 1; i <= Rows; ++i) {
            cds.Append();
            cds.FieldByName(QStringLiteral("ID"))->setAsString(QString::number(i));
            cds.Post();
        }
        // After the last Append the cursor is on the last row, so it is put back to the first.
        cds.First();
    }

    TClientDataSet cds;
};

TEST_F(DataSetInfo, RecordPosTextShowsPositionAndCount)
{
    EXPECT_EQ(RecordPosText(&cds), QString()) << "closed";
    EXPECT_EQ(RecordPosText(nullptr), QString());
    fill(10);
    // Record numbers count from 1, so this is the third of ten rows and gives "3/10 Sätze".
    cds.setRecNo(3);
    EXPECT_EQ(RecordPosText(&cds), QStringLiteral("3/10 Sätze"));
    cds.Close();
    cds.FieldDefs().Clear();
    fill(0);
    EXPECT_EQ(RecordPosText(&cds), QStringLiteral("0 Sätze")) << "no current record";
}

TEST(RecordCountIsFinal, OnlyAFullPacketShortOfTheEndMayHaveMoreBehindIt)
{
    // With packets of 50, a count of 100 means two full packets, so more may follow unless the end
    // was reached. 99 means the last packet came short, so the count is final. A packet size of 0
    // is not final even at the end, while -1 is final without it.
    const struct {
        int packetRecords, recordCount;
        bool eof, final;
    } cases[] = {
        { 50, 100, false, false }, // 3/ ? Sätze
        { 50, 100, true, true },
        { 50, 99, false, true },
        { 0, 7, true, false },
        { -1, 100, false, true },
    };
    for (const auto &c : cases)
        EXPECT_EQ(recordCountIsFinal(c.packetRecords, c.recordCount, c.eof), c.final)
            << c.packetRecords << " " << c.recordCount << " " << c.eof;
}

TEST_F(DataSetInfo, DatasetHasFieldsNeedsEveryNamedField)
{
    fill(1);
    // Names are trimmed and compared without regard to case. An empty list asks for nothing and is
    // met, but a list of one blank is an entry without a name and fails, as does the gap in
    // "ID;;BEZ".
    const struct {
        const char *list;
        bool expected;
    } cases[] = {
        { "ID;BEZ", true },
        { " id ; Datum ", true },
        { "", true },
        { "ID;;BEZ", false },
        { "ID;NOSUCH", false },
        { " ", false },
    };
    TDataSource source;
    for (const auto &c : cases) {
        const QString list = QString::fromUtf8(c.list);
        EXPECT_EQ(DatasetHasFields(list, &cds), c.expected) << c.list;
        source.setDataSet(&cds);
        EXPECT_EQ(DatasourceHasFields(list, &source), c.expected) << c.list;
        source.setDataSet(nullptr);
        // A missing data set or data source is refused before the list is looked at, so even the
        // empty list gives false here.
        EXPECT_FALSE(DatasourceHasFields(list, &source)) << "a data source without data set: " << c.list;
        EXPECT_FALSE(DatasourceHasFields(list, nullptr)) << c.list;
        EXPECT_FALSE(DatasetHasFields(list, nullptr)) << c.list;
    }
}

TEST_F(DataSetInfo, FieldNamesTextJoinsTheNamesInFieldOrder)
{
    // The names come from the field objects, so the data set needs no rows.
    fill(0);
    QList<TField *> fields;
    for (int i = 0; i < cds.FieldCount(); ++i)
        fields << cds.Fields(i);
    EXPECT_EQ(FieldNamesText(fields), QStringLiteral("ID;BEZ;DATUM"));
    EXPECT_EQ(FieldNamesText({}), QString());
}

TEST(IsDateTypeField, DatesTimesAndDateTimesOnly)
{
    const struct {
        TFieldType type;
        bool expected;
    } cases[] = {
        { TFieldType::ftDate, true },
        { TFieldType::ftTime, true },
        { TFieldType::ftDateTime, true },
        { TFieldType::ftWideString, false },
        { TFieldType::ftFloat, false },
    };
    for (const auto &c : cases) {
        // A new data set per type keeps the field under test at index 0.
        TClientDataSet cds;
        // Only the string type needs a length; the other types are defined with size 0.
        cds.FieldDefs().Add(QStringLiteral("F"), c.type, c.type == TFieldType::ftWideString ? 10 : 0);
        cds.CreateDataSet();
        EXPECT_EQ(IsDateTypeField(cds.Fields(0)), c.expected) << int(c.type);
    }
    EXPECT_FALSE(IsDateTypeField(nullptr));
}

} // namespace
