// The date edit: its keys, the calendar, clearing and assigning, the check of typed text, and the grids' date
// cells.
#include "lib/controls/DateTextParser.h"
#include "lib/controls/ovkDateEdit.h"
#include "lib/controls/ovkEditControl.h"
#include "lib/controls/ovkEditRepositoryDateItem.h"
#include "lib/foundation/qzvMessages.h"
#include "platform/core/EditNullDate.h"
#include "platform/core/Exception.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"
#include "tests/lib/controls/ControlEvents.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedIO.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QScreen>
#include <QStandardItemModel>

#include <optional>

#include <gtest/gtest.h>

namespace {

// Drives a date edit through simulated keys, focus changes and calendar clicks, and compares its
// date, its text and the error messages caught by the scripted service. The later tests use the
// same edit as a cell editor: the repository item creates it, fills it from the model and writes
// its text back. For database cells a helper builds a one-row data set, its source, a model and an
// open editor, so that a test types a text, closes the cell and looks at the field and at the
// state of the row.
class DateEditTest : public ::testing::Test {
protected:
    // Declared before the edit, so it is in place while the edit is constructed and outlives it.
    InstalledScriptedIO io;
    TovkDateEdit edit;
};

TEST_F(DateEditTest, upOnAnEmptyEditIsConsumedAndDoesNothing)
{
    int changes = 0;
    QObject::connect(&edit, &TovkDateEdit::dateChanged, [&] { ++changes; });
    // sendKey returns whether the key was consumed: the empty edit must take Up and Down although
    // there is no date to move, and must not report a change.
    EXPECT_TRUE(sendKey(&edit, Qt::Key_Up));
    EXPECT_TRUE(sendKey(&edit, Qt::Key_Down));
    EXPECT_TRUE(edit.date().isNull());
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_EQ(changes, 0);
}

TEST_F(DateEditTest, upAndDownMoveTheDateAndShowItAtOnce)
{
    edit.setDate(QDate(2024, 2, 28));
    sendKey(&edit, Qt::Key_Up);
    EXPECT_EQ(edit.date(), QDate(2024, 2, 29));
    EXPECT_EQ(edit.text(), QStringLiteral("29.02.2024"));
    // From 29.02. this goes up to 01.03., back to 29.02. with the keypad's Down and on to 28.02.
    // The keypad flag thus does not count as a modifier that would leave the key to the line edit.
    sendKey(&edit, Qt::Key_Up);
    sendKey(&edit, Qt::Key_Down, Qt::KeypadModifier);
    sendKey(&edit, Qt::Key_Down);
    EXPECT_EQ(edit.date(), QDate(2024, 2, 28));
    // The date is back where it started, yet the steps of the user leave the edit marked as
    // modified.
    EXPECT_TRUE(edit.isModified());
}

// The calendar ends with 31.12.9999: Up there has no next day to go to and keeps the date without an error.
TEST_F(DateEditTest, upAndDownStopAtTheEndsOfTheCalendar)
{
    // Where expected equals date, the key meets an end of the calendar. The last row steps onto
    // 30.12.1899, whose date value is 0: it has to appear as a real date and not as an empty edit.
    const struct {
        QDate date;
        Qt::Key key;
        QDate expected;
    } cases[] = {
        { QDate(9999, 12, 30), Qt::Key_Up, QDate(9999, 12, 31) },
        { QDate(9999, 12, 31), Qt::Key_Up, QDate(9999, 12, 31) },
        { QDate(9999, 12, 31), Qt::Key_Down, QDate(9999, 12, 30) },
        { QDate(1, 1, 1), Qt::Key_Down, QDate(1, 1, 1) },
        { QDate(1899, 12, 31), Qt::Key_Down, QDate(1899, 12, 30) },
    };
    for (const auto &c : cases) {
        const QString name = c.date.toString(Qt::ISODate) + (c.key == Qt::Key_Up ? u" Up" : u" Down");
        edit.setDate(c.date);
        EXPECT_TRUE(sendKey(&edit, c.key)) << name.toStdString();
        EXPECT_EQ(edit.date(), c.expected) << name.toStdString();
        EXPECT_EQ(edit.text(), dateEditText(c.expected)) << name.toStdString();
    }
    EXPECT_TRUE(io.messages().isEmpty()) << io.messages().value(0).text.toStdString();
}

TEST_F(DateEditTest, keysWithModifiersOrOnAReadOnlyEditAreLeftToTheLineEdit)
{
    edit.setDate(QDate(2024, 2, 28));
    sendKey(&edit, Qt::Key_Up, Qt::ShiftModifier);
    // Shift+Up was sent while the edit was still writable, so it tests the modifier alone. From
    // here on the keys are plain, and the read-only state is what has to stop both the step and
    // the calendar.
    edit.setReadOnly(true);
    sendKey(&edit, Qt::Key_Up);
    sendKey(&edit, Qt::Key_F2);
    EXPECT_EQ(edit.date(), QDate(2024, 2, 28));
    EXPECT_FALSE(edit.droppedDown());
}

TEST_F(DateEditTest, f2OpensTheCalendarOnlyWhileEnabled)
{
    // The second argument leaves the state unfrozen, so that the later enable(true, false) can
    // take effect.
    edit.enable(false, false);
    edit.setReadOnly(false); // the framework's disabling, not the platform's read-only state, decides
    EXPECT_TRUE(sendKey(&edit, Qt::Key_F2));
    EXPECT_FALSE(edit.droppedDown());
    edit.enable(true, false);
    edit.setDate(QDate(2024, 5, 17));
    EXPECT_TRUE(sendKey(&edit, Qt::Key_F2));
    ASSERT_TRUE(edit.droppedDown());
    EXPECT_EQ(edit.calendar()->selectedDate(), QDate(2024, 5, 17));
    // Stands in for the user's mouse click on a day, which has to close the calendar and put the
    // day into both date and text.
    Q_EMIT edit.calendar()->clicked(QDate(2024, 5, 20));
    EXPECT_FALSE(edit.droppedDown());
    EXPECT_EQ(edit.date(), QDate(2024, 5, 20));
    EXPECT_EQ(edit.text(), QStringLiteral("20.05.2024"));
}

// Two screens (two-screens.json), the right one lower than the left: the calendar opens fully on the screen that
// holds the edit, below it, above it where there is no room below, shifted left where there is none to the right.
TEST_F(DateEditTest, theCalendarOpensFullyOnTheScreenOfTheEdit)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    // The positions in the table are worked out for exactly these two screens, so any other setup
    // ends the test here.
    ASSERT_EQ(screens.size(), 2);
    ASSERT_EQ(screens[0]->availableGeometry(), QRect(0, 0, 800, 800));
    ASSERT_EQ(screens[1]->availableGeometry(), QRect(800, 400, 800, 800));
    // The edit is 120 by 24 pixels. Placed at y 760 it ends near 784, which leaves about 16 pixels
    // on the left screen, too few for the calendar, so it opens above. Placed at x 660 it has 140
    // pixels up to the screen's edge at 800; the calendar is wider and moves left instead of
    // reaching over to the right screen.
    const struct {
        const char *name;
        QPoint at;
        int screen;
        bool above;
        bool shifted;
    } cases[] = {
        { "room below", QPoint(100, 100), 0, false, false },
        { "at the foot of the left screen", QPoint(100, 760), 0, true, false },
        { "at the right edge of the left screen, beside the right one", QPoint(660, 500), 0, false, true },
        { "at the foot of the right screen", QPoint(900, 1160), 1, true, false },
        { "in the lower right corner of the right screen", QPoint(1460, 1160), 1, true, true },
    };
    edit.setDate(QDate(2024, 5, 17));
    edit.resize(120, 24);
    // The offscreen platform shifts a new window by a frame, which a popup lacks: the calendar's window is made
    // first.
    edit.show();
    sendKey(&edit, Qt::Key_F2);
    QApplication::processEvents();
    // Closes the calendar again, so that the first case opens it anew at its own position.
    edit.calendar()->hide();
    for (const auto &c : cases) {
        edit.move(c.at);
        edit.show();
        QApplication::processEvents();
        ASSERT_TRUE(sendKey(&edit, Qt::Key_F2)) << c.name;
        QApplication::processEvents();
        ASSERT_TRUE(edit.droppedDown()) << c.name;
        // Taken from where the edit really is and not from c.at, because a window frame can move
        // the content away from the requested point.
        const QRect control(edit.mapToGlobal(QPoint(0, 0)), edit.size());
        const QRect calendar = edit.calendar()->frameGeometry();
        const QRect area = screens[c.screen]->availableGeometry();
        // Checks the precondition of the case: the edit itself lies fully on the screen on which
        // the calendar is expected.
        EXPECT_TRUE(area.contains(control)) << c.name;
        EXPECT_TRUE(area.contains(calendar)) << c.name << ": " << calendar.x() << ',' << calendar.y() << ' '
                                             << calendar.width() << 'x' << calendar.height();
        // QRect::bottom() is the last row inside the rectangle, top + height - 1. Two rectangles
        // that touch without a gap or an overlap therefore differ by one here.
        if (c.above)
            EXPECT_EQ(calendar.bottom() + 1, control.top()) << c.name;
        else
            EXPECT_EQ(calendar.top(), control.bottom() + 1) << c.name;
        // Both right edges are inclusive, so they are compared without the one that touching edges
        // need.
        if (c.shifted)
            EXPECT_EQ(calendar.right(), area.right()) << c.name;
        else
            EXPECT_EQ(calendar.left(), control.left()) << c.name;
        // Were the calendar left open, droppedDown() in the next case could be true without F2
        // having done anything.
        edit.calendar()->hide();
        QApplication::processEvents();
    }
}

TEST_F(DateEditTest, clearDateEmptiesTheEdit)
{
    edit.setDate(QDate(2024, 5, 17));
    edit.clearDate();
    EXPECT_TRUE(edit.date().isNull());
    EXPECT_TRUE(edit.text().isEmpty());
}

TEST_F(DateEditTest, assignDateTakesOnlyDatesOfTheValidRange)
{
    // Assigning from code has to work on a read-only edit and must leave it read-only. Without
    // WithTime the 13:30 is dropped, so time() is invalid.
    edit.setReadOnly(true);
    EXPECT_TRUE(edit.assignDate(encodeDateTime(2024, 5, 17, 13, 30)));
    EXPECT_EQ(edit.date(), QDate(2024, 5, 17));
    EXPECT_FALSE(edit.time().isValid());
    EXPECT_TRUE(edit.isReadOnly());
    // A refused value does more than return false: it empties the edit. The first pass removes
    // 17.05.2024, the later ones find the edit already empty. 0.0 is refused here as well,
    // although it would stand for 30.12.1899.
    for (const double outside : { NullDateLow, NullDateHigh, 0.0, EditNullDate }) {
        EXPECT_FALSE(edit.assignDate(outside)) << outside;
        EXPECT_TRUE(edit.text().isEmpty());
    }
    // The same value as at the start now keeps its 13:30.
    edit.WithTime = true;
    EXPECT_TRUE(edit.assignDate(encodeDateTime(2024, 5, 17, 13, 30)));
    EXPECT_EQ(edit.time(), QTime(13, 30));
}

TEST_F(DateEditTest, leavingChecksTheTypedText)
{
    // Four digits are read as day and month, 02 and 04, and the year is that of the current date.
    // Leaving the edit also replaces the short form by the full date text.
    edit.setText(QStringLiteral("0204"));
    sendFocus(&edit, QEvent::FocusOut);
    EXPECT_EQ(edit.date(), QDate(DateTimeParts::currentDate().year(), 4, 2));
    EXPECT_EQ(edit.text(), dateEditText(edit.date()));
    EXPECT_TRUE(io.texts(QStringLiteral("Error")).isEmpty());

    // A text that is no date stays in the edit for correction, while date() still gives the last
    // valid date, 2 April. Text and date may therefore differ after a failed check.
    edit.setText(QStringLiteral("+5x"));
    sendFocus(&edit, QEvent::FocusOut);
    EXPECT_EQ(edit.text(), QStringLiteral("+5x"));
    EXPECT_EQ(edit.date(), QDate(DateTimeParts::currentDate().year(), 4, 2));
    EXPECT_EQ(io.texts(QStringLiteral("Error")), QStringList { dateInputHelpText(DateTimeParts::currentDate()) });
}

TEST_F(DateEditTest, propertiesWorkOnlyWithADateEdit)
{
    QLineEdit other;
    QString display;
    QString error;
    bool failed = false;
    try {
        // FAIL() returns from the test and does not throw, so the catch below cannot hide a
        // missing exception.
        TovkDateEditProperties::ValidateDisplayValue(display, error, failed, &other);
        FAIL() << "no exception";
    } catch (const EovkException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("TovkDateEditProperties nicht mit TcxCustomDateEdit verwendet."));
    }
    // The text "h" stands for today. The check hands the full date text back in display and writes
    // the same text into the edit.
    edit.setText(QStringLiteral("h"));
    TovkDateEditProperties::ValidateDisplayValue(display, error, failed, &edit);
    EXPECT_FALSE(failed);
    EXPECT_EQ(display, dateEditText(DateTimeParts::currentDate()));
    EXPECT_EQ(edit.text(), display);
}

TEST_F(DateEditTest, gridCellsEditDatesWithTheDateEdit)
{
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QDate(2024, 5, 17));
    TovkEditRepositoryDateItem item;
    EXPECT_EQ(item.displayText(QDate(2024, 5, 17), QLocale::c()), QStringLiteral("17.05.2024"));
    // Created without a parent, so the unique_ptr is its sole owner.
    std::unique_ptr<QWidget> editor(item.createEditor(nullptr, QStyleOptionViewItem(), model.index(0, 0)));
    auto *cell = qobject_cast<TovkDateEdit *>(editor.get());
    ASSERT_NE(cell, nullptr);
    item.setEditorData(cell, model.index(0, 0));
    EXPECT_EQ(cell->text(), QStringLiteral("17.05.2024"));

    // Read as 1 February 2024: the cell receives a date and not the typed text.
    cell->setText(QStringLiteral("1.2.24"));
    item.setModelData(cell, &model, model.index(0, 0));
    EXPECT_EQ(model.data(model.index(0, 0)).toDate(), QDate(2024, 2, 1));

    // A text that is no date leaves the cell at 1 February and reports one error.
    cell->setText(QStringLiteral("heutee"));
    item.setModelData(cell, &model, model.index(0, 0));
    EXPECT_EQ(model.data(model.index(0, 0)).toDate(), QDate(2024, 2, 1));
    EXPECT_EQ(io.texts(QStringLiteral("Error")).size(), 1);

    // An empty text is no error; it clears the cell, which then holds an invalid variant.
    cell->setText(QString());
    item.setModelData(cell, &model, model.index(0, 0));
    EXPECT_FALSE(model.data(model.index(0, 0)).isValid());
}

// A data grid's cell of a one-row date-time field (Null without a stored date) with its date editor opened on it.
// The data grid's model gives the field's text as the edit role and its value in a role of its own.
class GridDateCell {
public:
    explicit GridDateCell(std::optional<TDateTime> stored)
    {
        data.FieldDefs().Add(QStringLiteral("DATUM"), TFieldType::ftDateTime);
        data.CreateDataSet();
        data.Append();
        if (stored)
            field()->setAsDateTime(*stored);
        // Posting before the editor opens takes the row out of its edit state. A later dsEdit can
        // therefore only come from closing the cell. If nothing was stored, the posted field stays
        // Null.
        data.Post();
        source.setDataSet(&data);
        editor.reset(item.createEditor(nullptr, QStyleOptionViewItem(), cell()));
        item.setEditorData(edit(), cell());
    }
    TField *field() const { return data.FieldByName(QStringLiteral("DATUM")); }
    QModelIndex cell() const { return model.index(0, 0); }
    // Null if the item made some other kind of editor, which the tests check before they type into
    // it.
    TovkDateEdit *edit() const { return qobject_cast<TovkDateEdit *>(editor.get()); }
    // The editor's text given back to the cell, as the grid does when the editor closes.
    void close() { item.setModelData(edit(), &model, cell()); }

    TDataSet data;
    TDataSource source;
    // Built from the address of source, so it has to be declared after it. Destruction runs the
    // other way: the editor goes first and the data set last.
    DataSetTableModel model { &source };
    TovkEditRepositoryDateItem item;
    std::unique_ptr<QWidget> editor;
};

TEST_F(DateEditTest, aGridCellOfADateFieldOpensWithItsDateAndKeepsItWhenLeftUnchanged)
{
    GridDateCell grid(encodeDateTime(2024, 5, 17, 0, 0));
    ASSERT_NE(grid.edit(), nullptr);
    EXPECT_EQ(grid.edit()->text(), QStringLiteral("17.05.2024"));
    grid.close();
    // Asked first because a close that cleared the field would otherwise show up merely as a wrong
    // date.
    ASSERT_FALSE(grid.field()->IsNull());
    EXPECT_EQ(qDateFromDateTime(grid.field()->AsDateTime()), QDate(2024, 5, 17));
}

// A date-time cell whose date is left as it was, or typed again, keeps its time of day and its row stays unedited;
// another date is taken.
TEST_F(DateEditTest, aGridCellOfADateTimeFieldKeepsItsTimeUnlessItsDateChanges)
{
    const TDateTime stored = encodeDateTime(2024, 5, 17, 13, 30, 45);
    // "17.5.24" is spelled differently from the shown "17.05.2024" but names the same day, so the
    // stored 13:30:45 survives and the row is not edited. "18.05.2024" is another day: it is
    // written with midnight as its time, and the row goes into dsEdit.
    const struct {
        const char *typed; // nullptr: left as it opened
        TDateTime expected;
        bool edited;
    } cases[] = {
        { nullptr, stored, false },
        { "17.05.2024", stored, false },
        { "17.5.24", stored, false },
        { "18.05.2024", encodeDateTime(2024, 5, 18), true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "unchanged");
        GridDateCell grid(stored);
        ASSERT_NE(grid.edit(), nullptr);
        if (c.typed)
            grid.edit()->setText(QString::fromLatin1(c.typed));
        grid.close();
        EXPECT_EQ(grid.field()->AsDateTime(), c.expected);
        EXPECT_EQ(grid.data.State() == TDataSetState::dsEdit, c.edited);
    }
}

// An empty cell left empty stays Null and its row unedited, as a cell's own date does; a date typed in is taken,
// and a date cleared away leaves the field Null.
TEST_F(DateEditTest, aGridCellLeftEmptyLeavesItsRowUnedited)
{
    // In stored and expected, nullopt stands for Null. The empty text is a case of its own beside
    // nullptr: the pointer is set, so setText runs although an empty cell shows no difference
    // afterwards. Clearing 17.05.2024 in the last row is a real change and must edit the row.
    const struct {
        std::optional<TDateTime> stored;
        const char *typed; // nullptr: left as it opened
        std::optional<QDate> expected;
        bool edited;
    } cases[] = {
        { std::nullopt, nullptr, std::nullopt, false },
        { std::nullopt, "", std::nullopt, false },
        { std::nullopt, "18.05.2024", QDate(2024, 5, 18), true },
        { encodeDateTime(2024, 5, 17), "", std::nullopt, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.stored ? "17.05.2024" : "Null") + " / " + (c.typed ? c.typed : "unchanged"));
        GridDateCell grid(c.stored);
        ASSERT_NE(grid.edit(), nullptr);
        if (c.typed)
            grid.edit()->setText(QString::fromLatin1(c.typed));
        grid.close();
        // The field has to be Null exactly when the case names no expected date.
        EXPECT_EQ(grid.field()->IsNull(), !c.expected);
        if (c.expected)
            EXPECT_EQ(qDateFromDateTime(grid.field()->AsDateTime()), *c.expected);
        EXPECT_EQ(grid.data.State() == TDataSetState::dsEdit, c.edited);
    }
}

} // namespace
