// The composite date-time control: layout, value and its one Change, bounds, midnight, the per-part modes,
// focus, validation; and the data-aware variant on a data set.
#include "lib/controls/DateTextParser.h"
#include "lib/controls/ovkDBDateTimeEdit.h"
#include "lib/controls/ovkDateTimeEdit.h"
#include "lib/controls/ovkEditControl.h"
#include "lib/foundation/qzvMessages.h"
#include "platform/core/Exception.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "tests/lib/controls/ControlEvents.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedIO.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {

// Checks a control that joins a date part and a time part into one value. Two tables run the
// layout and the read-only rules on a fresh control per row, while a fixture that counts the
// change events covers values, bounds, midnight, focus and validation. The last fixture binds the
// data-aware variant to a two-row data set and follows a value both ways: scrolling shows the
// field, a key or typed text puts the row into edit state, and leaving the part or posting writes
// the field.
TDateTime at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return encodeDateTime(year, month, day, hour, minute);
}

class DateTimeEditTest : public ::testing::Test {
protected:
    InstalledScriptedIO io;
    TovkDateTimeEdit edit;
    int changes = 0;

    void SetUp() override
    {
        // Counts the calls, so that a test can tell one change for the whole value from one for
        // each part.
        edit.OnChange = [this](QObject *) { ++changes; };
    }
};

// The first three fields are set on the control; date and time are the rectangles its parts must
// then have.
struct LayoutCase {
    TovkDateTimeMode visible;
    int gap;
    int width;
    QRect date;
    QRect time;
};

class DateTimeLayoutTest : public ::testing::TestWithParam<LayoutCase> { };

TEST_P(DateTimeLayoutTest, placesThePartsByCenterAndGap)
{
    const LayoutCase &c = GetParam();
    TovkDateTimeEdit edit;
    edit.setVisibleMode(c.visible);
    edit.setGap(c.gap);
    edit.show(); // a hidden widget gets its resize event when it is shown
    // The height of 40 is refused: the control stays 21 high. A width that is too small is raised
    // in the same way.
    edit.resize(c.width, 40);
    EXPECT_EQ(edit.height(), 21);
    EXPECT_EQ(edit.DateEdit()->geometry(), c.date);
    EXPECT_EQ(edit.TimeEdit()->geometry(), c.time);
}

// With a gap of 4 the date ends 2 pixels before a center at 88, giving a width of 86, and the time
// starts 2 after it at 90, leaving 145 - 90 = 55. At width 100 the center moves to 76: the date
// gets 74 and the time runs from 78 to 100. A width of 30 becomes 4 + 44 = 48, shared as 22, 4 and
// 22.
INSTANTIATE_TEST_SUITE_P(Cases, DateTimeLayoutTest,
    ::testing::Values(LayoutCase { dtmDateTime, 4, 145, QRect(0, 0, 86, 21), QRect(90, 0, 55, 21) },
        // Half of an odd gap goes to the even neighbour: 2.5 to 2, 1.5 to 2.
        LayoutCase { dtmDateTime, 5, 145, QRect(0, 0, 86, 21), QRect(91, 0, 54, 21) },
        LayoutCase { dtmDateTime, 3, 145, QRect(0, 0, 86, 21), QRect(89, 0, 56, 21) },
        LayoutCase { dtmDate, 4, 145, QRect(0, 0, 145, 21), QRect(0, 0, 0, 21) },
        LayoutCase { dtmTime, 4, 145, QRect(0, 0, 0, 21), QRect(0, 0, 145, 21) },
        LayoutCase { dtmNone, 4, 145, QRect(0, 0, 0, 21), QRect(0, 0, 0, 21) },
        // Narrow: Center gives way to keep 20 pixels for the time; the width stays at least Gap + 44.
        LayoutCase { dtmDateTime, 4, 100, QRect(0, 0, 74, 21), QRect(78, 0, 22, 21) },
        LayoutCase { dtmDateTime, 4, 30, QRect(0, 0, 22, 21), QRect(26, 0, 22, 21) }));

TEST_F(DateTimeEditTest, aValueFillsBothPartsWithOneChange)
{
    edit.setDateTime(at(2024, 5, 17, 13, 30));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(edit.DateEdit()->text(), QStringLiteral("17.05.2024"));
    EXPECT_EQ(edit.TimeEdit()->text(), QStringLiteral("13:30"));
    EXPECT_DOUBLE_EQ(edit.DateTime(), at(2024, 5, 17, 13, 30));
    // Date() gives the day at midnight and Time() the time on 30.12.1899, the day whose value is
    // 0, so the two add up to the whole value.
    EXPECT_EQ(edit.Date(), at(2024, 5, 17));
    EXPECT_DOUBLE_EQ(edit.Time(), at(1899, 12, 30, 13, 30));

    edit.setTime(at(1899, 12, 30, 8, 15));
    EXPECT_DOUBLE_EQ(edit.DateTime(), at(2024, 5, 17, 8, 15));
    // The 23:00 given here is ignored: setDate exchanges the day and keeps 08:15, just as setTime
    // before it kept the day.
    edit.setDate(at(2025, 1, 2, 23, 0));
    EXPECT_DOUBLE_EQ(edit.DateTime(), at(2025, 1, 2, 8, 15));
    edit.Clear();
    // One change each for setDateTime, setTime, setDate and Clear, although the first and the last
    // touch both parts.
    EXPECT_EQ(changes, 4);
    // An empty control answers with EditNullDate and not with 0, which would be a real date.
    EXPECT_EQ(edit.DateTime(), EditNullDate);
}

TEST_F(DateTimeEditTest, theUsersChangesOfAPartChangeTheValue)
{
    edit.setDateTime(at(2024, 5, 17, 13, 30));
    // Setting the value has already counted as a change; from here the counter shows the user's
    // key alone.
    changes = 0;
    sendKey(edit.DateEdit(), Qt::Key_Up);
    EXPECT_DOUBLE_EQ(edit.DateTime(), at(2024, 5, 18, 13, 30));
    EXPECT_EQ(changes, 1);
    // An exception from the handler must not get out through the key event, and the step to the
    // 19th stays in force.
    edit.OnChange = [](QObject *) { throw EovkException(QStringLiteral("kaputt")); };
    EXPECT_NO_THROW(sendKey(edit.DateEdit(), Qt::Key_Up));
    EXPECT_DOUBLE_EQ(edit.DateTime(), at(2024, 5, 19, 13, 30));
}

// The time part shows hours and minutes; the value keeps the seconds it was set with until the time changes.
TEST_F(DateTimeEditTest, theSecondsOfTheValueStayWhileTheTimePartShowsItsTime)
{
    edit.setDateTime(encodeDateTime(2024, 5, 17, 13, 30, 45));
    EXPECT_EQ(edit.TimeEdit()->text(), QStringLiteral("13:30"));
    EXPECT_DOUBLE_EQ(edit.DateTime(), encodeDateTime(2024, 5, 17, 13, 30, 45));
    sendKey(edit.DateEdit(), Qt::Key_Up);
    EXPECT_DOUBLE_EQ(edit.DateTime(), encodeDateTime(2024, 5, 18, 13, 30, 45));
    // Showing the seconds brings out the 45 that the value kept all along; the change of format
    // itself does not alter the value.
    edit.setTimeEditFormat(tfHourMinSec);
    EXPECT_EQ(edit.TimeEdit()->text(), QStringLiteral("13:30:45"));
    EXPECT_DOUBLE_EQ(edit.DateTime(), encodeDateTime(2024, 5, 18, 13, 30, 45));
    edit.setTimeEditFormat(tfHourMin);
    // The detour over 09:45 makes the time really change. 13:30 is already shown, and setting it
    // at once would be no new time that drops the 45 seconds.
    edit.TimeEdit()->setTime(QTime(9, 45));
    EXPECT_DOUBLE_EQ(edit.DateTime(), encodeDateTime(2024, 5, 18, 9, 45));
    edit.TimeEdit()->setTime(QTime(13, 30));
    EXPECT_DOUBLE_EQ(edit.DateTime(), encodeDateTime(2024, 5, 18, 13, 30)) << "a time typed anew has no seconds";
}

TEST_F(DateTimeEditTest, zeroClearsBothPartsUnlessMidnightIsShown)
{
    edit.setDateTime(at(2024, 5, 17, 13, 30));
    // The value 0 has two readings, no value or 30.12.1899 at 00:00, and ShowMidnight decides
    // between them: without it both parts are emptied, with it both are filled.
    edit.setDateTime(0);
    EXPECT_TRUE(edit.DateEdit()->text().isEmpty());
    EXPECT_TRUE(edit.TimeEdit()->isEmpty());
    edit.setShowMidnight(true);
    edit.setDateTime(0);
    EXPECT_EQ(edit.DateEdit()->text(), QStringLiteral("30.12.1899"));
    EXPECT_EQ(edit.TimeEdit()->text(), QStringLiteral("00:00"));
}

TEST_F(DateTimeEditTest, showMidnightSwitchesTheTimeAtMidnight)
{
    edit.setDateTime(at(2024, 5, 17));
    // Without ShowMidnight a time of 00:00 cannot be told from a missing one, so the part stays
    // empty although the date is set.
    EXPECT_TRUE(edit.TimeEdit()->isEmpty());
    edit.setShowMidnight(true);
    EXPECT_EQ(edit.TimeEdit()->text(), QStringLiteral("00:00"));
    edit.setShowMidnight(false);
    EXPECT_TRUE(edit.TimeEdit()->isEmpty());
    // Any other time stays.
    edit.setDateTime(at(2024, 5, 17, 0, 1));
    edit.setShowMidnight(true);
    edit.setShowMidnight(false);
    EXPECT_EQ(edit.TimeEdit()->text(), QStringLiteral("00:01"));
}

TEST_F(DateTimeEditTest, aMinimumAboveTheMaximumRaisesTheMaximum)
{
    edit.setMax(at(2024, 1, 10));
    // A minimum of 1 March lies above the maximum of 10 January and pulls it up to 1 March. The
    // reverse holds as well: the maximum of 1 December 2023 then pulls the minimum down. The bound
    // set last wins.
    edit.setMin(at(2024, 3, 1));
    EXPECT_EQ(edit.Max(), at(2024, 3, 1));
    edit.setMax(at(2023, 12, 1));
    EXPECT_EQ(edit.Min(), at(2023, 12, 1));
    // Without a maximum nothing moves.
    edit.setMax(0);
    edit.setMin(at(2030, 1, 1));
    EXPECT_EQ(edit.Max(), 0);
    changes = 0;
    edit.setMin(at(2030, 1, 2));
    EXPECT_EQ(changes, 1) << "the value is set again, with one change";
}

// The first four fields are the settings, the last two the expected state of the parts. A
// readOnlyMode of dtmNone means that the test leaves the mode at its default.
struct ModeCase {
    TovkDateTimeMode enabledMode;
    bool enable;
    bool readOnly;
    TovkDateTimeMode readOnlyMode;
    bool dateReadOnly;
    bool timeReadOnly;
};

class DateTimeModeTest : public ::testing::TestWithParam<ModeCase> { };

TEST_P(DateTimeModeTest, partsAreReadOnlyByEnableModeAndReadOnly)
{
    const ModeCase &c = GetParam();
    TovkDateTimeEdit edit;
    edit.setOvkEnabledMode(c.enabledMode);
    edit.Enable(c.enable, false);
    edit.setReadOnly(c.readOnly);
    // setReadOnlyMode sets the parts by itself, so ReadOnly is written once more afterwards. In
    // the row with dtmTime this writes false, and the time part must stay read-only all the same.
    if (c.readOnlyMode != dtmNone) {
        edit.setReadOnlyMode(c.readOnlyMode);
        edit.setReadOnly(c.readOnly);
    }
    EXPECT_EQ(edit.DateEdit()->isReadOnly(), c.dateReadOnly);
    EXPECT_EQ(edit.TimeEdit()->isReadOnly(), c.timeReadOnly);
    // The second argument of modeIncludes picks the part, true for the date and false for the
    // time. These three checks ignore ReadOnly: in the row that is enabled but read-only, both
    // parts refuse input, yet the button stays visible and both count as enabled.
    EXPECT_EQ(edit.DateEdit()->dropDownButton()->isVisible(), c.enable && modeIncludes(c.enabledMode, true));
    EXPECT_EQ(edit.DateEdit()->EditControl()->CtrlEnabled(), c.enable && modeIncludes(c.enabledMode, true));
    EXPECT_EQ(edit.TimeEdit()->EditControl()->CtrlEnabled(), c.enable && modeIncludes(c.enabledMode, false));
}

INSTANTIATE_TEST_SUITE_P(Cases, DateTimeModeTest,
    ::testing::Values(ModeCase { dtmDateTime, true, false, dtmNone, false, false },
        ModeCase { dtmDate, true, false, dtmNone, false, true },
        ModeCase { dtmTime, true, false, dtmNone, true, false }, ModeCase { dtmNone, true, false, dtmNone, true, true },
        ModeCase { dtmDateTime, false, false, dtmNone, true, true },
        ModeCase { dtmDateTime, true, true, dtmNone, true, true },
        ModeCase { dtmDateTime, true, false, dtmTime, false, true },
        ModeCase { dtmDate, false, false, dtmNone, true, true }));

TEST_F(DateTimeEditTest, readOnlyModeAloneSetsExactlyItsParts)
{
    edit.setReadOnly(true);
    // ReadOnly had locked both parts. Setting the mode to the date alone has to release the time
    // part as well as lock the date.
    edit.setReadOnlyMode(dtmDate);
    EXPECT_TRUE(edit.DateEdit()->isReadOnly());
    EXPECT_FALSE(edit.TimeEdit()->isReadOnly());
}

TEST_F(DateTimeEditTest, platformEnablingAndTabStopsFollowTheirModes)
{
    edit.setEnabledMode(dtmTime);
    EXPECT_FALSE(edit.DateEdit()->isEnabled());
    EXPECT_TRUE(edit.TimeEdit()->isEnabled());
    // Disabling the whole control and enabling it again must lead back to the mode: the date part,
    // excluded by dtmTime, stays disabled.
    edit.setEnabled(false);
    EXPECT_FALSE(edit.TimeEdit()->isEnabled());
    edit.setEnabled(true);
    EXPECT_FALSE(edit.DateEdit()->isEnabled());
    EXPECT_TRUE(edit.TimeEdit()->isEnabled());

    edit.setTabStopMode(dtmDate);
    EXPECT_EQ(edit.DateEdit()->focusPolicy(), Qt::StrongFocus);
    // A part without a tab stop is skipped by Tab but still takes the focus by mouse.
    EXPECT_EQ(edit.TimeEdit()->focusPolicy(), Qt::ClickFocus);
    edit.setTabStop(false);
    EXPECT_EQ(edit.DateEdit()->focusPolicy(), Qt::ClickFocus);
}

TEST_F(DateTimeEditTest, setFocusGoesToTheVisiblePart)
{
    // The window is never shown, so nothing gets the real focus; focusWidget() still tells which
    // child was asked to take it.
    QWidget window;
    auto *inner = new TovkDateTimeEdit(&window);
    inner->setVisibleMode(dtmDate);
    inner->SetFocus();
    EXPECT_EQ(window.focusWidget(), inner->DateEdit());
    EXPECT_EQ(inner->DateEdit()->width(), inner->width());
    inner->setVisibleMode(dtmTime);
    inner->SetFocus();
    EXPECT_EQ(window.focusWidget(), inner->TimeEdit());
}

TEST_F(DateTimeEditTest, theValidationHandlerSeesTheControlAndMayReject)
{
    QObject *sender = nullptr;
    // Rejects dates from 2030 on. The text it sets becomes the error message, and it is set for
    // accepted dates too, where it must not be shown.
    edit.OnValidate = [&](QObject *Sender, QVariant &value, QString &text, bool &accepted) {
        sender = Sender;
        accepted = value.toDouble() < at(2030, 1, 1);
        text = QStringLiteral("Zu spät");
    };
    edit.DateEdit()->setText(QStringLiteral("1.1.31"));
    sendFocus(edit.DateEdit(), QEvent::FocusOut);
    // The handler gets the composite control as sender, not the inner date edit that lost the
    // focus.
    EXPECT_EQ(sender, &edit);
    EXPECT_EQ(io.texts(QStringLiteral("Error")), QStringList { QStringLiteral("Zu spät") });
    // 2029 is accepted, so the number of errors stays at one.
    edit.DateEdit()->setText(QStringLiteral("1.1.29"));
    sendFocus(edit.DateEdit(), QEvent::FocusOut);
    EXPECT_EQ(io.texts(QStringLiteral("Error")).size(), 1);
    EXPECT_EQ(edit.Date(), at(2029, 1, 1));

    edit.DateEdit()->setText(QStringLiteral("heutee"));
    sendFocus(edit.DateEdit(), QEvent::FocusOut);
    // For a text that cannot be read, the general help text is reported and not the handler's "Zu
    // spät".
    EXPECT_EQ(io.texts(QStringLiteral("Error")).last(), dateInputHelpText(DateTimeParts::currentDate()));
    EXPECT_EQ(edit.Date(), at(2029, 1, 1)) << "a text that is no date leaves the date";
}

// A data set with one date column and two rows: 17.05.2024 13:30 and Null.
class DBDateTimeEditTest : public ::testing::Test {
protected:
    InstalledScriptedIO io;
    TDataSet data;
    TDataSource source;
    // Declared after the data set and the source it is bound to, so it is destroyed before them.
    TovkDBDateTimeEdit edit;

    void SetUp() override
    {
        data.FieldDefs().Add(QStringLiteral("WANN"), TFieldType::ftDateTime);
        data.CreateDataSet();
        data.Append();
        field()->setAsDateTime(at(2024, 5, 17, 13, 30));
        data.Post();
        // Posted without writing the field, which gives the row with Null. First() then goes back
        // to the row with the value.
        data.Append();
        data.Post();
        data.First();
        source.setDataSet(&data);
        edit.setDataSource(&source);
        // Written in lower case although the field is WANN: the control has to find it regardless
        // of case.
        edit.setDataField(QStringLiteral("wann"));
        edit.setReadOnly(false);
    }
    TField *field() const { return data.FieldByName(QStringLiteral("WANN")); }
};

TEST_F(DBDateTimeEditTest, showsTheFieldOfTheCurrentRecord)
{
    EXPECT_DOUBLE_EQ(edit.DateTime(), at(2024, 5, 17, 13, 30));
    // The second row is Null, so both parts must be emptied and may not keep the value of the
    // first row.
    data.Next();
    EXPECT_TRUE(edit.DateEdit()->text().isEmpty());
    EXPECT_TRUE(edit.TimeEdit()->isEmpty());
    EXPECT_EQ(data.State(), TDataSetState::dsBrowse) << "showing the field is no change";
}

TEST_F(DBDateTimeEditTest, anEmptyDatePartWritesNull)
{
    sendFocus(edit.DateEdit(), QEvent::FocusIn);
    edit.DateEdit()->selectAll();
    // Deleting the selected text by key counts as the user's change and puts the row into dsEdit.
    // Leaving the part and posting must then write Null, not 0 or midnight.
    sendKey(edit.DateEdit(), Qt::Key_Delete);
    edit.TimeEdit()->clearTime();
    EXPECT_EQ(data.State(), TDataSetState::dsEdit);
    sendFocus(edit.DateEdit(), QEvent::FocusOut);
    data.Post();
    EXPECT_TRUE(field()->IsNull());
}

TEST_F(DBDateTimeEditTest, aChangedPartIsWrittenWhenTheRecordIsPosted)
{
    sendKey(edit.DateEdit(), Qt::Key_Up);
    EXPECT_EQ(data.State(), TDataSetState::dsEdit);
    // The date part never loses the focus here, so the posting itself has to fetch the new value
    // from the control.
    data.Post();
    EXPECT_DOUBLE_EQ(field()->AsDateTime(), at(2024, 5, 18, 13, 30));
}

TEST_F(DBDateTimeEditTest, aChangedDateKeepsTheSecondsOfTheFieldsTime)
{
    data.Edit();
    field()->setAsDateTime(encodeDateTime(2024, 5, 17, 13, 30, 45));
    data.Post();
    // The time part shows 13:30 without seconds. The 45 has to come from the value the control
    // read from the field, or this step would write 13:30:00.
    sendKey(edit.DateEdit(), Qt::Key_Up);
    data.Post();
    EXPECT_DOUBLE_EQ(field()->AsDateTime(), encodeDateTime(2024, 5, 18, 13, 30, 45));
}

TEST_F(DBDateTimeEditTest, escapeReadsTheFieldAgain)
{
    sendKey(edit.DateEdit(), Qt::Key_Up);
    EXPECT_DOUBLE_EQ(edit.DateTime(), at(2024, 5, 18, 13, 30));
    // Escape in the inner date part is consumed and drops the step to the 18th, because the field
    // still holds the 17th.
    EXPECT_TRUE(sendKey(edit.DateEdit(), Qt::Key_Escape));
    EXPECT_DOUBLE_EQ(edit.DateTime(), at(2024, 5, 17, 13, 30));
}

TEST_F(DBDateTimeEditTest, anInvalidDatePartFailsThePostWithTheHelpText)
{
    sendFocus(edit.DateEdit(), QEvent::FocusIn);
    edit.DateEdit()->selectAll();
    typeText(edit.DateEdit(), QStringLiteral("+5x"));
    // The typed text must have put the row into edit state; without that the post would have no
    // change to check.
    ASSERT_EQ(data.State(), TDataSetState::dsEdit);
    try {
        data.Post();
        FAIL() << "the post went through";
    } catch (const EovkException &e) {
        EXPECT_EQ(e.message(), dateInputHelpText(DateTimeParts::currentDate()));
    }
    // The failed check stops the post: the row is still being edited and the field keeps its old
    // value, so the user can correct the text.
    EXPECT_EQ(data.State(), TDataSetState::dsEdit);
    EXPECT_DOUBLE_EQ(field()->AsDateTime(), at(2024, 5, 17, 13, 30));
}

TEST_F(DBDateTimeEditTest, leavingWritesATypedShortFormAndReportsATextThatIsNoDateOnce)
{
    sendFocus(edit.DateEdit(), QEvent::FocusIn);
    edit.DateEdit()->selectAll();
    typeText(edit.DateEdit(), QStringLiteral("1.2.24"));
    sendFocus(edit.DateEdit(), QEvent::FocusOut);
    // Written on leaving, without a post. "1.2.24" becomes 1 February 2024 and keeps the 13:30 of
    // the time part.
    EXPECT_DOUBLE_EQ(field()->AsDateTime(), at(2024, 2, 1, 13, 30));

    sendFocus(edit.DateEdit(), QEvent::FocusIn);
    edit.DateEdit()->selectAll();
    typeText(edit.DateEdit(), QStringLiteral("heutee"));
    sendFocus(edit.DateEdit(), QEvent::FocusOut);
    // Comparing with a list of one entry also proves that the bad text was reported once. It stays
    // in the part for correction, and the field keeps the date written before.
    EXPECT_EQ(io.texts(QStringLiteral("Error")), QStringList { dateInputHelpText(DateTimeParts::currentDate()) });
    EXPECT_EQ(edit.DateEdit()->text(), QStringLiteral("heutee"));
    EXPECT_DOUBLE_EQ(field()->AsDateTime(), at(2024, 2, 1, 13, 30));
}

TEST_F(DBDateTimeEditTest, aReadOnlyOrInactiveLinkMakesTheControlReadOnly)
{
    edit.setReadOnly(true);
    EXPECT_TRUE(edit.DateEdit()->isReadOnly());
    edit.setReadOnly(false);
    EXPECT_FALSE(edit.DateEdit()->isReadOnly());
    // A closed data set leaves the link inactive: the control locks itself although ReadOnly is
    // false, and shows nothing.
    data.Close();
    EXPECT_TRUE(edit.DateEdit()->isReadOnly());
    EXPECT_TRUE(edit.DateEdit()->text().isEmpty());
}

} // namespace
