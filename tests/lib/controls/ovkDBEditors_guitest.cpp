// The data-aware editors on an in-memory data set: what each shows, when and what it writes into its field, the
// check box's stored values, the memos' text editor, the release-number mask and the radio buttons' choice.
#include "lib/controls/ovkDBCheckEdit.h"
#include "lib/controls/ovkDBCurrencyEdit.h"
#include "lib/controls/ovkDBDateEdit.h"
#include "lib/controls/ovkDBEdit.h"
#include "lib/controls/ovkDBMaskEdit.h"
#include "lib/controls/ovkDBMemo.h"
#include "lib/controls/ovkDBMemoPopup.h"
#include "lib/controls/ovkDBRadioButton.h"
#include "lib/controls/ovkDBReleaseEdit.h"
#include "lib/controls/ovkDBSpinEdit.h"
#include "lib/controls/ovkDBTimeEdit.h"
#include "platform/core/DateTimeValue.h"
#include "platform/core/Exception.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"
#include "tests/lib/controls/ControlEvents.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/ScriptedMemoEditor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// One row: TEXT "Alt", FLAG "1", DATUM 17.05.2024 13:30, BETRAG 12.5, MENGE 3, NOTIZ (memo), PARAMS, WAHL "A".
class DBEditors : public testing::Test {
protected:
    // Builds the single row the tests work on. The fields can be reached only after CreateDataSet,
    // and their values are set between Append and Post. Each test therefore starts in dsBrowse,
    // which lets it tell whether an editor began a change. NOTIZ and PARAMS stay without a value.
    void SetUp() override
    {
        data.FieldDefs().Add(QStringLiteral("TEXT"), TFieldType::ftWideString, 50);
        data.FieldDefs().Add(QStringLiteral("FLAG"), TFieldType::ftWideString, 1);
        data.FieldDefs().Add(QStringLiteral("DATUM"), TFieldType::ftDateTime);
        data.FieldDefs().Add(QStringLiteral("BETRAG"), TFieldType::ftFloat);
        data.FieldDefs().Add(QStringLiteral("MENGE"), TFieldType::ftInteger);
        data.FieldDefs().Add(QStringLiteral("NOTIZ"), TFieldType::ftWideMemo);
        data.FieldDefs().Add(QStringLiteral("PARAMS"), TFieldType::ftWideString, 200);
        data.FieldDefs().Add(QStringLiteral("WAHL"), TFieldType::ftWideString, 1);
        data.CreateDataSet();
        data.Append();
        field("TEXT")->setAsString(QStringLiteral("Alt"));
        field("FLAG")->setAsString(QStringLiteral("1"));
        field("DATUM")->setAsDateTime(encodeDateTime(2024, 5, 17, 13, 30));
        field("BETRAG")->setAsFloat(12.5);
        field("MENGE")->setAsInteger(3);
        field("WAHL")->setAsString(QStringLiteral("A"));
        data.Post();
        source.setDataSet(&data);
    }
    TField *field(const char *name) const { return data.FieldByName(QString::fromLatin1(name)); }
    // A template, because the editors do not all share one base class with these two setters.
    template <class Editor> void bind(Editor &editor, const char *name)
    {
        editor.setDataSource(&source);
        editor.setDataField(QString::fromLatin1(name));
    }
    // Changes the row from the outside, as other code would, and ends in dsBrowse. Bound editors
    // have to follow the new value.
    void setRow(const char *name, const QString &value)
    {
        data.Edit();
        field(name)->setAsString(value);
        data.Post();
    }

    // First among the members, so it is destroyed last. The editors are locals of the tests and
    // are gone before the data set and the source.
    InstalledScriptedIO io;
    TDataSet data;
    TDataSource source;
};

// Sends press and release straight to the widget, so it needs no shown window. The size is set
// first to make sure that the point (6, 12) lies inside it, near the left edge where the box or
// button is drawn.
void clickWithMouse(QWidget *w)
{
    w->resize(120, 24);
    const QPointF pos(6, 12);
    for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
        // The release names the left button as its cause, but its set of buttons still held is
        // empty.
        QMouseEvent event(type, pos, w->mapToGlobal(pos), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
}

} // namespace

TEST_F(DBEditors, aTextEditWritesWhatWasTypedWhenItIsLeft)
{
    TovkDBEdit edit;
    // The lower-case name shows that the field is found whatever the case.
    bind(edit, "text");
    EXPECT_EQ(edit.text(), "Alt");
    EXPECT_EQ(data.State(), TDataSetState::dsBrowse) << "showing is no change";
    // Delivers the focus event directly, so the edit behaves as entered without a window or a real
    // focus.
    sendFocus(&edit, QEvent::FocusIn);
    edit.selectAll();
    typeText(&edit, "Neu");
    // The first key already puts the record into edit state, while the text itself reaches the
    // field on leaving.
    EXPECT_EQ(data.State(), TDataSetState::dsEdit);
    EXPECT_EQ(field("TEXT")->AsString(), "Alt") << "not before the edit is left";
    sendFocus(&edit, QEvent::FocusOut);
    EXPECT_EQ(field("TEXT")->AsString(), "Neu");
    EXPECT_EQ(edit.selectedText(), "");
}

// A text pasted into an edit on a field of 50 characters is cut to fit, and undoing the paste is one step back to the
// text before it, instead of bringing back the whole pasted text, which the edit cut again at once.
TEST_F(DBEditors, undoingAPasteCutToTheFieldsLengthIsOneStep)
{
    TovkDBEdit edit;
    bind(edit, "TEXT");
    edit.show();
    edit.setFocus();
    // The caret goes behind "Alt", so the paste adds to the text: 3 characters plus 47 of the 60
    // pasted make the field's 50.
    edit.end(false);
    QApplication::clipboard()->setText(QString(60, u'x'));
    sendKey(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("Alt") + QString(47, u'x'));
    // One undo has to lead back to "Alt". Cutting the text in a second step would need two.
    sendKey(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("Alt"));
}

TEST_F(DBEditors, aChangedEditIsWrittenWhenTheRecordIsPosted)
{
    TovkDBEdit edit;
    bind(edit, "TEXT");
    edit.selectAll();
    typeText(&edit, "Post");
    // The edit never gets a FocusOut here. The post itself has to fetch the pending text from it.
    data.Post();
    EXPECT_EQ(field("TEXT")->AsString(), "Post");
}

// A form that posts the record while the focus is still in the edit (navigating from the tool bar, closing).
TEST_F(DBEditors, dateAndNumberEditsWriteWhatWasTypedWhenTheRecordIsPostedBeforeTheyAreLeft)
{
    TovkDBDateEdit date;
    bind(date, "DATUM");
    TovkDBCurrencyEdit amount;
    bind(amount, "BETRAG");
    TovkDBSpinEdit spin;
    bind(spin, "MENGE");
    // The typed forms differ from the stored ones: "1.2.26" is 1 February 2026 and "7,25" uses the
    // decimal comma.
    const struct {
        QWidget *edit;
        const char *typed;
    } typing[] = { { &date, "1.2.26" }, { &amount, "7,25" }, { &spin, "9" } };
    for (const auto &t : typing) {
        sendFocus(t.edit, QEvent::FocusIn);
        // Cleared by keys, because the three are handled as plain widgets here and have no common
        // method for it.
        sendKey(t.edit, Qt::Key_A, Qt::ControlModifier);
        sendKey(t.edit, Qt::Key_Delete);
        typeText(t.edit, QString::fromLatin1(t.typed));
    }
    ASSERT_EQ(data.State(), TDataSetState::dsEdit);
    data.Post();
    EXPECT_EQ(qDateFromDateTime(field("DATUM")->AsDateTime()), QDate(2026, 2, 1));
    EXPECT_EQ(field("BETRAG")->AsFloat(), 7.25);
    EXPECT_EQ(field("MENGE")->AsInteger(), 9);
    // After the post the edit shows the date in its full form instead of the short one typed.
    EXPECT_EQ(date.text(), "01.02.2026");
}

TEST_F(DBEditors, aDateEditWhoseTextIsNoDateRefusesThePostOfItsRecord)
{
    TovkDBDateEdit date;
    bind(date, "DATUM");
    sendFocus(&date, QEvent::FocusIn);
    date.selectAll();
    // There is no 30 February, so the text can't become a date.
    typeText(&date, "30.02.");
    sendFocus(&date, QEvent::FocusOut);
    EXPECT_EQ(io.texts("Error").size(), 1) << "told once when left";
    EXPECT_EQ(date.text(), "30.02.") << "kept for the user";
    // The message on leaving does not settle the matter: the post throws too. Otherwise the record
    // would be saved with the old date while the edit shows another text.
    EXPECT_THROW(data.Post(), EovkException);
    // The record stays in edit state, so the user can correct the date or cancel.
    EXPECT_EQ(data.State(), TDataSetState::dsEdit);
    EXPECT_EQ(qDateFromDateTime(field("DATUM")->AsDateTime()), QDate(2024, 5, 17));
}

// Posted while the focus is still in the edit (OK, moving on): the record must not be saved without the number.
TEST_F(DBEditors, aSpinEditWhoseTextIsNoNumberRefusesThePostOfItsRecord)
{
    // The integer type takes neither a thousands point nor a decimal part, so "1.000" is refused
    // rather than read as 1 or 1000. The float type takes the decimal comma but refuses the point
    // in "1.234,5".
    const struct {
        const char *field;
        TovkSpinValueType type;
        const char *typed;
    } cases[] = {
        { "MENGE", vtInt, "1.000" },
        { "MENGE", vtInt, "1,5" },
        { "MENGE", vtInt, "drei" },
        { "BETRAG", vtFloat, "1.234,5" },
    };
    for (const auto &c : cases) {
        // A shown window with real focus, since the post has to come while the edit still has it.
        QWidget window;
        auto *spin = new TovkDBSpinEdit(&window);
        spin->Properties().ValueType = c.type;
        bind(*spin, c.field);
        const QString before = field(c.field)->AsString();
        window.show();
        spin->setFocus();
        QApplication::processEvents();
        sendKey(spin, Qt::Key_A, Qt::ControlModifier);
        typeText(spin, QString::fromLatin1(c.typed));
        QApplication::processEvents();
        ASSERT_EQ(data.State(), TDataSetState::dsEdit) << c.typed;
        EXPECT_THROW(data.Post(), EovkException) << c.typed;
        // Moving to another record posts the pending one first, so it fails for the same reason.
        EXPECT_THROW(data.Next(), EovkException) << c.typed << " moving on fails as well";
        EXPECT_EQ(data.State(), TDataSetState::dsEdit) << c.typed;
        EXPECT_EQ(field(c.field)->AsString(), before) << c.typed;
        // Read from the inner line edit, which holds the raw characters even when they form no
        // number.
        EXPECT_EQ(spin->findChild<QLineEdit *>()->text(), QString::fromLatin1(c.typed))
            << c.typed << " kept for the user";
        // Leaves the edit state that the refused posts kept, so the next case starts from the
        // stored row.
        data.Cancel();
    }
}

// Esc cancels what was typed, as in the data-aware edits of old; else leaving the edit put it into the record.
TEST_F(DBEditors, EscCancelsTheInputOfAnEditAndAnEscWithNothingToCancelGoesToTheDialog)
{
    const struct {
        const char *name;
        std::function<QWidget *(QWidget *)> make;
        const char *field;
        const char *typed;
    } cases[] = {
        { "text", [](QWidget *p) { return new TovkDBEdit(p); }, "TEXT", "Neu" },
        { "mask", [](QWidget *p) { return new TovkDBMaskEdit(p); }, "TEXT", "Neu" },
        { "memo", [](QWidget *p) { return new TovkDBMemo(p); }, "TEXT", "Neu" },
        { "currency", [](QWidget *p) { return new TovkDBCurrencyEdit(p); }, "BETRAG", "7,25" },
        { "spin", [](QWidget *p) { return new TovkDBSpinEdit(p); }, "MENGE", "9" },
        { "date", [](QWidget *p) { return new TovkDBDateEdit(p); }, "DATUM", "0204" },
        { "time", [](QWidget *p) { return new TovkDBTimeEdit(p); }, "DATUM", "0815" },
    };
    for (const auto &c : cases) {
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        QWidget *edit = c.make(&dialog);
        // A second widget to move the focus to, because leaving the edit is the moment when it
        // would write its text.
        auto *other = new QLineEdit(&dialog);
        layout->addWidget(edit);
        layout->addWidget(other);
        // TovkDBMaskEdit is bound through its own setters. The cast in the other branch is
        // unchecked, so a new case must derive from FieldBoundControl or be a mask edit.
        auto *bound = dynamic_cast<FieldBoundControl *>(edit);
        if (bound) {
            bind(*bound, c.field);
        } else {
            auto *mask = static_cast<TovkDBMaskEdit *>(edit);
            mask->setDataSource(&source);
            mask->setDataField(QString::fromLatin1(c.field));
        }
        int rejected = 0;
        QObject::connect(&dialog, &QDialog::rejected, [&rejected] { ++rejected; });
        const QVariant before = field(c.field)->AsVariant();
        dialog.show();
        edit->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // The keys go to whatever widget has the focus, which can be a child inside the editor.
        QWidget *keys = QApplication::focusWidget();
        sendKey(keys, Qt::Key_A, Qt::ControlModifier);
        sendKey(keys, Qt::Key_Delete);
        typeText(keys, QString::fromLatin1(c.typed));
        QApplication::processEvents();
        ASSERT_EQ(data.State(), TDataSetState::dsEdit) << c.name;
        sendKey(keys, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(rejected, 0) << c.name << ": the first Esc cancels the input";
        // The count is taken afresh, so a failure of the first Esc does not make the check of the
        // second one fail too.
        const int rejectedBefore = rejected;
        // Brings the dialog back if the first Esc closed it, so the remaining checks still have a
        // visible dialog.
        dialog.show();
        // Leaving the edit after Esc must not write anything: the field has to equal the value
        // from before the typing.
        other->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(field(c.field)->AsVariant(), before) << c.name;
        edit->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(QApplication::focusWidget()) << c.name;
        // The edit was entered again but nothing was typed. It has to let this Esc through, and
        // the dialog rejects itself.
        sendKey(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(rejected, rejectedBefore + 1) << c.name << ": with nothing to cancel Esc is the dialog's";
        data.Cancel();
    }
}

TEST_F(DBEditors, anEditWhoseFieldIsReadOnlyShowsTheFieldAgainWhenLeft)
{
    field("TEXT")->setReadOnly(true);
    TovkDBEdit edit;
    bind(edit, "TEXT");
    sendFocus(&edit, QEvent::FocusIn);
    typeText(&edit, "x");
    // A key in an edit on a read-only field must not begin a change of the record.
    EXPECT_EQ(data.State(), TDataSetState::dsBrowse);
    sendFocus(&edit, QEvent::FocusOut);
    // Whatever the typing left in the line, leaving the edit brings the field's text back.
    EXPECT_EQ(edit.text(), "Alt");
}

TEST_F(DBEditors, aDataSetThatRefusesToEditIsReportedAndTheFieldShownAgain)
{
    // Throwing in BeforeEdit stops the data set from entering edit state, the way a locked record
    // does.
    data.BeforeEdit = [](TDataSet *) { throw EovkException(QStringLiteral("Satz ist gesperrt")); };
    TovkDBEdit edit;
    bind(edit, "TEXT");
    sendFocus(&edit, QEvent::FocusIn);
    typeText(&edit, "x");
    EXPECT_EQ(io.texts("Error").size(), 1);
    EXPECT_TRUE(io.texts("Error").value(0).contains("Satz ist gesperrt"));
    // The refused change has nothing to write, so leaving shows the field's text again.
    sendFocus(&edit, QEvent::FocusOut);
    EXPECT_EQ(edit.text(), "Alt");
    EXPECT_EQ(field("TEXT")->AsString(), "Alt");
}

TEST_F(DBEditors, aCheckBoxOrRadioButtonWhoseRecordIsLockedShowsTheFieldAgain)
{
    data.BeforeEdit = [](TDataSet *) { throw EovkException(QStringLiteral("Satz ist gesperrt")); };
    TovkDBCheckEdit box;
    bind(box, "FLAG");
    TovkDBRadioButton b;
    // The row holds "A", so this button starts unchecked and the click would have to write "B".
    b.setovkValueChecked(QStringLiteral("B"));
    bind(b, "WAHL");
    clickWithMouse(&box);
    clickWithMouse(&b);
    // Both controls have to end as they were, the box checked and the button unchecked, although
    // the click itself would switch them. Each click reports one error.
    EXPECT_TRUE(box.isChecked());
    EXPECT_FALSE(b.isChecked());
    EXPECT_EQ(io.texts("Error").size(), 2);
    EXPECT_EQ(field("FLAG")->AsString(), "1");
    EXPECT_EQ(field("WAHL")->AsString(), "A");
}

TEST_F(DBEditors, aCheckBoxShowsAndWritesOneAndZero)
{
    TovkDBCheckEdit box;
    bind(box, "FLAG");
    EXPECT_TRUE(box.isChecked());
    EXPECT_TRUE(box.Transparent());
    const struct {
        const char *stored;
        bool checked;
    } shown[] = { { "1", true }, { "0", false }, { "", false }, { "J", false } };
    // Only "1" counts as checked. An empty value and an unknown one such as "J" are both shown as
    // unchecked.
    for (const auto &c : shown) {
        setRow("FLAG", QString::fromLatin1(c.stored));
        EXPECT_EQ(box.isChecked(), c.checked) << c.stored;
    }
    EXPECT_EQ(data.State(), TDataSetState::dsBrowse);

    // The last row shown was "J", so the box is unchecked and the space bar checks it, which
    // writes "1". A button switches on release of the key, so both events are needed.
    sendKey(&box, Qt::Key_Space);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(&box, &release);
    EXPECT_EQ(field("FLAG")->AsString(), "1");
    // The second change goes the other way and writes "0". Nothing is posted, so the record stays
    // in edit state.
    clickWithMouse(&box);
    EXPECT_EQ(field("FLAG")->AsString(), "0");
    EXPECT_EQ(data.State(), TDataSetState::dsEdit);
}

TEST_F(DBEditors, theUsersClickEventFiresOnlyForABoxThatMayBeChanged)
{
    const struct {
        const char *name;
        std::function<void(TField *, TovkDBCheckEdit &)> prepare;
        bool fires;
    } cases[] = {
        { "writable", [](TField *, TovkDBCheckEdit &) {}, true },
        { "read-only box", [](TField *, TovkDBCheckEdit &b) { b.setReadOnly(true); }, false },
        { "read-only field", [](TField *f, TovkDBCheckEdit &) { f->setReadOnly(true); }, false },
        { "read-only link", [](TField *, TovkDBCheckEdit &b) { b.DataBinding().DataLink().setReadOnly(true); }, false },
        { "no data source", [](TField *, TovkDBCheckEdit &b) { b.setDataSource(nullptr); }, false },
    };
    for (const auto &c : cases) {
        // The field belongs to the fixture and outlives the box, so the read-only mark of an
        // earlier case has to be taken off.
        field("FLAG")->setReadOnly(false);
        TovkDBCheckEdit box;
        bind(box, "FLAG");
        int clicks = 0;
        box.OnUserClick = [&](QObject *) { ++clicks; };
        // Applied after binding, so each case changes a box that already shows its field.
        c.prepare(field("FLAG"), box);
        // Taken after the preparation, because removing the data source can change what the box
        // shows.
        const bool before = box.isChecked();
        clickWithMouse(&box);
        EXPECT_EQ(clicks, c.fires ? 1 : 0) << c.name;
        // A click that may not change the field must not change the box either, or it would show a
        // value that is not stored.
        EXPECT_EQ(box.isChecked(), c.fires ? !before : before) << c.name;
        data.Cancel();
    }
}

TEST_F(DBEditors, aDateEditMovesTheDateByADayIntoTheFieldAndKeepsTheDateBeforeTheCalendar)
{
    TovkDBDateEdit edit;
    bind(edit, "DATUM");
    EXPECT_EQ(edit.text(), "17.05.2024");
    // The arrow key adds a day and writes it at once, without waiting for the edit to be left.
    sendKey(&edit, Qt::Key_Up);
    EXPECT_EQ(qDateFromDateTime(field("DATUM")->AsDateTime()), QDate(2024, 5, 18)) << "written at once";
    sendKey(&edit, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(edit.date(), QDate(2024, 5, 18)) << "not with a modifier";

    sendKey(&edit, Qt::Key_F2);
    // F2 keeps the date the edit holds at that moment, the 18th it was moved to, not the 17th it
    // was bound with.
    EXPECT_EQ(edit.PrevDropDownValue, QDate(2024, 5, 18));
}

TEST_F(DBEditors, aDateEditTakesTheShortFormsAndAnEmptyTextWritesNull)
{
    TovkDBDateEdit edit;
    bind(edit, "DATUM");
    const struct {
        const char *typed;
        // "0304" is day 3, month 4 of the current year, so the expected date is built from today's
        // year and does not age.
        QDate written;
    } cases[] = { { "01.02.2023", QDate(2023, 2, 1) }, { "0304", QDate(DateTimeParts::currentDate().year(), 4, 3) },
        { "", QDate() } };
    for (const auto &c : cases) {
        sendFocus(&edit, QEvent::FocusIn);
        edit.selectAll();
        sendKey(&edit, Qt::Key_Delete);
        typeText(&edit, QString::fromLatin1(c.typed));
        sendFocus(&edit, QEvent::FocusOut);
        // An invalid QDate stands for null on both sides, so the emptied edit fits the same
        // comparison as the dates.
        EXPECT_EQ(field("DATUM")->IsNull() ? QDate() : qDateFromDateTime(field("DATUM")->AsDateTime()), c.written)
            << c.typed;
    }
}

TEST_F(DBEditors, aTimeEditWritesTheTimeIntoTheDayOfItsField)
{
    TovkDBTimeEdit edit;
    bind(edit, "DATUM");
    EXPECT_EQ(edit.time(), QTime(13, 30));
    // Days before 30.12.1899 count their time forwards from midnight as well: the placeholder 01.01.1753, a day of
    // 1850 with its time.
    for (const QDateTime &before : { QDateTime(QDate(2024, 5, 17), QTime(13, 30), Qt::UTC),
             QDateTime(QDate(1753, 1, 1), QTime(0, 0), Qt::UTC), QDateTime(QDate(1850, 6, 15), QTime(13, 30), Qt::UTC),
             QDateTime(QDate(1899, 12, 29), QTime(18, 0), Qt::UTC) }) {
        // Each start value is posted, so the edit has taken over the new day before it is entered.
        data.Edit();
        field("DATUM")->setValue(before);
        data.Post();
        sendFocus(&edit, QEvent::FocusIn);
        // Only the time may change: 17.05.2024 13:30 has to become 17.05.2024 08:15, and the
        // earlier days must not slip to a neighbouring one.
        edit.setTime(QTime(8, 15));
        sendFocus(&edit, QEvent::FocusOut);
        EXPECT_EQ(qDateTimeFromDateTime(field("DATUM")->AsDateTime()), QDateTime(before.date(), QTime(8, 15), Qt::UTC))
            << before.toString(Qt::ISODate).toStdString();
    }
    // Clearing the time makes the whole field null, so the day it held is gone as well.
    edit.clearTime();
    sendFocus(&edit, QEvent::FocusOut);
    EXPECT_TRUE(field("DATUM")->IsNull());
}

TEST_F(DBEditors, numberEditsWriteTheirValueAndNullWhenEmptied)
{
    TovkDBSpinEdit spin;
    spin.Properties().AllowNull = true;
    bind(spin, "MENGE");
    TovkDBCurrencyEdit amount;
    bind(amount, "BETRAG");
    EXPECT_EQ(spin.text(), "3");
    // The amount is shown with a decimal comma and two places, whatever the field's own number of
    // digits.
    EXPECT_EQ(amount.text(), "12,50");

    // Two steps from the stored 3 give the 5 expected after leaving.
    spin.stepBy(2);
    sendFocus(&spin, QEvent::FocusOut);
    EXPECT_EQ(field("MENGE")->AsInteger(), 5);
    amount.selectAll();
    typeText(&amount, "7,25");
    sendFocus(&amount, QEvent::FocusOut);
    EXPECT_EQ(field("BETRAG")->AsFloat(), 7.25);

    amount.selectAll();
    sendKey(&amount, Qt::Key_Delete);
    sendFocus(&amount, QEvent::FocusOut);
    // An emptied amount is stored as null, which is not the same as 0.
    EXPECT_TRUE(field("BETRAG")->IsNull());
}

TEST_F(DBEditors, leavingAnUnchangedMemoKeepsItsCaret)
{
    TovkDBMemo memo;
    bind(memo, "TEXT");
    memo.moveCursor(QTextCursor::End);
    sendFocus(&memo, QEvent::FocusIn);
    sendFocus(&memo, QEvent::FocusOut);
    // Position 3 is the end of "Alt". Loading the text again on leaving would set the caret back
    // to the start.
    EXPECT_EQ(memo.textCursor().position(), 3);
    EXPECT_EQ(data.State(), TDataSetState::dsBrowse);
}

TEST_F(DBEditors, aMemoFindsAbcTwiceThenReportsItNotFound)
{
    TovkDBMemo memo;
    bind(memo, "NOTIZ");
    setRow("NOTIZ", QStringLiteral("Erst ABC,\r\ndann abc."));
    // The answer is queued before the search, because findText_m asks for the text in a modal
    // dialog.
    answerInputDialog("abc");
    EXPECT_TRUE(memo.findText_m());
    EXPECT_EQ(memo.textCursor().selectionStart(), 5);
    EXPECT_TRUE(memo.findTextNext_m());
    // The line break counts as one position in the text cursor: "Erst ABC," fills 0 to 8, the
    // break is 9, "dann " fills 10 to 14 and "abc" starts at 15. The first hit at 5 shows that
    // case is ignored.
    EXPECT_EQ(memo.textCursor().selectionStart(), 15);
    // The search ends at the last hit and does not begin again at the top.
    EXPECT_FALSE(memo.findTextNext_m());
    EXPECT_EQ(io.texts("Info"), QStringList({ "Der Text 'abc' wurde nicht gefunden." }));
}

TEST_F(DBEditors, F2OnAMemoOpensTheTextEditorAndWritesTheConfirmedTextWithoutTrailingBlanks)
{
    QWidget form;
    // The name of the surrounding form goes into the request as FormName.
    form.setObjectName(QStringLiteral("frmD0101"));
    auto *memo = new TovkDBMemo(&form);
    bind(*memo, "TEXT");
    ScriptedMemoEditor editor;
    // The answer has to be set before F2 opens the editor. It ends in two blanks, which must not
    // reach the field.
    editor.confirm(QStringLiteral("Neu\r\nZeile  "));
    sendKey(memo, Qt::Key_F2);
    ASSERT_EQ(editor.requests.size(), 1);
    const MemoEditRequest &r = editor.requests.first();
    EXPECT_EQ(r.Caption, "Texteingabe");
    EXPECT_EQ(r.Text, "Alt");
    // The limit comes from the size of the field, 50.
    EXPECT_EQ(r.MaxLength, 50);
    EXPECT_EQ(r.FormName, "frmD0101");
    EXPECT_TRUE(r.Editable);
    EXPECT_FALSE(r.FixedFont);
    EXPECT_EQ(field("TEXT")->AsString(), "Neu\r\nZeile");
    EXPECT_EQ(memo->Text(), "Neu\r\nZeile");

    // The second round starts from the changed text, so a cancelled editor that still wrote
    // something would show.
    editor.cancel();
    sendKey(memo, Qt::Key_F2);
    EXPECT_EQ(field("TEXT")->AsString(), "Neu\r\nZeile") << "a cancelled editor changes nothing";
}

TEST_F(DBEditors, theMemoEditorsRequestFollowsTheMemo)
{
    // MaxLength is the field's size and 0 stands for no limit, as with a memo field or a name that
    // has no field. A Courier font asks for fixed pitch whatever its case, and a ParentFormname
    // replaces the name of the form.
    const struct {
        const char *name;
        const char *field;
        const char *font;
        const char *parentFormname;
        bool readOnly;
        int maxLength;
        bool fixed;
        const char *formName;
        bool editable;
    } cases[] = {
        { "memo field", "NOTIZ", "Arial", "", false, 0, false, "frmForm", true },
        { "Courier", "TEXT", "courier new", "", false, 50, true, "frmForm", true },
        { "own form name", "TEXT", "Arial", "frmAnders", false, 50, false, "frmAnders", true },
        { "read-only", "TEXT", "Arial", "", true, 50, false, "frmForm", false },
        { "no field", "FEHLT", "Arial", "", false, 0, false, "frmForm", true },
    };
    for (const auto &c : cases) {
        QWidget form;
        form.setObjectName(QStringLiteral("frmForm"));
        auto *memo = new TovkDBMemo(&form);
        bind(*memo, c.field);
        memo->setFont(QFont(QString::fromLatin1(c.font)));
        memo->ParentFormname = QString::fromLatin1(c.parentFormname);
        memo->setReadOnly(c.readOnly);
        memo->TextSavemode = smOnlyinTextTable;
        ScriptedMemoEditor editor;
        editor.cancel();
        memo->CallMemoDialog();
        ASSERT_EQ(editor.requests.size(), 1) << c.name;
        const MemoEditRequest &r = editor.requests.first();
        EXPECT_EQ(r.MaxLength, c.maxLength) << c.name;
        EXPECT_EQ(r.FixedFont, c.fixed) << c.name;
        EXPECT_EQ(r.FormName, c.formName) << c.name;
        EXPECT_EQ(r.Editable, c.editable) << c.name;
        // Text blocks are offered exactly when the text may be changed, so one expectation serves
        // both.
        EXPECT_EQ(r.TextBlocks, c.editable) << c.name;
        EXPECT_EQ(r.SaveMode, smOnlyinTextTable) << c.name;
    }
}

TEST_F(DBEditors, aMemoOpensTheEditorOnDoubleClickOnlyWithTheGlobalParameterAndItsSwitch)
{
    ScopedHost host;
    // Both switches are needed: the global parameter has to be "1" and the memo's own flag set. An
    // empty parameter counts as off.
    const struct {
        const char *param;
        bool own;
        bool opens;
    } cases[] = { { "", true, false }, { "0", true, false }, { "1", true, true }, { "1", false, false } };
    for (const auto &c : cases) {
        host->setGloParam(QStringLiteral("EditOnDblClick"), QString::fromLatin1(c.param));
        TovkDBMemo memo;
        bind(memo, "TEXT");
        memo.ovkEditOnDblClick = c.own;
        ScriptedMemoEditor editor;
        // An answer is set only where the editor is expected to open.
        if (c.opens)
            editor.cancel();
        // The event goes to the viewport, because that is the part of a scrolling text widget that
        // receives the mouse.
        sendLeftPress(memo.viewport(), Qt::NoModifier, true);
        EXPECT_EQ(editor.requests.size(), c.opens ? 1 : 0) << c.param << c.own;
    }
}

TEST_F(DBEditors, aPopupMemoPostsFirstAndWritesTheEditorsText)
{
    // Both emptied rows expect null, whatever bClearIfEmpty says. In the third row only the blanks
    // at the very end go, and the line break inside stays.
    const struct {
        const char *name;
        bool clearIfEmpty;
        bool confirmed;
        const char *answer;
        QVariant written;
    } cases[] = {
        { "cleared with bClearIfEmpty", true, true, "", QVariant() },
        { "cleared without", false, true, "", QVariant() },
        { "trailing blanks", true, true, "Zeile 1\r\nZeile 2  ", QStringLiteral("Zeile 1\r\nZeile 2") },
        { "cancelled", true, false, "", QStringLiteral("Alt") },
    };
    for (const auto &c : cases) {
        QWidget form;
        form.setObjectName(QStringLiteral("frmForm"));
        auto *popup = new TovkDBMemoPopup(&form);
        bind(*popup, "TEXT");
        popup->bClearIfEmpty = c.clearIfEmpty;
        ScriptedMemoEditor editor;
        if (c.confirmed)
            editor.confirm(QString::fromLatin1(c.answer));
        else
            editor.cancel();
        popup->edit();
        EXPECT_EQ(field("TEXT")->AsVariant(), c.written) << c.name;
        // Drops the text the editor wrote, so the next case starts with "Alt" again. The last row
        // depends on that.
        data.Cancel();
    }
}

TEST_F(DBEditors, aPopupMemoOpensInFixedPitchForParamsAndWithTheFieldsLimit)
{
    setRow("PARAMS", QStringLiteral("A=1\r\nB=2"));
    // Leaves a change pending on purpose. Opening the editor has to post it first, so the request
    // for TEXT shows the new text and the data set is back in dsBrowse.
    data.Edit();
    field("TEXT")->setAsString(QStringLiteral("ungespeichert"));
    // Fixed pitch follows from the field PARAMS, not from a font set on the control. The memo
    // field has no limit, and its missing value arrives as an empty text.
    const struct {
        const char *field;
        bool fixed;
        int maxLength;
        const char *text;
    } cases[]
        = { { "PARAMS", true, 200, "A=1\r\nB=2" }, { "TEXT", false, 50, "ungespeichert" }, { "NOTIZ", false, 0, "" } };
    for (const auto &c : cases) {
        QWidget form;
        form.setObjectName(QStringLiteral("frmForm"));
        auto *popup = new TovkDBMemoPopup(&form);
        bind(*popup, c.field);
        ScriptedMemoEditor editor;
        editor.cancel();
        sendKey(popup, Qt::Key_F2);
        ASSERT_EQ(editor.requests.size(), 1) << c.field;
        EXPECT_EQ(editor.requests.first().FixedFont, c.fixed) << c.field;
        EXPECT_EQ(editor.requests.first().MaxLength, c.maxLength) << c.field;
        EXPECT_EQ(editor.requests.first().Text, c.text) << c.field;
        EXPECT_EQ(data.State(), TDataSetState::dsBrowse) << "pending changes are posted first";
    }
}

// The line shows the text with its line breaks as blanks and takes no typing; the form's "Einfügen" and
// "Ausschneiden", which call the paste and cut by name, leave it alone too, instead of showing a text the field never
// got.
TEST_F(DBEditors, aPopupMemosLineTakesNoPasteOrCutByName)
{
    // CR and LF together are shown as a single blank, while the field keeps the break.
    setRow("TEXT", QStringLiteral("Zeile 1\r\nZeile 2"));
    QWidget form;
    auto *popup = new TovkDBMemoPopup(&form);
    bind(*popup, "TEXT");
    ASSERT_EQ(popup->text(), "Zeile 1 Zeile 2");
    QApplication::clipboard()->setText(QStringLiteral("eingefügt"));
    for (const char *command : { "paste", "cut" }) {
        // With everything selected, a cut would empty the line and a paste would replace it, so
        // either one would show.
        popup->selectAll();
        // Calling by name goes through the meta-object and finds a slot the popup declares itself.
        // The functions of QLineEdit are not virtual, so overriding them alone would not be enough
        // for this way in.
        QMetaObject::invokeMethod(popup, command);
        EXPECT_EQ(popup->text(), QStringLiteral("Zeile 1 Zeile 2")) << command;
    }
    EXPECT_EQ(field("TEXT")->AsString(), "Zeile 1\r\nZeile 2");
}

TEST_F(DBEditors, aPopupMemoWithoutFormNameOrReadOnlyOpensTheEditorForReadingOnly)
{
    QWidget form;
    auto *popup = new TovkDBMemoPopup(&form);
    bind(*popup, "TEXT");
    ScriptedMemoEditor editor;
    editor.cancel();
    // The button in the line opens the same editor as F2 and edit(). The form has no name yet, and
    // without one the editor is for reading only.
    popup->button(0)->trigger();
    form.setObjectName(QStringLiteral("frmForm"));
    popup->setReadOnly(true);
    editor.cancel();
    popup->edit();
    // Back to a named form and a writable control. The third request shows that neither refusal
    // sticks.
    popup->setReadOnly(false);
    editor.cancel();
    popup->edit();
    ASSERT_EQ(editor.requests.size(), 3);
    EXPECT_FALSE(editor.requests.at(0).Editable) << "no form name";
    EXPECT_FALSE(editor.requests.at(1).Editable) << "read-only";
    EXPECT_TRUE(editor.requests.at(2).Editable);
    EXPECT_TRUE(editor.requests.at(2).TextBlocks);
}

// The editor's text could only be dropped when confirmed: a field that cannot take it is offered for reading.
TEST_F(DBEditors, theTextEditorOpensForReadingOnlyWhereTheFieldCannotTakeItsText)
{
    const struct {
        const char *name;
        std::function<void(TDataSet &, TField *, FieldBinding &)> prepare;
        bool editable;
    } cases[] = {
        { "writable", [](TDataSet &, TField *, FieldBinding &) {}, true },
        { "read-only field", [](TDataSet &, TField *f, FieldBinding &) { f->setReadOnly(true); }, false },
        { "read-only data set", [](TDataSet &d, TField *, FieldBinding &) { d.setReadOnly(true); }, false },
        { "read-only link", [](TDataSet &, TField *, FieldBinding &b) { b.DataLink().setReadOnly(true); }, false },
    };
    for (const auto &c : cases) {
        // The memo and the popup line have to agree in every case, so each case runs for both
        // through the FieldBinding they share as a type.
        for (const bool popup : { false, true }) {
            // The data set and its field live on from one round to the next, so what the round
            // before made read-only is undone first.
            data.setReadOnly(false);
            field("TEXT")->setReadOnly(false);
            QWidget form;
            form.setObjectName(QStringLiteral("frmForm"));
            TovkDBMemo *memo = popup ? nullptr : new TovkDBMemo(&form);
            TovkDBMemoPopup *line = popup ? new TovkDBMemoPopup(&form) : nullptr;
            QWidget *edit = popup ? static_cast<QWidget *>(line) : memo;
            FieldBinding &binding = popup ? line->DataBinding() : memo->DataBinding();
            binding.setDataSource(&source);
            binding.setDataField(QStringLiteral("TEXT"));
            c.prepare(data, field("TEXT"), binding);
            form.show();
            edit->setFocus();
            QApplication::processEvents();
            ScriptedMemoEditor editor;
            // The editor confirms in the refused cases as well. The field must keep "Alt" then,
            // which shows that the answer is not written.
            editor.confirm(QStringLiteral("Neu"));
            sendKey(edit, Qt::Key_F2);
            QApplication::processEvents();
            ASSERT_EQ(editor.requests.size(), 1) << c.name << popup;
            EXPECT_EQ(editor.requests.first().Editable, c.editable) << c.name << popup;
            EXPECT_EQ(editor.requests.first().TextBlocks, c.editable) << c.name << popup;
            EXPECT_EQ(field("TEXT")->AsString(), c.editable ? "Neu" : "Alt") << c.name << popup;
            data.Cancel();
        }
    }
}

TEST_F(DBEditors, theReleaseEditTakesReleaseNumbersOnly)
{
    // Intermediate marks a text that can still grow into a release number, such as "1." or "1.3.".
    // Invalid marks one that no further typing can mend: the first number has to be 1, "1050" has
    // a digit too many, and only one lower-case letter may follow.
    const struct {
        const char *text;
        QValidator::State state;
    } cases[] = {
        { "1.2", QValidator::Acceptable },
        { "1.12a", QValidator::Acceptable },
        { "1.3.105b", QValidator::Acceptable },
        { "", QValidator::Intermediate },
        { "1", QValidator::Intermediate },
        { "1.", QValidator::Intermediate },
        { "1.3.", QValidator::Intermediate },
        { "2.1", QValidator::Invalid },
        { "2", QValidator::Invalid },
        { "1.3.1050", QValidator::Invalid },
        { "1.2A", QValidator::Invalid },
        { "1.2ab", QValidator::Invalid },
    };
    TovkReleaseEditProperties properties;
    for (const auto &c : cases) {
        // validate takes the text and the position by reference, so both have to be variables.
        QString text = QString::fromLatin1(c.text);
        int pos = int(text.size());
        EXPECT_EQ(properties.validate(text, pos), c.state) << c.text;
    }
}

TEST_F(DBEditors, theReleaseEditWritesOnlyACompleteReleaseNumber)
{
    TovkDBReleaseEdit edit;
    bind(edit, "TEXT");
    sendFocus(&edit, QEvent::FocusIn);
    edit.selectAll();
    sendKey(&edit, Qt::Key_Delete);
    // The "2" is refused, the dot is then refused on the empty line, and the "1" is the first
    // character accepted.
    typeText(&edit, "2.1");
    EXPECT_EQ(edit.text(), "1") << "the 2 and the dot begin no release number";
    // "1.3." may be typed as the beginning of a number, but it is not complete. Leaving the edit
    // reports it and the field keeps its old text.
    typeText(&edit, ".3.");
    sendFocus(&edit, QEvent::FocusOut);
    EXPECT_EQ(field("TEXT")->AsString(), "Alt");
    EXPECT_EQ(io.texts("Error"), QStringList({ "Ungültige Release-Nummer: 1.3." }));
    EXPECT_THROW(data.Post(), Exception) << "posting fails as well";

    sendFocus(&edit, QEvent::FocusIn);
    // The refused text is still in the edit. With the caret at its end, "105b" completes it to
    // "1.3.105b".
    edit.end(false);
    typeText(&edit, "105b");
    sendFocus(&edit, QEvent::FocusOut);
    EXPECT_EQ(field("TEXT")->AsString(), "1.3.105b");
}

TEST_F(DBEditors, twoRadioButtonsOnOneFieldAreAChoiceAmongTheirValues)
{
    QWidget parent;
    auto *a = new TovkDBRadioButton(QStringLiteral("A"), &parent);
    auto *b = new TovkDBRadioButton(QStringLiteral("B"), &parent);
    // Each button gets its value before it is bound, so the stored "A" can be matched as soon as
    // the field is shown.
    a->setovkValueChecked(QStringLiteral("A"));
    b->setovkValueChecked(QStringLiteral("B"));
    bind(*a, "WAHL");
    bind(*b, "WAHL");
    EXPECT_TRUE(a->isChecked());
    EXPECT_FALSE(b->isChecked());

    // The click writes "B" into the shared field, and the other button unchecks because the field
    // no longer holds its value.
    clickWithMouse(b);
    EXPECT_EQ(field("WAHL")->AsString(), "B");
    EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(b->isChecked());
    clickWithMouse(b);
    EXPECT_TRUE(b->isChecked()) << "a click never unchecks";
    data.Post();

    // The buttons follow the field and not each other. A value that belongs to neither, such as
    // "C" or an empty one, leaves both unchecked.
    const struct {
        const char *stored;
        bool a, b;
    } shown[] = { { "A", true, false }, { "C", false, false }, { "B", false, true }, { "", false, false } };
    for (const auto &c : shown) {
        setRow("WAHL", QString::fromLatin1(c.stored));
        EXPECT_EQ(a->isChecked(), c.a) << c.stored;
        EXPECT_EQ(b->isChecked(), c.b) << c.stored;
    }
    // "B" is stored once more because the last row shown left both unchecked, and the effect of
    // closing could not be seen.
    setRow("WAHL", QStringLiteral("B"));
    data.Close();
    EXPECT_FALSE(b->isChecked()) << "an inactive link unchecks";
}
