// The label of a grid's leading ID column.
#include "lib/grid/IdFieldLabel.h"

#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"
#include "tests/platform/dataset/DataSetFixture.h"

#include <gtest/gtest.h>

// Runs AdjustIdFieldLabel over a table of name, label and visibility; the label becomes "id" only
// when all three conditions hold. "id " with label "Id" still counts as an ID field, while
// "Kennung" survives as a label of its own.
TEST(AdjustIdFieldLabel, labelsOnlyAVisibleLeadingIdFieldWithoutALabelOfItsOwn)
{
    struct Case {
        const char *name;
        const char *fieldName;
        const char *label;
        bool visible;
        const char *expected;
    } cases[] = {
        { "blank label", "ID", "", true, "id" },
        { "label ID", "ID", "ID", true, "id" },
        { "name and label compared trimmed, case ignored", "id ", "Id", true, "id" },
        { "label of spaces", "ID", "  ", true, "id" },
        { "a label of its own stays", "ID", "Kennung", true, "Kennung" },
        { "an invisible field is left alone", "ID", "ID", false, "ID" },
        { "another leading field is left alone", "IDENT", "ID", true, "ID" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new data set per case keeps one row's name, label and visibility from reaching the
        // next.
        const std::unique_ptr<TDataSet> ds = makeNumbered(1);
        TField *first = ds->Fields(0);
        first->setFieldName(QString::fromUtf8(c.fieldName));
        first->setDisplayLabel(QString::fromUtf8(c.label));
        first->setVisible(c.visible);
        // Declared after the data set, so it is destroyed first and its pointer does not outlive
        // the target.
        TDataSource source;
        source.setDataSet(ds.get());
        AdjustIdFieldLabel(&source);
        EXPECT_EQ(first->DisplayLabel(), QString::fromUtf8(c.expected));
    }
}

TEST(AdjustIdFieldLabel, leavesAnIdFieldThatIsNotFirstAlone)
{
    const std::unique_ptr<TDataSet> ds = makeNumbered(1);
    // Only the position differs here: the name matches and the label is blank, yet it must stay
    // blank.
    ds->Fields(1)->setFieldName(QStringLiteral("ID"));
    TDataSource source;
    source.setDataSet(ds.get());
    AdjustIdFieldLabel(&source);
    EXPECT_EQ(ds->Fields(1)->DisplayLabel(), QString());
}

TEST(AdjustIdFieldLabel, acceptsAMissingSourceOrDataSet)
{
    // No expectation follows: the test passes when both calls return, first without a data set,
    // then without a source.
    TDataSource source;
    AdjustIdFieldLabel(&source);
    AdjustIdFieldLabel(nullptr);
}
