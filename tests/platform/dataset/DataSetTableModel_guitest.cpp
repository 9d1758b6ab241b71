// The table model over a data source: cells through the field objects without moving the cursor, the pending
// insert row, resets and cell updates from the link notifications, editing and current-row sync.
#include "DataSetFixture.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/StdFields.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A date field that shows a placeholder date as empty, as the framework's date fields do.
class PlaceholderDateField : public TDateTimeField {
public:
    using TDateTimeField::TDateTimeField;

protected:
    // The inherited text of a midnight value has no time part, so 1 January 9999 at 00:00 reads
    // "01.01.9999" and matches. A later time on that day would add its hours and stay visible.
    // With DisplayText false the text passes through unchanged, so an editor still gets the real
    // date.
    QString GetText(bool DisplayText) const override
    {
        const QString text = TDateTimeField::GetText(DisplayText);
        return DisplayText && text == QLatin1String("01.01.9999") ? QString() : text;
    }
};

class PlaceholderDataSet : public FixtureDataSet {
protected:
    // Swapping the class here is enough, because the data set asks this hook for a class when it
    // makes its fields. Types other than ftDateTime, ftDate among them, keep the fixture's
    // classes.
    TFieldClass GetFieldClass(TFieldType DataType) const override
    {
        return DataType == TFieldType::ftDateTime ? fieldClassOf<PlaceholderDateField>()
                                                  : FixtureDataSet::GetFieldClass(DataType);
    }
};

// Members are destroyed in reverse order, so the model goes before the source it was built on, and
// the source before the data set.
struct ModelFixture {
    PlaceholderDataSet ds;
    TDataSource source;
    // Held by pointer so that it can be built in the constructor body, after the data set is open
    // and attached to the source.
    std::unique_ptr<DataSetTableModel> model;
    int resets = 0;
    QList<QPair<int, int>> changedCells; // (row, column) of dataChanged top-left
    QList<int> currentRows;
    int scrolls = 0;

    // The order matters: definitions and rows first, then the opening that makes the fields, then
    // the properties of those fields, then source and model. The counters are hooked up last, so
    // nothing that happens during the setup is counted.
    ModelFixture()
    {
        ds.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        ds.FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftWideString, 30);
        ds.FieldDefs().Add(QStringLiteral("DELETED"), TFieldType::ftInteger);
        ds.FieldDefs().Add(QStringLiteral("BETRAG"), TFieldType::ftFloat);
        ds.FieldDefs().Add(QStringLiteral("DATUM"), TFieldType::ftDateTime);
        // BETRAG rises with ID, so ordering by BETRAG leaves these rows where they are until a
        // test changes a value. DATUM covers three cases: the placeholder, a date with a time, and
        // NULL.
        ds.rows = { { 1, "eins", 0, 1.5, QDateTime(QDate(9999, 1, 1), QTime(0, 0)) },
            { 2, "zwei", 0, 2.0, QDateTime(QDate(2026, 3, 1), QTime(12, 30)) }, { 3, "drei", 0, 3.0, QVariant() } };
        ds.CreateDataSet();
        // Hiding DELETED shifts the model's columns against the field list: ID is 0, NAME 1,
        // BETRAG 2 and DATUM 3.
        ds.FieldByName(QStringLiteral("DELETED"))->setVisible(false);
        ds.FieldByName(QStringLiteral("NAME"))->setDisplayLabel(QStringLiteral("Name"));
        source.setDataSet(&ds);
        model = std::make_unique<DataSetTableModel>(&source);
        QObject::connect(model.get(), &QAbstractItemModel::modelReset, [this] { ++resets; });
        QObject::connect(
            model.get(), &QAbstractItemModel::dataChanged, [this](const QModelIndex &tl, const QModelIndex &) {
                // Just the top-left corner is kept, so a change reported for a whole range counts
                // as one entry.
                changedCells.append({ tl.row(), tl.column() });
            });
        QObject::connect(model.get(), &DataSetTableModel::currentRowChanged, [this](int row) { currentRows << row; });
        ds.AfterScroll = [this](TDataSet *) { ++scrolls; };
    }

    // toString() turns a null value into an empty text, so an empty result does not tell NULL from
    // "". Tests that care call data() directly.
    QString cell(int row, int column, int role = Qt::DisplayRole) const
    {
        return model->data(model->index(row, column), role).toString();
    }
};

TEST(DataSetTableModel, ShowsVisibleFieldsThroughTheirTextsWithoutMoving)
{
    ModelFixture f;
    ASSERT_EQ(f.model->rowCount(), 3);
    ASSERT_EQ(f.model->columnCount(), 4);
    EXPECT_EQ(f.model->headerData(1, Qt::Horizontal).toString(), "Name");
    // BETRAG is the fourth field but the third visible one, so column 2 must name it.
    EXPECT_EQ(f.model->fieldAt(2), f.ds.FieldByName(QStringLiteral("BETRAG")));
    EXPECT_EQ(f.cell(0, 2), "1,5");
    EXPECT_EQ(f.cell(0, 3), "") << "the placeholder date is shown empty";
    EXPECT_EQ(f.cell(0, 3, Qt::EditRole), "01.01.9999");
    EXPECT_EQ(f.cell(1, 3), "01.03.2026 12:30:00");
    // ValueRole hands out the stored number 2, where the display role would give a text.
    EXPECT_EQ(f.model->data(f.model->index(1, 0), DataSetTableModel::ValueRole), QVariant(2));
    EXPECT_EQ(f.cell(2, 1), "drei");
    // Rows 1 and 2 have been read by now, yet the cursor still stands on the first record and no
    // scroll event ran.
    EXPECT_EQ(f.ds.RecNo(), 1);
    EXPECT_EQ(f.scrolls, 0);
    // Row 7 lies beyond the three rows and answers with a null value instead of raising.
    EXPECT_TRUE(f.model->data(f.model->index(7, 0)).isNull());
}

// The horizontal part of a cell's alignment, as the view's delegate reads it.
Qt::Alignment horizontalAlignment(const QModelIndex &Cell)
{
    // The role delivers one integer holding horizontal and vertical flags together; the mask drops
    // the vertical one, which would make the comparison fail.
    return Qt::Alignment(Cell.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
}

TEST(DataSetTableModel, NumbersAlignRightAndTextsAndDatesLeft)
{
    ModelFixture f;
    // The pairs are model column and expected side: ID, NAME, BETRAG, DATUM. Row 1 is read because
    // each of its cells has a value.
    const QList<std::pair<int, Qt::Alignment>> columns { { 0, Qt::AlignRight }, { 1, Qt::AlignLeft },
        { 2, Qt::AlignRight }, { 3, Qt::AlignLeft } };
    for (const auto &[column, alignment] : columns)
        EXPECT_EQ(horizontalAlignment(f.model->index(1, column)), alignment)
            << f.model->fieldAt(column)->FieldName().toStdString();
}

TEST(DataSetBinding, EveryNumberTypeAlignsRight)
{
    const QList<std::pair<TFieldType, Qt::Alignment>> types { { TFieldType::ftSmallint, Qt::AlignRight },
        { TFieldType::ftInteger, Qt::AlignRight }, { TFieldType::ftWord, Qt::AlignRight },
        { TFieldType::ftAutoInc, Qt::AlignRight }, { TFieldType::ftLargeint, Qt::AlignRight },
        { TFieldType::ftFloat, Qt::AlignRight }, { TFieldType::ftCurrency, Qt::AlignRight },
        { TFieldType::ftBCD, Qt::AlignRight }, { TFieldType::ftFMTBcd, Qt::AlignRight },
        { TFieldType::ftString, Qt::AlignLeft }, { TFieldType::ftWideString, Qt::AlignLeft },
        { TFieldType::ftBoolean, Qt::AlignLeft }, { TFieldType::ftDate, Qt::AlignLeft },
        { TFieldType::ftDateTime, Qt::AlignLeft }, { TFieldType::ftMemo, Qt::AlignLeft } };
    for (const auto &[type, alignment] : types) {
        // A bare field with nothing but a data type is enough, since the alignment is asked
        // without any data set or value.
        TField field;
        field.setDataType(type);
        EXPECT_EQ(DataSetBinding::textAlignment(&field), alignment | Qt::AlignVCenter)
            << fieldTypeName(type).toStdString();
    }
}

TEST(DataSetTableModel, AColumnCaptionOfItsOwnOutlivesReopeningUntilItIsCleared)
{
    ModelFixture f;
    QList<int> changedSections;
    QObject::connect(f.model.get(), &QAbstractItemModel::headerDataChanged,
        [&](Qt::Orientation, int first, int) { changedSections << first; });
    ASSERT_TRUE(f.model->setHeaderData(1, Qt::Horizontal, QStringLiteral("Familienname")));
    EXPECT_EQ(changedSections, QList<int> { 1 });
    EXPECT_EQ(f.ds.FieldByName(QStringLiteral("NAME"))->DisplayLabel(), "Name") << "the field keeps its label";
    // Closing destroys the fields made at open, and the label set on NAME goes with them. The
    // caption can survive this only if it is kept outside the field.
    f.ds.Close();
    f.ds.Open();
    EXPECT_EQ(f.model->headerData(1, Qt::Horizontal).toString(), "Familienname");
    // An invalid variant removes the caption. The expected text is asked from the reopened field,
    // because that is a new object without the "Name" label the fixture gave to the old one.
    f.model->setHeaderData(1, Qt::Horizontal, QVariant());
    EXPECT_EQ(
        f.model->headerData(1, Qt::Horizontal).toString(), f.ds.FieldByName(QStringLiteral("NAME"))->DisplayName());
    // Section 9 lies beyond the four columns, and captions are taken for the horizontal header
    // alone; both calls must report failure.
    EXPECT_FALSE(f.model->setHeaderData(9, Qt::Horizontal, QStringLiteral("x")));
    EXPECT_FALSE(f.model->setHeaderData(0, Qt::Vertical, QStringLiteral("x")));
}

TEST(DataSetTableModel, ShowsThePendingRowAndFollowsPostAndCancel)
{
    ModelFixture f;
    f.ds.setIndexFieldNames(QStringLiteral("BETRAG"));
    // The cursor goes to "zwei", view row 1, so that the insert below opens in the middle of the
    // rows. The reset counter is cleared afterwards to leave out what the ordering caused.
    f.ds.setRecNo(2);
    f.resets = 0;
    // Insert puts the pending row in front of the current one: it takes row 1, "zwei" moves to row
    // 2, and the count grows from 3 to 4 before anything is posted.
    f.ds.Insert();
    EXPECT_EQ(f.resets, 1);
    ASSERT_EQ(f.model->rowCount(), 4);
    EXPECT_EQ(f.model->currentRow(), 1);
    EXPECT_EQ(f.cell(1, 1), "");
    EXPECT_EQ(f.cell(2, 1), "zwei");
    EXPECT_EQ(
        f.model->headerData(1, Qt::Vertical, DataSetTableModel::RowStateRole), QVariant(int(TDataSetState::dsInsert)));

    f.ds.FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("neu"));
    EXPECT_EQ(f.changedCells.last(), qMakePair(1, 1));
    EXPECT_EQ(f.cell(1, 1), "neu") << "the edit buffer shows in the pending row";
    // 9 is larger than 1.5, 2.0 and 3.0, so under the BETRAG order the posted row must move from
    // row 1 to the last place, row 3.
    f.ds.FieldByName(QStringLiteral("BETRAG"))->setAsFloat(9);
    f.ds.Post();
    ASSERT_EQ(f.model->rowCount(), 4);
    EXPECT_EQ(f.cell(3, 1), "neu") << "posting moved the row to its place";
    EXPECT_EQ(f.model->currentRow(), 3);

    // Starting from the first row shows where Cancel leaves the cursor: on the last remaining row,
    // 3, and not back on row 0.
    f.ds.First();
    f.ds.Append();
    EXPECT_EQ(f.model->rowCount(), 5);
    f.ds.Cancel();
    EXPECT_EQ(f.model->rowCount(), 4);
    EXPECT_EQ(f.model->currentRow(), 3);
}

// A column read in one pass answers what data() answers cell by cell: the edit buffer of the row being edited,
// no value outside the rows, and the fields read the cursor's row again afterwards, also when the reader raised.
TEST(DataSetTableModel, AColumnReadInOnePassAnswersAsTheCellsDo)
{
    ModelFixture f;
    f.ds.setRecNo(2);
    f.ds.Edit();
    f.ds.FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("geändert"));
    // The list is deliberately awkward: out of order, with row 1 twice and with 7 and -1 outside
    // the rows. The reader must be called for each entry in the given order, so six values come
    // back, two of them null.
    const std::vector<int> rows = { 2, 0, 1, 7, -1, 1 };
    for (const int column : { 0, 1, 2, 3 }) {
        SCOPED_TRACE(column);
        QVariantList read;
        f.model->readValues(column, rows, [&read](const QVariant &value) { read << value; });
        QVariantList cells;
        for (const int row : rows)
            cells << f.model->data(f.model->index(row, column), DataSetTableModel::ValueRole);
        EXPECT_EQ(read, cells);
    }
    QVariantList names;
    f.model->readValues(1, { 0, 1 }, [&names](const QVariant &value) { names << value; });
    EXPECT_EQ(names, QVariantList({ QStringLiteral("eins"), QStringLiteral("geändert") }));

    f.ds.Cancel();
    // The reader throws while the fields are pointed at row 2, whose ID is 3. If the model did not
    // undo that on the way out, the check below would read 3 instead of the 2 at the cursor.
    EXPECT_THROW(f.model->readValues(0, { 2 }, [](const QVariant &) { throw std::runtime_error("Abbruch"); }),
        std::runtime_error);
    EXPECT_EQ(f.ds.FieldByName(QStringLiteral("ID"))->AsInteger(), 2) << "the fields read the cursor's row again";
}

TEST(DataSetTableModel, DisabledControlsFreezeTheModelUntilOneReset)
{
    ModelFixture f;
    f.resets = 0;
    // Disabling is counted: after two calls the first EnableControls changes nothing, and the
    // second one releases a single reset.
    f.ds.DisableControls();
    f.ds.DisableControls();
    f.ds.Last();
    // Deleting one row and appending another leaves three rows again, so the count alone cannot
    // show that the model was rebuilt. The 4 in the last row's ID does.
    f.ds.Delete();
    f.ds.Append();
    f.ds.FieldByName(QStringLiteral("ID"))->setAsInteger(4);
    f.ds.Post();
    f.ds.EnableControls();
    EXPECT_EQ(f.resets, 0);
    EXPECT_EQ(f.model->rowCount(), 3) << "frozen";
    f.ds.EnableControls();
    EXPECT_EQ(f.resets, 1);
    EXPECT_EQ(f.model->rowCount(), 3);
    EXPECT_EQ(f.cell(2, 0), "4");
    EXPECT_EQ(f.currentRows.last(), 2);
}

TEST(DataSetTableModel, EditingACellMovesTheCursorThereAndWritesTheText)
{
    ModelFixture f;
    ASSERT_TRUE(f.model->flags(f.model->index(0, 1)).testFlag(Qt::ItemIsEditable));
    // The cursor stands on record 1, so writing to row 1 first moves it to record 2, which is the
    // one scroll counted, then starts the edit and converts "7,25" with its decimal comma.
    EXPECT_TRUE(f.model->setData(f.model->index(1, 2), QStringLiteral("7,25")));
    EXPECT_EQ(f.ds.State(), TDataSetState::dsEdit);
    EXPECT_EQ(f.ds.RecNo(), 2);
    EXPECT_EQ(f.scrolls, 1);
    EXPECT_EQ(f.currentRows.last(), 1);
    EXPECT_EQ(f.ds.FieldByName(QStringLiteral("BETRAG"))->AsFloat(), 7.25);
    EXPECT_EQ(f.cell(1, 2), "7,25");

    // The conversion error does not leave setData as an exception. The call returns false and the
    // message is kept for lastError().
    EXPECT_FALSE(f.model->setData(f.model->index(1, 0), QStringLiteral("abc")));
    EXPECT_EQ(f.model->lastError(), "'abc' is not a valid integer value");

    f.model->setCurrentRow(2); // leaving the row posts it
    EXPECT_EQ(f.ds.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(f.ds.RecNo(), 3);
    EXPECT_EQ(f.cell(1, 2), "7,25");

    // Three switches can block editing, and each is tried by itself: the field's, the data set's
    // and the model's. NAME stays read-only from here on, so the later checks look at column 0.
    f.ds.FieldByName(QStringLiteral("NAME"))->setReadOnly(true);
    EXPECT_FALSE(f.model->flags(f.model->index(0, 1)).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(f.model->setData(f.model->index(0, 1), QStringLiteral("x")));
    f.ds.setReadOnly(true);
    EXPECT_FALSE(f.model->flags(f.model->index(0, 0)).testFlag(Qt::ItemIsEditable));
    f.ds.setReadOnly(false);
    f.model->setEditable(false);
    EXPECT_FALSE(f.model->flags(f.model->index(0, 0)).testFlag(Qt::ItemIsEditable));
}

TEST(DataSetTableModel, EditingAnotherRowOfAnOrderedViewEditsTheRowThatWasClicked)
{
    ModelFixture f;
    f.ds.setIndexFieldNames(QStringLiteral("BETRAG"));
    f.ds.Edit();
    f.ds.FieldByName(QStringLiteral("BETRAG"))->setAsFloat(10); // row 1 will move to the end when posted
    // Row 1 names ID 2 at the time of the call. Moving there posts the open edit, and with BETRAG
    // 10 the order becomes 2, 3, 1, so row 1 would then be ID 3. The model therefore has to settle
    // on the record before the post shifts the rows.
    EXPECT_TRUE(f.model->setData(f.model->index(1, 1), QStringLiteral("geändert")));
    EXPECT_EQ(f.ds.FieldByName(QStringLiteral("ID"))->AsInteger(), 2);
    EXPECT_EQ(f.ds.FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("geändert"));
}

TEST(DataSetTableModel, FollowsTheDataSetThroughCloseAndSourceChanges)
{
    ModelFixture f;
    f.ds.Close();
    EXPECT_EQ(f.model->rowCount(), 0);
    EXPECT_EQ(f.model->columnCount(), 0);
    // The source still points to the data set; the model treats a closed one as none at all.
    EXPECT_EQ(f.model->dataSet(), nullptr);
    f.ds.rows = { { 5, "fünf", 0, 5.0, QVariant() } };
    f.ds.Open();
    EXPECT_EQ(f.model->rowCount(), 1);
    EXPECT_EQ(f.cell(0, 1), QStringLiteral("fünf"));
    // With a single row Next has nowhere to go, so the current row stays 0.
    f.ds.Next();
    EXPECT_EQ(f.model->currentRow(), 0);

    auto other = makeNumbered(2);
    // Exchanging the data set behind the same source must bring new rows and new columns, and
    // cursor moves of the new set must reach the model.
    f.source.setDataSet(other.get());
    EXPECT_EQ(f.model->rowCount(), 2);
    EXPECT_EQ(f.model->columnCount(), 5);
    other->Next();
    EXPECT_EQ(f.currentRows.last(), 1);
    f.model->setDataSource(nullptr);
    EXPECT_EQ(f.model->rowCount(), 0);
}

} // namespace
