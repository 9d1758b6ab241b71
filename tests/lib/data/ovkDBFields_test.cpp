// The framework's field classes: line breaks read as CR LF, trimmed wide-string writes, placeholder dates shown
// empty, memo display width and the change callbacks.
#include "lib/data/ovkDBFields.h"

#include "lib/foundation/qzvDates.h"
#include "platform/dataset/DataSet.h"
#include "tests/support/QtPrinters.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// An in-memory data set over persistent fields of the classes under test; the owner keeps the fields.
class FieldHost {
public:
    // Both members are built before this body runs, so `owner` is ready to take the data set here
    // and the fields in add().
    FieldHost() { dataSet = new TDataSet(&owner); }

    // F can be any class that is built from an owner and has these setters. Tests call this before
    // openWithRow(), so that the fields are in place when the data set is created. A size of 0
    // serves the types without a length, such as memo, integer and date.
    template <class F> F *add(const QString &name, TFieldType type, int size = 0)
    {
        auto *field = new F(&owner);
        field->setFieldName(name);
        field->setDataType(type);
        field->setSize(size);
        // Attached last, when name, type and size are already set, so the data set never sees a
        // half-described field.
        field->setDataSet(dataSet);
        return field;
    }
    // Opens empty and appends one row.
    void openWithRow()
    {
        // CreateDataSet() has to come first, as a row can be appended only to an open data set.
        // The appended row stays in insert state, so tests write to the fields without calling
        // Edit().
        dataSet->CreateDataSet();
        dataSet->Append();
    }

    QObject owner;
    TDataSet *dataSet;
};

// Collects what the callbacks receive.
class Recorder {
public:
    // One callback run. The sender is null for the entries that a test's own OnChange handler
    // adds, which sets them apart from real callbacks.
    struct Call {
        QObject *sender;
        QVariant value;
        QString tag;
    };
    // Recorders share one log by reference, which makes the order of calls across objects visible.
    // The list must therefore be declared before its recorders and outlive them.
    Recorder(QString tag, QList<Call> &log)
        : m_tag(std::move(tag))
        , m_log(log)
    {
    }
    // Has the same signature as onOther(), so that a test can vary the method and the object of a
    // callback independently.
    void onValue(QObject *Sender, const QVariant &Value) { m_log.append({ Sender, Value, m_tag }); }
    void onOther(QObject *Sender, const QVariant &Value) { m_log.append({ Sender, Value, m_tag + "/other" }); }

private:
    QString m_tag;
    QList<Call> &m_log;
};

// Reduces the log to its tags in call order, so that one comparison checks which callbacks ran,
// how often and in what order.
QStringList tagsOf(const QList<Recorder::Call> &calls)
{
    QStringList tags;
    for (const auto &call : calls)
        tags.append(call.tag);
    return tags;
}

TEST(ovkDBFields, textClassesReadEveryLineBreakAsCrLfAndStoreTheValueUnchanged)
{
    FieldHost host;
    TField *fields[] = {
        host.add<TovkStringField>("S", TFieldType::ftString, 50),
        host.add<TovkWideStringField>("W", TFieldType::ftWideString, 50),
        host.add<TovkMemoField>("M", TFieldType::ftMemo),
        host.add<TovkWideMemoField>("WM", TFieldType::ftWideMemo),
    };
    host.openWithRow();
    // Holds a lone LF, a lone CR, a CR LF pair, two LFs in a row and a CR at the end. The pair
    // must stay one break and the two LFs must become two, which gives six breaks in the expected
    // text.
    const QString stored = QStringLiteral("a\nb\rc\r\nd\n\ne\r");
    for (TField *field : fields) {
        field->setValue(stored);
        SCOPED_TRACE(field->className().toStdString());
        EXPECT_EQ(field->AsString(), QStringLiteral("a\r\nb\r\nc\r\nd\r\n\r\ne\r\n"));
        // Normalising happens on reading as text; Value() still gives the original. For the wide
        // string class this also shows that setValue() keeps the trailing CR, which setAsString()
        // and setText() would cut off.
        EXPECT_EQ(field->Value().toString(), stored);
    }
    // Posting must not write the normalised text back into the row, so the raw values are compared
    // once more.
    host.dataSet->Post();
    for (TField *field : fields)
        EXPECT_EQ(field->Value().toString(), stored);
}

// A break is found wherever it stands among four-character steps and the rest, beside other control characters
// and characters above the Latin range.
TEST(ovkDBFields, lineBreaksAreFoundAtEveryPlaceOfTheText)
{
    // The breaks stand at the first, fourth, fifth and ninth character, on both sides of a step of
    // four. 0x0B and 0x0C lie between LF and CR and must not be caught by a range check. U+800D
    // and U+800A have the low bytes of CR and LF, so a comparison of low bytes alone would take
    // them for breaks.
    const struct {
        QString text, normalized;
    } cases[] = {
        { QString(), QString() },
        { QStringLiteral("abcd"), QStringLiteral("abcd") },
        { QStringLiteral("\nabc"), QStringLiteral("\r\nabc") },
        { QStringLiteral("abc\r"), QStringLiteral("abc\r\n") },
        { QStringLiteral("abcd\nefg"), QStringLiteral("abcd\r\nefg") },
        { QStringLiteral("abcdefgh\n"), QStringLiteral("abcdefgh\r\n") },
        { QStringLiteral("a\tb\x0b\x0c\x0e\x1f"), QStringLiteral("a\tb\x0b\x0c\x0e\x1f") },
        { QStringLiteral("Straße € 中文\uffff\u800d x"), QStringLiteral("Straße € 中文\uffff\u800d x") },
        { QStringLiteral("\u800d\u800a\u000d\u000a"), QStringLiteral("\u800d\u800a\r\n") },
    };
    // QString compares a null and an empty string as equal, so the first case does not tell which
    // of the two comes back.
    for (const auto &c : cases)
        EXPECT_EQ(normalizedLineBreaks(c.text), c.normalized) << c.text.toStdString();
    // Texts of 1 to 20 characters with one break or other control character at each place: the longer ones are
    // looked at in steps of eight and end with their last eight.
    for (int size = 1; size <= 20; ++size) {
        // Sizes 1 to 20 give 210 places, and five characters at each make 1050 comparisons. Sizes
        // that are no multiple of eight matter most, since their last eight characters overlap the
        // step before and a break there must not be doubled.
        for (int at = 0; at < size; ++at) {
            for (const char16_t control : { u'\n', u'\r', u'\x0c', u'\x0e', u'\x01' }) {
                // The filler's low byte is that of CR, so each untouched character would turn into
                // a break if the high byte were ignored.
                QString text(size, u'\u800d');
                text[at] = QChar(control);
                QString expected = text;
                // A break makes the text one character longer. 0x0C and 0x0E, the direct
                // neighbours of CR, and 0x01 must leave it as it was.
                if (control == u'\n' || control == u'\r')
                    expected.replace(at, 1, QStringLiteral("\r\n"));
                EXPECT_EQ(normalizedLineBreaks(text), expected) << size << " " << at << " " << int(control);
            }
        }
    }
}

TEST(ovkDBFields, memoDisplayTextIsNormalisedToo)
{
    FieldHost host;
    auto *memo = host.add<TovkWideMemoField>("WM", TFieldType::ftWideMemo);
    host.openWithRow();
    memo->setValue(QStringLiteral("x\ny"));
    // Both the display text and the edit text are checked, because a memo could return either
    // without going through AsString().
    EXPECT_EQ(memo->DisplayText(), QStringLiteral("x\r\ny"));
    EXPECT_EQ(memo->Text(), QStringLiteral("x\r\ny"));
}

TEST(ovkDBFields, wideStringWritesDropTrailingBlanksAndControlCharacters)
{
    FieldHost host;
    auto *wide = host.add<TovkWideStringField>("W", TFieldType::ftWideString, 50);
    auto *plain = host.add<TovkStringField>("S", TFieldType::ftString, 50);
    host.openWithRow();

    // Blanks at the front and inside stay, a CR LF at the end goes with the blanks, and a text of
    // nothing but blanks and tabs is stored empty.
    const struct {
        QString written, stored;
    } cases[] = {
        { "Text  \t", "Text" },
        { "  mitte  r\r\n", "  mitte  r" },
        { "kein Rand", "kein Rand" },
        { " \t ", "" },
    };
    for (const auto &c : cases) {
        // Both text setters must trim. setText() runs while the trimmed value is already stored,
        // so a setter that did not trim would show up as a changed value.
        wide->setAsString(c.written);
        EXPECT_EQ(wide->Value().toString(), c.stored) << c.written.toStdString();
        wide->setText(c.written);
        EXPECT_EQ(wide->Value().toString(), c.stored) << c.written.toStdString();
    }
    // Only the wide string class trims.
    plain->setAsString(QStringLiteral("Text  \t"));
    EXPECT_EQ(plain->Value().toString(), QStringLiteral("Text  \t"));
}

TEST(ovkDBFields, placeholderDatesDisplayEmptyButEditUnchanged)
{
    FieldHost host;
    auto *date = host.add<TovkDateField>("D", TFieldType::ftDate);
    auto *dateTime = host.add<TovkDateTimeField>("DT", TFieldType::ftDateTime);
    host.openWithRow();

    // NullDateLow is displayed like an ordinary date, unlike the other two constants. The noon
    // rows show the difference between the classes: the date field drops the time, so 01.01.9999
    // 12:00 is displayed empty, while the date-time field counts the time and shows the value in
    // full.
    const struct {
        TDateTime value;
        QString dateDisplay, dateTimeDisplay;
    } cases[] = {
        { NullDateHigh, "", "" },
        { encodeDateTime(1899, 1, 1), "", "" },
        { NullDate1753, "", "" },
        { NullDateLow, "31.12.1920", "31.12.1920" },
        { encodeDateTime(2024, 3, 15), "15.03.2024", "15.03.2024" },
        { encodeDateTime(1899, 12, 30, 12), "30.12.1899", "30.12.1899 12:00:00" },
        { encodeDateTime(9999, 1, 1, 12), "", "01.01.9999 12:00:00" },
    };
    for (const auto &c : cases) {
        date->setAsDateTime(c.value);
        dateTime->setAsDateTime(c.value);
        // Built from the value itself and not from the table, because the edit text must show the
        // day even where the display text is empty.
        const QString dayText = qDateFromDateTime(c.value).toString(QStringLiteral("dd.MM.yyyy"));
        SCOPED_TRACE(dayText.toStdString());
        EXPECT_EQ(date->DisplayText(), c.dateDisplay);
        EXPECT_EQ(date->Text(), dayText);
        EXPECT_EQ(dateTime->DisplayText(), c.dateTimeDisplay);
        // Only the start is compared, since a time such as 12:00:00 may follow the day.
        EXPECT_TRUE(dateTime->Text().startsWith(dayText));
    }
    // A NULL field, unlike a placeholder date, holds no value at all, and it must be displayed
    // empty too.
    date->Clear();
    EXPECT_EQ(date->DisplayText(), QString());
}

TEST(ovkDBFields, memoClassesDefaultToADisplayWidthOfHundred)
{
    // The fields belong to no data set, so the widths come from the classes alone. The wide string
    // field is the contrast: its width follows its size of 30.
    TovkMemoField memo;
    TovkWideMemoField wideMemo;
    TovkWideStringField wide;
    wide.setSize(30);
    EXPECT_EQ(memo.DisplayWidth(), 100);
    EXPECT_EQ(wideMemo.DisplayWidth(), 100);
    EXPECT_EQ(wide.DisplayWidth(), 30);
    // An explicit width replaces the default of 100.
    memo.setDisplayWidth(40);
    EXPECT_EQ(memo.DisplayWidth(), 40);
}

TEST(ovkDBFields, everyWriteRunsTheCallbacksAfterTheChangeEventInOrderOfAddition)
{
    FieldHost host;
    auto *field = host.add<TovkIntegerField>("I", TFieldType::ftInteger);
    host.openWithRow();
    // Declared before the recorders, which keep a reference to it.
    QList<Recorder::Call> log;
    Recorder first("first", log), second("second", log);
    field->OnChange = [&log](TField *) { log.append({ nullptr, QVariant(), "OnChange" }); };
    field->AddFieldCallBack(TFieldCallBack::bind<&Recorder::onValue>(&first));
    field->AddFieldCallBack(TFieldCallBack::bind<&Recorder::onOther>(&second));
    // The same method and object are added a second time. Nothing filters duplicates, so "first"
    // appears twice in the expected order.
    field->AddFieldCallBack(TFieldCallBack::bind<&Recorder::onValue>(&first));

    field->setAsInteger(7);
    EXPECT_EQ(tagsOf(log), QStringList({ "OnChange", "first", "second/other", "first" }));
    // Starts at 1 because entry 0 comes from OnChange and has neither sender nor value.
    for (int i = 1; i < log.size(); ++i) {
        EXPECT_EQ(log[i].sender, field);
        // The type is checked as well, because toInt() would also turn the text "7" into 7.
        EXPECT_EQ(log[i].value.typeId(), QMetaType::Int);
        EXPECT_EQ(log[i].value.toInt(), 7);
    }
}

TEST(ovkDBFields, deletingACallbackEmptiesEveryEntryOfThatMethodWhateverItsObject)
{
    FieldHost host;
    auto *field = host.add<TovkWideStringField>("W", TFieldType::ftWideString, 20);
    host.openWithRow();
    QList<Recorder::Call> log;
    Recorder a("a", log), b("b", log);
    field->AddFieldCallBack(TFieldCallBack::bind<&Recorder::onValue>(&a));
    field->AddFieldCallBack(TFieldCallBack::bind<&Recorder::onOther>(&a));
    field->AddFieldCallBack(TFieldCallBack::bind<&Recorder::onValue>(&b));

    // The argument names object b, yet the entry bound to a goes as well: entries are matched by
    // method and the object plays no part.
    field->DeleteCallBack(TFieldCallBack::bind<&Recorder::onValue>(&b));
    // Entries are emptied in place and not removed, so the count stays 3 and the remaining
    // callback keeps its index 1.
    EXPECT_EQ(field->CallbackCount(), 3);
    EXPECT_FALSE(field->CallBacks()[0]);
    EXPECT_TRUE(field->CallBacks()[1]);
    EXPECT_FALSE(field->CallBacks()[2]);

    // A write has to skip the emptied entries and still reach the one between them.
    field->setAsString(QStringLiteral("x"));
    EXPECT_EQ(tagsOf(log), QStringList({ "a/other" }));
}

TEST(ovkDBFields, callbackValuesFollowTheFieldClass)
{
    FieldHost host;
    auto *ansi = host.add<TovkStringField>("S", TFieldType::ftString, 20);
    auto *wide = host.add<TovkWideStringField>("W", TFieldType::ftWideString, 20);
    auto *memo = host.add<TovkMemoField>("M", TFieldType::ftMemo);
    auto *wideMemo = host.add<TovkWideMemoField>("WM", TFieldType::ftWideMemo);
    auto *integer = host.add<TovkIntegerField>("I", TFieldType::ftInteger);
    host.openWithRow();
    QList<Recorder::Call> log;
    Recorder r("r", log);
    // The order of this array fixes the log indexes below: 0 to 3 are the text classes and 4 is
    // the integer field.
    TovkFieldCallBacks *all[] = { ansi, wide, memo, wideMemo, integer };
    for (TovkFieldCallBacks *field : all)
        field->AddFieldCallBack(TFieldCallBack::bind<&Recorder::onValue>(&r));

    // NULL fields pass an empty text, or 0.
    for (TovkFieldCallBacks *field : all)
        field->DoCallback();
    // ASSERT and not EXPECT, since the following lines index into the log.
    ASSERT_EQ(log.size(), 5);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(log[i].value.typeId(), QMetaType::QString);
        EXPECT_EQ(log[i].value.toString(), QString());
    }
    EXPECT_EQ(log[4].value, QVariant(0));

    // The ANSI classes pass what the code page holds of the text, with normalised line breaks.
    log.clear();
    // The euro sign exists in the ANSI code page and the Greek omega does not, so the two ANSI
    // classes pass "?" for the omega and the wide ones keep it. The LF shows that the callbacks
    // receive the normalised text and not the raw value.
    const QString text = QStringLiteral("\u20ac \u03a9\nx");
    ansi->setValue(text);
    wide->setValue(text);
    memo->setValue(text);
    wideMemo->setValue(text);
    // One write gives one call per text field. The integer field is not written and adds nothing.
    ASSERT_EQ(log.size(), 4);
    EXPECT_EQ(log[0].value.toString(), QStringLiteral("\u20ac ?\r\nx"));
    EXPECT_EQ(log[1].value.toString(), QStringLiteral("\u20ac \u03a9\r\nx"));
    EXPECT_EQ(log[2].value.toString(), QStringLiteral("\u20ac ?\r\nx"));
    EXPECT_EQ(log[3].value.toString(), QStringLiteral("\u20ac \u03a9\r\nx"));
}

TEST(ovkDBFields, plainClassesKeepTheirBaseBehaviourUnderTheirOwnName)
{
    // The fields are created without an owner, so the loop below deletes each one after its
    // checks.
    const struct {
        TField *field;
        const char *className, *baseName;
    } cases[] = {
        { new TovkSmallintField, "TovkSmallintField", "TSmallintField" },
        { new TovkTimeField, "TovkTimeField", "TTimeField" },
        { new TovkWordField, "TovkWordField", "TWordField" },
        { new TovkLargeIntField, "TovkLargeIntField", "TLargeintField" },
        { new TovkBooleanField, "TovkBooleanField", "TBooleanField" },
        { new TovkFloatField, "TovkFloatField", "TFloatField" },
        { new TovkCurrencyField, "TovkCurrencyField", "TCurrencyField" },
        { new TovkBCDField, "TovkBCDField", "TBCDField" },
        { new TovkBytesField, "TovkBytesField", "TBytesField" },
        { new TovkVarBytesField, "TovkVarBytesField", "TVarBytesField" },
        { new TovkAutoIncField, "TovkAutoIncField", "TAutoIncField" },
        { new TovkBlobField, "TovkBlobField", "TBlobField" },
        { new TovkGraphicField, "TovkGraphicField", "TGraphicField" },
        { new TovkGuidField, "TovkGuidField", "TGuidField" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.field->className(), QLatin1String(c.className));
        // Goes by class name through Qt's meta-object, so it also fails when a class lacks its own
        // Q_OBJECT declaration or names another base there.
        EXPECT_TRUE(c.field->inherits(c.baseName)) << c.className;
        delete c.field;
    }
}

} // namespace
