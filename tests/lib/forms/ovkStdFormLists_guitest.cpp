// The standard form's list helpers: null dates shown empty, row colours from ROW_COLOR_FG and ROW_COLOR_BG, and
// the tidying of a tool bar.
#include "lib/forms/ovkStdForm.h"

#include "lib/controls/ControlColors.h"
#include "lib/forms/GridCellDisplay.h"
#include "lib/grid/ovkDBGrid.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"
#include "tests/support/ScriptedIO.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

// ID, DATUM, ROW_COLOR_FG, ROW_COLOR_BG, NOTIZ.
class ListDataSet : public TDataSet {
public:
    using TDataSet::TDataSet;
    // Has to be filled before the dataset is opened, because InternalOpen copies the records from
    // here.
    QList<QVariantList> rows;

protected:
    void InternalOpen() override
    {
        for (const QVariantList &row : rows)
            AppendRecord(row);
    }
};

// Midnight in UTC, so the calendar day does not depend on the time zone of the machine.
QVariant day(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC);
}

class ListFixture : public testing::Test {
protected:
    // The order of the field definitions fixes the column numbers used throughout the tests: ID is
    // 0, DATUM 1, ROW_COLOR_FG 2, ROW_COLOR_BG 3 and NOTIZ 4. A row may hold fewer values than
    // there are fields; most tests leave NOTIZ out.
    void bind(const QList<QVariantList> &rows)
    {
        ds = std::make_unique<ListDataSet>();
        ds->FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        ds->FieldDefs().Add(QStringLiteral("DATUM"), TFieldType::ftDate);
        ds->FieldDefs().Add(QStringLiteral("ROW_COLOR_FG"), TFieldType::ftInteger);
        ds->FieldDefs().Add(QStringLiteral("ROW_COLOR_BG"), TFieldType::ftInteger);
        ds->FieldDefs().Add(QStringLiteral("NOTIZ"), TFieldType::ftWideMemo);
        ds->rows = rows;
        ds->CreateDataSet();
        ds->Open();
        source.setDataSet(ds.get());
        grid->setDataSource(&source);
    }
    QModelIndex cell(int row, int column) const { return grid->view()->model()->index(row, column); }
    // The style of the cell after the form's colouring.
    QStyleOptionViewItem drawn(int row, int column)
    {
        QStyleOptionViewItem option;
        // Starts with black text and no background brush, so a cell the form leaves alone can be
        // told from one it coloured.
        option.palette.setColor(QPalette::Text, Qt::black);
        form.drawCellColorFromColumn(grid, option, cell(row, column));
        return option;
    }

    InstalledScriptedIO io;
    TfrmovkStdForm form;
    // Owned by the form, which is declared earlier and deletes the grid in its destructor.
    TovkDBGrid *grid = new TovkDBGrid(&form);
    std::unique_ptr<ListDataSet> ds;
    // Declared after the dataset it points to, so it is destroyed first.
    TDataSource source;
};

TEST_F(ListFixture, theNullDatesAreShownEmpty)
{
    struct Case {
        QVariant date;
        const char *shown;
    } cases[] = {
        { day(1920, 12, 31), "" },
        { day(9999, 1, 1), "" },
        { day(1753, 1, 1), "" },
        { day(2024, 3, 15), "15.03.2024" },
        { QVariant(), "" },
    };
    QList<QVariantList> rows;
    // The size is read before the row is added, so the IDs run from 1 to 5.
    for (const Case &c : cases)
        rows.append({ rows.size() + 1, c.date, QVariant(), QVariant() });
    bind(rows);
    grid->setObjectName(QStringLiteral("gList"));
    EXPECT_EQ(form.doInitGridColumns(), 1);
    // Column 1 is DATUM; the ID column is checked further down to have no such delegate.
    auto *display = qobject_cast<GridCellDisplayDelegate *>(grid->view()->itemDelegateForColumn(1));
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->blanksNullDates());
    for (int row = 0; row < int(std::size(cases)); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(display->cellText(cell(row, 1)), QString::fromUtf8(cases[row].shown));
    }
    // Not a date: left alone.
    EXPECT_EQ(grid->view()->itemDelegateForColumn(0), nullptr);
    // The column keeps the date editor the grid gave it.
    QWidget *editor = display->createEditor(grid->view()->viewport(), QStyleOptionViewItem(), cell(3, 1));
    ASSERT_NE(editor, nullptr);
    EXPECT_NE(QString::fromLatin1(editor->metaObject()->className()), QStringLiteral("QDateEdit"));
    // The editor was created by hand and not opened through the view, so the test removes it
    // itself.
    delete editor;
}

TEST_F(ListFixture, theRowColoursComeFromTheirColumnsExceptOnTheFocusedCell)
{
    // Colour numbers hold blue, green and red from the high byte to the low one: 0x00FF8000 is
    // blue FF, green 80, red 00, thus QColor(0x00, 0x80, 0xFF). The small numbers stand for fixed
    // colours, as the expected values show: 1 is red, 2 green, 3 blue and 5 white.
    bind({
        { 1, QVariant(), QVariant(), 2 },
        { 2, QVariant(), QVariant(), QVariant() },
        { 3, QVariant(), 1, 0x00FF8000 },
        { 4, QVariant(), 3, 5 },
    });
    form.initHighlight(grid);
    EXPECT_TRUE(form.bHighlightingColumn);
    EXPECT_EQ(form.iROW_COLOR_FG, 2);
    EXPECT_EQ(form.iROW_COLOR_BG, 3);
    // Puts the focus into the coloured row 0, so that its column 0 must be coloured while its
    // column 1 must not.
    grid->view()->setCurrentIndex(cell(0, 1));

    struct Case {
        int row, column;
        QColor back; // invalid: the view's own
        QColor text;
    } cases[] = {
        { 0, 0, QColor(0, 0x80, 0), Qt::black },
        { 0, 1, QColor(), Qt::black }, // the focused cell
        { 1, 0, QColor(), Qt::black },
        { 2, 0, QColor(0x00, 0x80, 0xFF), QColor(0xFF, 0, 0) },
        { 3, 1, QColor(0xFF, 0xFF, 0xFF), QColor(0, 0, 0xFF) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "/" << c.column);
        const QStyleOptionViewItem option = drawn(c.row, c.column);
        // Without an expected colour the brush has to be unset, not merely white, so that the view
        // paints its own background.
        if (c.back.isValid())
            EXPECT_EQ(option.backgroundBrush.color(), c.back);
        else
            EXPECT_EQ(option.backgroundBrush.style(), Qt::NoBrush);
        EXPECT_EQ(option.palette.color(QPalette::Text), c.text);
    }
}

TEST_F(ListFixture, aRowIsPaintedInItsBackgroundColour)
{
    bind({ { 1, QVariant(), QVariant(), 2 }, { 2, QVariant(), QVariant(), QVariant() } });
    // DATUM gets the grid's date editor, which then paints its cells.
    grid->setGridColumnMemoProperties();
    form.initHighlight(grid);
    // The focused cell does not take the row colour, so the focus is parked in the row without
    // one.
    grid->view()->setCurrentIndex(cell(1, 0));
    form.resize(400, 200);
    grid->resize(400, 200);
    form.show();
    QTableView *view = grid->view();
    // The picture covers the whole view including its headers, so the cell positions must be
    // converted from viewport to view coordinates before a pixel is read.
    const QImage image = view->grab().toImage();
    // The DATUM cells are empty, so their centre shows the background.
    const auto centre = [&](int row) { return view->viewport()->mapTo(view, view->visualRect(cell(row, 1)).center()); };
    EXPECT_EQ(image.pixelColor(centre(0)), QColor(0, 0x80, 0));
    EXPECT_NE(image.pixelColor(centre(1)), QColor(0, 0x80, 0));
}

// A cell of a coloured row whose editor is left without typing writes nothing, as in any other grid.
TEST_F(ListFixture, aColouredCellPassedThroughWithoutTypingLeavesTheRowUnchanged)
{
    bind({ { 1, day(2024, 3, 15), QVariant(), 2 } });
    grid->SetovkGridModus(ovkEditGrid);
    form.initHighlight(grid);
    form.show();
    QTableView *view = grid->view();
    // The closing 0 leaves the editor of column 2 as well, so all three cells have been entered
    // and left.
    for (const int column : { 0, 1, 2, 0 }) {
        view->setCurrentIndex(cell(0, column));
        view->edit(cell(0, column));
        // Gives the work queued while changing editors a chance to run before the next cell or the
        // final check.
        QApplication::processEvents();
    }
    // Still browsing means that no editor switched the dataset into editing.
    EXPECT_EQ(ds->State(), TDataSetState::dsBrowse);
}

// A text longer than a line edit's default limit of 32767 characters comes whole into the one-line editor of a
// coloured cell, so that typing into it writes the whole text with what was typed, instead of the text cut there.
TEST_F(ListFixture, aLongTextTypedIntoAColouredCellStaysWhole)
{
    // 40000 times x plus the four letters of "Ende" make 40004 characters, well above the limit,
    // and the ending shows whether the tail survived.
    bind({ { 1, day(2024, 3, 15), QVariant(), 2, QString(QString(40000, u'x') + QStringLiteral("Ende")) } });
    grid->SetovkGridModus(ovkEditGrid);
    form.initHighlight(grid);
    form.show();
    QTableView *view = grid->view();
    view->setCurrentIndex(cell(0, 4));
    view->edit(cell(0, 4));
    // For a cell being edited the view returns its open editor here.
    auto *line = qobject_cast<QLineEdit *>(view->indexWidget(cell(0, 4)));
    ASSERT_TRUE(line);
    // Home without selecting, then deleting one character and inserting one, swaps the first x for
    // an A. The length therefore has to stay 40004, whereas a cut text would come back with 32767.
    line->home(false);
    line->del();
    line->insert(QStringLiteral("A"));
    // Moving to another cell closes the editor and writes its text to the field.
    view->setCurrentIndex(cell(0, 0));
    QApplication::processEvents();
    const QString notiz = ds->FieldByName(QStringLiteral("NOTIZ"))->AsString();
    EXPECT_EQ(notiz.size(), 40004);
    EXPECT_TRUE(notiz.startsWith(QStringLiteral("Ax")) && notiz.endsWith(QStringLiteral("Ende")));
}

TEST(cleanToolbar, doubledLeadingAndTrailingSeparatorsAreHidden)
{
    // "|" a separator, "-" a hidden button, letters visible buttons.
    struct Case {
        // In "|A||B|" the first and last separators go and one of the two in the middle, leaving
        // "A|B". A hidden button does not keep separators apart, so "||A|-|B" gives the same, and
        // "|-|" leaves nothing.
        const char *actions;
        const char *shown;
    } cases[] = {
        { "|A||B|", "A|B" },
        { "||A|-|B", "A|B" },
        { "A|-B", "A|B" },
        { "|-|", "" },
        { "AB", "AB" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.actions);
        QToolBar bar;
        // The byte array gives the loop a length, which the bare character pointer lacks.
        for (const char ch : QByteArray(c.actions)) {
            if (ch == '|') {
                bar.addSeparator();
            } else {
                QAction *action = bar.addAction(QString(QChar::fromLatin1(ch)));
                action->setVisible(ch != '-');
            }
        }
        TfrmovkStdForm::cleanToolbar(&bar);
        QString shown;
        // Reads each action's own visible flag, so the tool bar does not have to be shown.
        for (const QAction *action : bar.actions())
            if (action->isVisible())
                shown += action->isSeparator() ? QStringLiteral("|") : action->text();
        EXPECT_EQ(shown, QString::fromLatin1(c.shown));
    }
}

} // namespace
