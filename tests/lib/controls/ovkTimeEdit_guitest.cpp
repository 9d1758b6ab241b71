// The time edit: typing through the mask, both formats, the empty edit, and the check on leaving.
#include "lib/controls/ovkTimeEdit.h"
#include "lib/foundation/qzvMessages.h"
#include "tests/lib/controls/ControlEvents.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedIO.h"

#include <gtest/gtest.h>

namespace {

// The scripted IO is declared first, so it is in place before the edit exists and until it is
// gone. The edit is never shown; focus changes are sent to it as events.
class TimeEditTest : public ::testing::Test {
protected:
    InstalledScriptedIO io;
    TovkTimeEdit edit;
};

TEST_F(TimeEditTest, takesHoursAndMinutesByDefaultAndMayStayEmpty)
{
    EXPECT_EQ(edit.TimeEditFormat(), tfHourMin);
    EXPECT_TRUE(edit.isEmpty());
    EXPECT_FALSE(edit.time().isValid());
    sendFocus(&edit, QEvent::FocusIn);
    // Only digits are typed; the mask supplies the colon.
    typeText(&edit, QStringLiteral("0930"));
    EXPECT_EQ(edit.text(), QStringLiteral("09:30"));
    EXPECT_EQ(edit.time(), QTime(9, 30));
    sendFocus(&edit, QEvent::FocusOut);
    EXPECT_EQ(edit.time(), QTime(9, 30));
    edit.clearTime();
    // Leaving is the moment of the check, and an empty edit must pass it without a message.
    sendFocus(&edit, QEvent::FocusOut);
    EXPECT_TRUE(edit.isEmpty());
    EXPECT_TRUE(io.texts(QStringLiteral("Error")).isEmpty());
}

TEST_F(TimeEditTest, secondsFormatKeepsTheTime)
{
    edit.setTime(QTime(13, 5));
    // Changing the format rewrites the text from the time already held, so 13:05 gains ":00" and
    // later loses its seconds again.
    edit.setTimeEditFormat(tfHourMinSec);
    EXPECT_EQ(edit.text(), QStringLiteral("13:05:00"));
    edit.setTime(QTime(13, 5, 42));
    EXPECT_EQ(edit.time(), QTime(13, 5, 42));
    edit.setTimeEditFormat(tfHourMin);
    EXPECT_EQ(edit.text(), QStringLiteral("13:05"));
}

TEST_F(TimeEditTest, aTextThatIsNoTimeBecomesEmptyOnLeaving)
{
    // Two inputs are incomplete, and "2561" fills the mask but would be 25:61. They are cleared on
    // leaving without a message.
    for (const char *typed : { "2", "2561", "9" }) {
        edit.clearTime();
        sendFocus(&edit, QEvent::FocusIn);
        typeText(&edit, QString::fromLatin1(typed));
        EXPECT_FALSE(edit.time().isValid()) << typed;
        sendFocus(&edit, QEvent::FocusOut);
        EXPECT_TRUE(edit.isEmpty()) << typed;
    }
    EXPECT_TRUE(io.texts(QStringLiteral("Error")).isEmpty());
}

TEST_F(TimeEditTest, aValidationHandlerMayRejectWithItsText)
{
    // The text is set in either case, but it is reported because error is true: 19:00 is later
    // than 18:00.
    edit.OnValidate = [](QObject *, QVariant &value, QString &text, bool &error) {
        error = value.toTime() > QTime(18, 0);
        text = QStringLiteral("Zu spät");
    };
    edit.setTime(QTime(19, 0));
    sendFocus(&edit, QEvent::FocusOut);
    EXPECT_EQ(io.texts(QStringLiteral("Error")), QStringList { QStringLiteral("Zu spät") });
    // An exception from the handler must end inside the edit, since Qt does not support exceptions
    // passing through its event delivery. The time is kept.
    edit.OnValidate = [](QObject *, QVariant &, QString &, bool &) { throw std::runtime_error("kaputt"); };
    EXPECT_NO_THROW(sendFocus(&edit, QEvent::FocusOut));
    EXPECT_EQ(edit.time(), QTime(19, 0));
}

} // namespace
