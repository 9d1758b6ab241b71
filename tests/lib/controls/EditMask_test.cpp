// The edit-mask engine: the mask's fields, keys typed into it, the value with and without literals, values loaded
// into it and the display of an empty value.
#include "lib/controls/EditMask.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Keys from position 0: "\b" is Backspace, "\x7f" Delete, "\x01" Home (the first input position); any other
// character is typed. A refused character leaves the cursor where it is.
void press(EditMask &mask, const QString &keys)
{
    int position = mask.inputPositionFrom(0);
    for (const QChar ch : keys) {
        if (ch == u'\b') {
            position = mask.backspace(position);
        } else if (ch == u'\x7f') {
            position = mask.deleteChar(position);
        } else if (ch == u'\x01') {
            position = mask.inputPositionFrom(0);
        } else {
            const int next = mask.typeChar(position, ch);
            position = next < 0 ? position : next;
        }
    }
}

} // namespace

TEST(EditMaskEngine, FieldsGiveLiteralSavingAndTheBlankCharacter)
{
    struct Case {
        const char *mask;
        bool saves;
        char blank;
        bool rightAligned;
        int length;
    } cases[] = {
        { "\\A\\B-0000;1;.", true, '.', false, 7 }, { "0000;0;.", false, '.', false, 4 },
        { "0000", true, '_', false, 4 }, // no fields: literals kept, "_" shown
        { "00;1", true, '_', false, 2 },
        { "\\;0;1;x", true, 'x', false, 2 }, // an escaped ";" is a literal, not a field separator
        { "!999;1; ", true, ' ', true, 3 }, { "99!9", true, '_', true, 3 }, // "!" anywhere
        { ">LL<ll<>cc", true, '_', false, 6 }, // case switches take no position
    };
    for (const Case &c : cases) {
        const EditMask mask(QString::fromUtf8(c.mask));
        EXPECT_EQ(mask.savesLiterals(), c.saves) << c.mask;
        EXPECT_EQ(mask.blank(), QChar(c.blank)) << c.mask;
        EXPECT_EQ(mask.rightAligned(), c.rightAligned) << c.mask;
        EXPECT_EQ(mask.length(), c.length) << c.mask;
        EXPECT_TRUE(mask.isMasked());
    }
    EXPECT_FALSE(EditMask().isMasked());
    EXPECT_FALSE(EditMask(QString()).isMasked());
}

TEST(EditMaskEngine, KeysFillTheMaskAndGiveTheValueWithAndWithoutLiterals)
{
    struct Case {
        const char *mask;
        const char *keys;
        const char *display;
        const char *withLiterals;
        const char *withoutLiterals;
        bool complete;
    } cases[] = {
        { "\\A\\B-0000;1;.", "0017", "AB-0017", "AB-0017", "0017", true },
        { "\\A\\B-0000;1;.", "17", "AB-17..", "AB-17", "17", false }, // required digits missing
        { "\\A\\B-0000;1;.", "", "AB-....", "", "", false }, // nothing typed: no value, not even the literals
        { "0000", "12a3", "123_", "123", "123", false }, // a letter is refused by a digit
        { "99-99;1;_", "12", "12-__", "12-", "12", true }, // optional digits
        { "99-99;1;_", "1234", "12-34", "12-34", "1234", true }, // the cursor moves over the literal
        { "99-99;1;_", "1-3", "13-__", "13-", "13", true }, // "-" is no digit where the cursor stands
        { "00.00.0000;1;_", "1203", "12.03.____", "12.03.", "1203", false },
        { "#999", "-12", "-12_", "-12", "-12", true }, // "#" takes a sign
        { "#999", "1+", "1___", "1", "1", true }, // "9" does not
        { ">LL<ll", "abCD", "ABcd", "ABcd", "ABcd", true }, // case from > and <
        { ">L<>L", "ab", "Ab", "Ab", "Ab", true }, // <> switches the case off
        { "LL", "ä1ß", "äß", "äß", "äß", true }, // letters beyond a to z; "ß" stays
        { ">L", "ß", "ß", "ß", "ß", true }, // the system's upper case keeps "ß"
        { "ll", "1", "__", "", "", true }, { "AAa", "1x!", "1x_", "1x", "1x", true }, // letters and digits only
        { "CCc", "!?", "!?_", "!?", "!?", true }, // any character
        { "00-00", "12\b\b", "__-__", "", "", false }, // Backspace goes back over the literal
        { "00-00", "1234\x01\x7f", "_2-34", " 2-34", " 234", false }, // an emptied position inside is a blank
        { "\\0\\9-99", "5", "09-5_", "09-5", "5", true }, // escaped mask characters are literals
        { "99-99", "12-34", "12-34", "12-34", "1234", true }, // the cursor stands behind the literal already
    };
    for (const Case &c : cases) {
        EditMask mask(QString::fromUtf8(c.mask));
        press(mask, QString::fromUtf8(c.keys));
        EXPECT_EQ(mask.displayText(), QString::fromUtf8(c.display)) << c.mask << " " << c.keys;
        EXPECT_EQ(mask.text(true), QString::fromUtf8(c.withLiterals)) << c.mask << " " << c.keys;
        EXPECT_EQ(mask.text(false), QString::fromUtf8(c.withoutLiterals)) << c.mask << " " << c.keys;
        EXPECT_EQ(mask.isComplete(), c.complete) << c.mask << " " << c.keys;
    }
}

TEST(EditMaskEngine, TheValueFollowsTheLiteralSavingField)
{
    EditMask saving(QStringLiteral("\\A\\B-0000;1;."));
    EditMask notSaving(QStringLiteral("\\A\\B-0000;0;."));
    press(saving, QStringLiteral("0017"));
    press(notSaving, QStringLiteral("0017"));
    EXPECT_EQ(saving.value(), "AB-0017");
    EXPECT_EQ(notSaving.value(), "0017");
}

TEST(EditMaskEngine, AValueIsLoadedWithOrWithoutItsLiterals)
{
    struct Case {
        const char *mask;
        const char *value;
        const char *display;
        const char *value2;
    } cases[] = {
        { "\\A\\B-0000;1;.", "AB-0017", "AB-0017", "AB-0017" },
        { "\\A\\B-0000;1;.", "0017", "AB-0017", "AB-0017" }, // the literals may be left out
        { "\\A\\B-0000;0;.", "0017", "AB-0017", "0017" },
        { "\\A\\B-0000;0;.", "AB-0017", "AB-0017", "0017" }, // literal characters that fit no position drop
        { "99-99;1;_", "1 -34", "1_-34", "1 -34" }, // a blank leaves its position empty
        { "9999999999;1;.", "AB-0017", "0017......", "0017" },
        { "!999;1;_", "5", "__5", "5" }, // filled from the right
        { "!\\A\\B-9999;1;.", "AB-17", "AB-..17", "AB-  17" },
        { ">LLL", "abc", "ABC", "ABC" },
        { "000", "12345", "123", "123" },
        { "000", "", "___", "" },
    };
    for (const Case &c : cases) {
        EditMask mask(QString::fromUtf8(c.mask));
        mask.setValue(QString::fromUtf8(c.value));
        EXPECT_EQ(mask.displayText(), QString::fromUtf8(c.display)) << c.mask << " " << c.value;
        EXPECT_EQ(mask.value(), QString::fromUtf8(c.value2)) << c.mask << " " << c.value;
    }
}

TEST(EditMaskEngine, TheEmptyDisplayShowsTheLiteralsAndTheBlankCharacter)
{
    struct Case {
        const char *mask;
        const char *empty;
    } cases[] = {
        { "\\A\\B-0000;1;.", "AB-...." },
        { "!\\A\\B-0000;1;.", "AB-...." },
        { "00.00.0000", "__.__.____" },
        { ">LL-99;0; ", "  -  " },
        { "", "" },
    };
    for (const Case &c : cases) {
        EditMask mask(QString::fromUtf8(c.mask));
        EXPECT_EQ(mask.emptyDisplayText(), QString::fromUtf8(c.empty)) << c.mask;
        press(mask, QStringLiteral("12"));
        EXPECT_EQ(mask.emptyDisplayText(), QString::fromUtf8(c.empty)) << c.mask << " with text";
    }
}

TEST(EditMaskEngine, ClearingARangeEmptiesItsInputPositionsOnly)
{
    EditMask mask(QStringLiteral("00-00"));
    mask.setValue(QStringLiteral("1234"));
    EXPECT_EQ(mask.clearRange(1, 4), 1);
    EXPECT_EQ(mask.displayText(), "1_-_4");
    EXPECT_EQ(mask.typeText(1, QStringLiteral("x56")), 4);
    EXPECT_EQ(mask.displayText(), "15-64");
    EXPECT_EQ(mask.typeChar(5, u'7'), -1) << "no position behind the end";
    EXPECT_EQ(mask.typeChar(2, u'-'), 3) << "a literal typed where it stands is passed over";
    EXPECT_EQ(mask.displayText(), "15-64");
}
