// Field classes: made by type, German text conversions, NULL reads, write rules, the virtual hooks, old values
// and blob streams and files.
#include "DataSetFixture.h"
#include "platform/dataset/BlobFields.h"
#include "platform/dataset/DatabaseError.h"
#include "platform/dataset/FieldValue.h"
#include "platform/dataset/StdFields.h"
#include "tests/support/TestFiles.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeZone>

#include <limits>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Returns an open data set with one field F and a pending new record. The pending record is what
// allows a test to write at once, because writes need edit or insert mode, and it leaves the field
// NULL until then.
std::unique_ptr<TDataSet> singleField(TFieldType type, int size = 0)
{
    auto ds = std::make_unique<TDataSet>();
    ds->FieldDefs().Add(QStringLiteral("F"), type, size);
    ds->CreateDataSet();
    ds->Append();
    return ds;
}

TEST(Field, DataSetMakesTheFieldClassOfEachType)
{
    // Several types share a class, such as ftBlob and ftOraBlob, so the data type is checked next
    // to the class name: the field must remember which of them it was made for.
    const struct {
        TFieldType type;
        const char *className;
    } cases[] = {
        { TFieldType::ftString, "TStringField" },
        { TFieldType::ftFixedChar, "TStringField" },
        { TFieldType::ftWideString, "TWideStringField" },
        { TFieldType::ftFixedWideChar, "TWideStringField" },
        { TFieldType::ftSmallint, "TSmallintField" },
        { TFieldType::ftInteger, "TIntegerField" },
        { TFieldType::ftWord, "TWordField" },
        { TFieldType::ftAutoInc, "TAutoIncField" },
        { TFieldType::ftLargeint, "TLargeintField" },
        { TFieldType::ftFloat, "TFloatField" },
        { TFieldType::ftCurrency, "TCurrencyField" },
        { TFieldType::ftBCD, "TBCDField" },
        { TFieldType::ftBoolean, "TBooleanField" },
        { TFieldType::ftDate, "TDateField" },
        { TFieldType::ftTime, "TTimeField" },
        { TFieldType::ftDateTime, "TDateTimeField" },
        { TFieldType::ftBytes, "TBytesField" },
        { TFieldType::ftVarBytes, "TVarBytesField" },
        { TFieldType::ftBlob, "TBlobField" },
        { TFieldType::ftOraBlob, "TBlobField" },
        { TFieldType::ftMemo, "TMemoField" },
        { TFieldType::ftOraClob, "TMemoField" },
        { TFieldType::ftWideMemo, "TWideMemoField" },
        { TFieldType::ftGraphic, "TGraphicField" },
        { TFieldType::ftGuid, "TGuidField" },
    };
    TDataSet ds;
    // The names come from the number of definitions already present, F0, F1 and so on, which keeps
    // them distinct. Each type is given size 10, whether it uses a size or not.
    for (const auto &c : cases)
        ds.FieldDefs().Add(QStringLiteral("F%1").arg(ds.FieldDefs().Count()), c.type, 10);
    ds.CreateDataSet();
    ASSERT_EQ(ds.FieldCount(), int(std::size(cases)));
    for (int i = 0; i < ds.FieldCount(); ++i) {
        EXPECT_EQ(ds.Fields(i)->className(), cases[i].className) << i;
        EXPECT_EQ(ds.Fields(i)->DataType(), cases[i].type) << i;
        EXPECT_EQ(ds.Fields(i)->Index(), i);
        EXPECT_EQ(ds.Fields(i)->DataSet(), &ds);
    }
    // True because opening made the fields; a data set with persistent fields answers false.
    EXPECT_TRUE(ds.DefaultFields());

    // No field class exists for a cursor. Opening has to fail with a message that names the field,
    // and must leave the data set closed instead of half open.
    TDataSet cursorSet;
    cursorSet.FieldDefs().Add(QStringLiteral("C"), TFieldType::ftCursor);
    EXPECT_EQ(failure([&] { cursorSet.CreateDataSet(); }), "Field 'C' is of an unknown type");
    EXPECT_FALSE(cursorSet.Active());
}

TEST(Field, TextConvertsInGermanForms)
{
    // Each case gives the typed text, the value to be stored and the text read back. Dates are
    // stored as UTC, which has no skipped hours, so they keep their wall-clock digits. A time
    // alone is put on 30.12.1899, day zero. Blanks around a number are dropped, those in a text
    // are kept.
    const struct {
        TFieldType type;
        const char *text;
        QVariant value;
        const char *asString;
    } cases[] = {
        { TFieldType::ftDateTime, "01.03.2026 12:30:05", QDateTime(QDate(2026, 3, 1), QTime(12, 30, 5), Qt::UTC),
            "01.03.2026 12:30:05" },
        { TFieldType::ftDateTime, "01.03.2026", QDateTime(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC), "01.03.2026" },
        { TFieldType::ftDateTime, "1.3.2026 7:05", QDateTime(QDate(2026, 3, 1), QTime(7, 5), Qt::UTC),
            "01.03.2026 07:05:00" },
        // The hour the local clock skips in spring is a wall-clock time like any other.
        { TFieldType::ftDateTime, "29.03.2026 02:30", QDateTime(QDate(2026, 3, 29), QTime(2, 30), Qt::UTC),
            "29.03.2026 02:30:00" },
        { TFieldType::ftDate, "31.12.1920", QDateTime(QDate(1920, 12, 31), QTime(0, 0), Qt::UTC), "31.12.1920" },
        { TFieldType::ftTime, "12:30", QDateTime(QDate(1899, 12, 30), QTime(12, 30), Qt::UTC), "12:30:00" },
        { TFieldType::ftFloat, "1,5", 1.5, "1,5" },
        { TFieldType::ftFloat, "-0.25", -0.25, "-0,25" },
        { TFieldType::ftCurrency, "1234,56", 1234.56, "1234,56" },
        { TFieldType::ftInteger, " 42 ", 42, "42" },
        { TFieldType::ftLargeint, "-9000000000", qint64(-9000000000LL), "-9000000000" },
        { TFieldType::ftBoolean, "J", true, "True" },
        { TFieldType::ftBoolean, "false", false, "False" },
        { TFieldType::ftWideString, "  Mül ler ", QStringLiteral("  Mül ler "), "  Mül ler " },
        { TFieldType::ftInteger, "", QVariant(), "" },
        { TFieldType::ftDateTime, "", QVariant(), "" },
        { TFieldType::ftWideString, "", QStringLiteral(""), "" },
    };
    for (const auto &c : cases) {
        auto ds = singleField(c.type);
        TField *f = ds->Fields(0);
        f->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(f->Value(), c.value) << c.text;
        // The null state is compared separately because NULL and an empty text both read back as
        // "". Empty input makes a number or a date NULL, but a text field stores it as a text.
        EXPECT_EQ(f->Value().isNull(), c.value.isNull()) << c.text;
        EXPECT_EQ(f->AsString(), QString::fromUtf8(c.asString)) << c.text;
        EXPECT_EQ(f->DisplayText(), QString::fromUtf8(c.asString)) << c.text;
    }
}

TEST(Field, NullReadsAsEmptyAndZero)
{
    // The new record has not been written to, so the field is still NULL. Each typed read must
    // then answer its zero value rather than raise, also where the type does not fit, such as a
    // date read from a text field.
    for (TFieldType type : { TFieldType::ftInteger, TFieldType::ftFloat, TFieldType::ftDateTime,
             TFieldType::ftWideString, TFieldType::ftBoolean }) {
        auto ds = singleField(type);
        const TField *f = ds->Fields(0);
        EXPECT_TRUE(f->IsNull());
        EXPECT_TRUE(f->Value().isNull());
        EXPECT_EQ(f->AsString(), "");
        EXPECT_EQ(f->AsInteger(), 0);
        EXPECT_EQ(f->AsFloat(), 0.0);
        EXPECT_EQ(f->AsDateTime(), 0.0);
        EXPECT_FALSE(f->AsBoolean());
    }
}

// Every digit place of the German date forms, at the edges of the years written digit by digit.
TEST(Field, DateTextsHaveEveryDigitInPlace)
{
    // Midnight drops the time part, but half a second past it does not, although the time printed
    // is 00:00:00. Years below 1000 are padded to four digits, and the year 10000 takes five. The
    // ftDate type leaves out the time even when the value has one, and an invalid date gives an
    // empty text.
    const struct {
        TFieldType type;
        QDateTime value;
        const char *text;
    } cases[] = {
        { TFieldType::ftDateTime, QDateTime(QDate(2024, 2, 29), QTime(0, 0), Qt::UTC), "29.02.2024" },
        { TFieldType::ftDateTime, QDateTime(QDate(2024, 2, 29), QTime(0, 0, 0, 500), Qt::UTC), "29.02.2024 00:00:00" },
        { TFieldType::ftDateTime, QDateTime(QDate(1899, 12, 30), QTime(23, 59, 59), Qt::UTC), "30.12.1899 23:59:59" },
        { TFieldType::ftDateTime, QDateTime(QDate(1000, 1, 1), QTime(1, 2, 3), Qt::UTC), "01.01.1000 01:02:03" },
        { TFieldType::ftDateTime, QDateTime(QDate(999, 12, 31), QTime(10, 20, 30), Qt::UTC), "31.12.0999 10:20:30" },
        { TFieldType::ftDateTime, QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC), "01.01.10000" },
        { TFieldType::ftDate, QDateTime(QDate(9999, 12, 31), QTime(0, 0), Qt::UTC), "31.12.9999" },
        { TFieldType::ftDate, QDateTime(QDate(2026, 10, 25), QTime(2, 30), Qt::UTC), "25.10.2026" },
        { TFieldType::ftDate, QDateTime(), "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(valueText(c.value, c.type), QString::fromLatin1(c.text)) << c.text;
}

// Each place of the German date forms is written as Qt's own date format writes it, the minutes and seconds with
// every value from 00 to 59.
TEST(Field, DateTextsWriteEveryValueOfEachPlaceAsQtDoes)
{
    for (int i = 0; i < 60; ++i) {
        // Days stop at 28, so the date exists in each month, and the years run from 1000 to 9909,
        // four digits throughout. Minutes count up while seconds count down, so the two are never
        // both zero and the time part, which midnight would lose, is always written.
        const QDateTime value(QDate(1000 + i * 151, i % 12 + 1, i % 28 + 1), QTime(i % 24, i, 59 - i), Qt::UTC);
        ASSERT_TRUE(value.isValid()) << i;
        EXPECT_EQ(valueText(value, TFieldType::ftDateTime), value.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))) << i;
        EXPECT_EQ(valueText(value, TFieldType::ftDate), value.toString(QStringLiteral("dd.MM.yyyy"))) << i;
    }
}

TEST(Field, TypedAccessorsConvert)
{
    auto ds = singleField(TFieldType::ftDateTime);
    TField *date = ds->Fields(0);
    // The whole part counts days back from 30.12.1899 and the fraction still runs forward within
    // the day: -1 gives 29.12.1899 and .25 gives 06:00. Simple subtraction would end at 18:00 on
    // the 28th.
    date->setAsDateTime(-1.25);
    EXPECT_EQ(date->AsString(), "29.12.1899 06:00:00");
    EXPECT_LT(date->AsDateTime(), 0);
    // 31.12.1899 is one day after day zero, so both numeric reads give 1.
    date->setValue(QDate(1899, 12, 31));
    EXPECT_EQ(date->AsDateTime(), 1.0);
    EXPECT_EQ(date->AsFloat(), 1.0);
    // A time the zone's clock skips, which Qt calls invalid, keeps its date and time.
    date->setValue(QDateTime(QDate(2026, 3, 29), QTime(2, 30), QTimeZone("Europe/Berlin")));
    EXPECT_EQ(date->AsString(), "29.03.2026 02:30:00");

    auto text = singleField(TFieldType::ftWideString);
    TField *s = text->Fields(0);
    // A text field stores the number in its German form with a comma, and reading it as a number
    // has to understand that form again.
    s->setAsFloat(2.5);
    EXPECT_EQ(s->AsString(), "2,5");
    EXPECT_EQ(s->AsFloat(), 2.5);
    s->setAsInteger(7);
    EXPECT_EQ(s->AsInteger(), 7);
    s->setAsString(QStringLiteral("Yes"));
    EXPECT_TRUE(s->AsBoolean());

    auto number = singleField(TFieldType::ftFloat);
    number->Fields(0)->setValue(QStringLiteral("2,6"));
    // Reading a fraction as an integer rounds, so 2.6 gives 3; cutting it off would give 2.
    EXPECT_EQ(number->Fields(0)->AsInteger(), 3);
}

TEST(Field, UnconvertibleTextRaisesAndKeepsTheValue)
{
    // Several of these are nearly right: "5,5" is a number but no integer, "31.02.2026" has the
    // right form but names no existing day, and "2026-03-01" is a real date in a form the field
    // does not take.
    const struct {
        TFieldType type;
        const char *text;
    } cases[] = {
        { TFieldType::ftInteger, "abc" },
        { TFieldType::ftInteger, "5,5" },
        { TFieldType::ftFloat, "1,2,3" },
        { TFieldType::ftDateTime, "31.02.2026" },
        { TFieldType::ftDate, "2026-03-01" },
        { TFieldType::ftBoolean, "vielleicht" },
    };
    for (const auto &c : cases) {
        auto ds = singleField(c.type);
        TField *f = ds->Fields(0);
        // A known value goes in first, so that the test can tell a value kept after the failure
        // from one that was cleared.
        f->setAsInteger(1);
        const QVariant before = f->Value();
        EXPECT_THROW(f->setText(QString::fromUtf8(c.text)), EConvertError) << c.text;
        EXPECT_EQ(f->Value(), before) << c.text;
    }
}

TEST(Field, IntegerTypesRefuseValuesBeyondTheirRange)
{
    // The same limits hold for integers, texts and doubles. 4294967297 is 2^32 + 1 and would
    // become 1 if cut to 32 bits, so a silent cut would look like a valid number. 2^63 as an
    // unsigned value is one more than the largest signed 64-bit number, and NaN has no integer
    // form at all.
    const struct {
        TFieldType type;
        QVariant value;
        QVariant stored; // null: refused
    } cases[] = {
        { TFieldType::ftInteger, qint64(4294967297LL), {} },
        { TFieldType::ftInteger, QStringLiteral("2147483648"), {} },
        { TFieldType::ftInteger, 3e9, {} },
        { TFieldType::ftInteger, qint64(2147483647), 2147483647 },
        { TFieldType::ftInteger, qint64(-2147483648LL), int(-2147483647 - 1) },
        { TFieldType::ftAutoInc, qint64(-2147483649LL), {} },
        { TFieldType::ftSmallint, 32768, {} },
        { TFieldType::ftSmallint, -32768, -32768 },
        { TFieldType::ftWord, 65535, 65535 },
        { TFieldType::ftWord, 65536, {} },
        { TFieldType::ftWord, -1, {} },
        { TFieldType::ftLargeint, 1e30, {} },
        { TFieldType::ftLargeint, std::numeric_limits<double>::quiet_NaN(), {} },
        { TFieldType::ftLargeint, quint64(1) << 63, {} },
        { TFieldType::ftLargeint, QStringLiteral("9223372036854775807"), std::numeric_limits<qint64>::max() },
    };
    for (const auto &c : cases) {
        auto ds = singleField(c.type);
        TField *f = ds->Fields(0);
        f->setAsInteger(1);
        const std::string what = QString(fieldTypeName(c.type) + QLatin1Char(' ') + c.value.toString()).toStdString();
        // An empty stored value marks a refused case: the message must quote the value as text,
        // and the 1 written before must still be there. The other cases must store exactly the
        // expected number.
        if (c.stored.isNull()) {
            EXPECT_EQ(failure([&] { f->setValue(c.value); }),
                QStringLiteral("'%1' is not a valid integer value").arg(c.value.toString()))
                << what;
            EXPECT_EQ(f->AsInteger(), 1) << what;
        } else {
            f->setValue(c.value);
            EXPECT_EQ(f->Value(), c.stored) << what;
        }
    }
}

TEST(Field, DateFieldsRefuseDayCountsBeyondTheCalendar)
{
    auto ds = singleField(TFieldType::ftDateTime);
    TField *f = ds->Fields(0);
    f->setAsDateTime(1.5);
    EXPECT_EQ(f->AsString(), "31.12.1899 12:00:00");
    // These numbers cannot be turned into a day of the calendar. NaN needs care of its own,
    // because each ordered comparison with it is false and a plain range test built on "too small
    // or too large" would let it pass.
    for (const double days : { 1e300, -1e20, std::numeric_limits<double>::quiet_NaN() }) {
        EXPECT_EQ(failure([&] { f->setAsDateTime(days); }),
            QStringLiteral("'%1' is not a valid date and time").arg(QVariant(days).toString()))
            << days;
        EXPECT_EQ(f->AsString(), "31.12.1899 12:00:00") << days;
    }
}

TEST(Field, AsIntegerRefusesALargeintBeyondInt)
{
    auto ds = singleField(TFieldType::ftLargeint);
    TField *f = ds->Fields(0);
    // 2^32 + 1 fits the field but not an int. AsInteger has to raise, since cutting it would
    // return 1, while AsLargeInt reads it unharmed.
    f->setAsLargeInt(4294967297LL);
    EXPECT_EQ(f->AsLargeInt(), 4294967297LL);
    EXPECT_THROW(f->AsInteger(), EConvertError);
    f->setAsLargeInt(-5);
    EXPECT_EQ(f->AsInteger(), -5);
}

TEST(Field, WritesNeedEditOrInsertAndAWritableField)
{
    auto ds = makeNumbered(2);
    // Field names are found without regard to case: "name" finds NAME.
    TField *name = ds->FieldByName(QStringLiteral("name"));
    EXPECT_EQ(failure([&] { name->setAsString(QStringLiteral("x")); }), "Dataset not in edit or insert mode");
    ds->Edit();
    // The field is made read-only after Edit, so that the refusal comes from the field itself and
    // not from the browse state tested before.
    name->setReadOnly(true);
    EXPECT_EQ(failure([&] { name->setAsString(QStringLiteral("x")); }), "Field 'NAME' cannot be modified");
    EXPECT_FALSE(name->CanModify());
    name->setReadOnly(false);
    ds->Cancel();
    ds->Close(); // the field made at open is gone; a field without data set refuses writes
    EXPECT_EQ(ds->FindField(QStringLiteral("NAME")), nullptr);
    TWideStringField loose;
    EXPECT_EQ(failure([&] { loose.setAsString(QStringLiteral("x")); }), "Field '' has no dataset");
}

TEST(Field, EveryWriteMarksModifiedAndRunsChange)
{
    auto ds = makeNumbered(1);
    TField *name = ds->FieldByName(QStringLiteral("NAME"));
    QStringList seen;
    // The handler notes the text together with the data set's Modified flag. A "+" proves that
    // value and flag were both set before the handler ran.
    name->OnChange = [&](TField *f) { seen << f->AsString() + (f->DataSet()->Modified() ? "+" : "-"); };
    // Starting an edit does not count as a modification; the first write does.
    ds->Edit();
    EXPECT_FALSE(ds->Modified());
    name->setAsString(QStringLiteral("A"));
    EXPECT_TRUE(ds->Modified());
    // Clearing is a write like any other and runs the handler too, which then sees an empty text.
    name->Clear();
    EXPECT_EQ(seen, QStringList({ "A+", "+" }));
    EXPECT_TRUE(name->IsNull());
}

// A field class of the framework's kind: trims on write, hides a placeholder date, wider by default.
class TrimmingField : public TWideStringField {
public:
    using TWideStringField::TWideStringField;
    QStringList log;

protected:
    // The trimmed text is passed to the inherited setter, which does the storing, so a value never
    // reaches the record with the blanks still on it. Leading blanks are kept.
    void SetAsString(const QString &Text) override
    {
        QString t = Text;
        // The empty check must come first, because back() may not be called on an empty string. A
        // text of nothing but blanks shrinks to an empty one.
        while (!t.isEmpty() && t.back().isSpace())
            t.chop(1);
        TWideStringField::SetAsString(t);
    }
    // Hides the placeholder for display but returns it for editing, so the stored text is not lost
    // from view in an editor.
    QString GetText(bool DisplayText) const override
    {
        const QString text = TWideStringField::GetText(DisplayText);
        return DisplayText && text == QLatin1String("01.01.9999") ? QString() : text;
    }
    // Runs after the new value is in place, so the log holds the trimmed text. The inherited part
    // goes first so that its own handling is kept.
    void Change() override
    {
        TWideStringField::Change();
        log << AsString();
    }
    // Counts as long as no display width has been set on the field: the test's column has size
    // 250, yet its width reads 100.
    int GetDefaultWidth() const override { return 100; }
};

class FrameworkDataSet : public TDataSet {
protected:
    TFieldClass GetFieldClass(TFieldType DataType) const override
    {
        return DataType == TFieldType::ftWideString ? fieldClassOf<TrimmingField>() : TDataSet::GetFieldClass(DataType);
    }
};

TEST(Field, SubclassHooksTakePart)
{
    FrameworkDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("S"), TFieldType::ftWideString, 250);
    ds.CreateDataSet();
    // The cast fails if the data set made the stock class, so the check below it proves that the
    // GetFieldClass override was asked.
    auto *field = dynamic_cast<TrimmingField *>(ds.Fields(0));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->DisplayWidth(), 100);
    ds.Append();
    // setText ends in the overridden SetAsString: "abc" with two blanks and a tab is stored as
    // "abc".
    field->setText(QStringLiteral("abc  \t"));
    EXPECT_EQ(field->Value(), QStringLiteral("abc"));
    field->setAsString(QStringLiteral("01.01.9999"));
    EXPECT_EQ(field->DisplayText(), "");
    EXPECT_EQ(field->Text(), "01.01.9999");
    // One entry for each of the two writes, so storing a value runs Change once.
    EXPECT_EQ(field->log, QStringList({ "abc", "01.01.9999" }));
}

TEST(Field, PropertiesAndWidths)
{
    auto ds = makeNumbered(1);
    TField *name = ds->FieldByName(QStringLiteral("NAME"));
    // Without a label of its own a field answers with its field name.
    EXPECT_EQ(name->DisplayName(), "NAME");
    name->setDisplayLabel(QStringLiteral("Name"));
    EXPECT_EQ(name->DisplayName(), "Name");
    EXPECT_EQ(name->Size(), 50);
    // The width of a text field follows its size, 50, until a width is set explicitly.
    EXPECT_EQ(name->DisplayWidth(), 50);
    name->setDisplayWidth(7);
    EXPECT_EQ(name->DisplayWidth(), 7);
    EXPECT_EQ(name->ProviderFlags(), TProviderFlags(TProviderFlag::pfInUpdate) | TProviderFlag::pfInWhere);
    EXPECT_EQ(name->FieldKind(), TFieldKind::fkData);
    // 11 is the length of -2147483648, the longest 32-bit integer in text form.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("id"))->DisplayWidth(), 11);
    // The two lookups differ in how they miss: FindField returns null, FieldByName raises with the
    // name it was given.
    EXPECT_EQ(ds->FindField(QStringLiteral("nosuch")), nullptr);
    EXPECT_EQ(failure([&] { ds->FieldByName(QStringLiteral("nosuch")); }), "Field 'nosuch' not found");
}

TEST(Field, OldValueIsTheOriginalInEveryState)
{
    auto ds = makeNumbered(2);
    TField *name = ds->FieldByName(QStringLiteral("NAME"));
    // In browse state and without changes the old value is simply the current one.
    EXPECT_EQ(name->OldValue(), QStringLiteral("A"));
    ds->Edit();
    name->setAsString(QStringLiteral("X"));
    EXPECT_EQ(name->OldValue(), QStringLiteral("A"));
    ds->Post();
    EXPECT_EQ(name->AsString(), "X");
    // Posting does not make the new text the original. The old value stays A, and the record
    // counts as modified.
    EXPECT_EQ(name->OldValue(), QStringLiteral("A"));
    EXPECT_EQ(ds->UpdateStatus(), TUpdateStatus::usModified);
    EXPECT_FALSE(name->NewValue().isValid());
    EXPECT_FALSE(name->CurValue().isValid());
    ds->Append();
    name->setAsString(QStringLiteral("N"));
    // An inserted record has no earlier state, so its old value is NULL even after a write.
    EXPECT_TRUE(name->OldValue().isNull());
    EXPECT_EQ(ds->UpdateStatus(), TUpdateStatus::usInserted);
}

TEST(Field, BlobStreams)
{
    TDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("B"), TFieldType::ftOraBlob);
    ds.FieldDefs().Add(QStringLiteral("M"), TFieldType::ftWideMemo);
    ds.CreateDataSet();
    auto *blob = dynamic_cast<TBlobField *>(ds.Fields(0));
    auto *memo = dynamic_cast<TBlobField *>(ds.Fields(1));
    ASSERT_TRUE(blob && memo);
    ds.Append();
    {
        // What is written to the stream belongs to the field once the stream has been closed; the
        // block also ends the stream's life before the field is read.
        auto out = ds.CreateBlobStream(blob, TBlobStreamMode::bmWrite);
        out->write("\x01\x02payload");
        out->close();
    }
    EXPECT_EQ(blob->Value().toByteArray(), QByteArray("\x01\x02payload"));
    // Two control bytes and the seven letters of "payload" make 9.
    EXPECT_EQ(blob->BlobSize(), 9);
    EXPECT_EQ(blob->DisplayText(), "(BLOB)");
    memo->setAsString(QStringLiteral("Zeile 1\nÄnderung"));
    EXPECT_EQ(memo->DisplayText(), QStringLiteral("Zeile 1\nÄnderung"));
    // A memo's size is counted in UTF-8 bytes, not characters: the text has 16 characters, but Ä
    // takes two bytes, which makes 17.
    EXPECT_EQ(memo->BlobSize(), QStringLiteral("Zeile 1\nÄnderung").toUtf8().size());
    ds.Post();

    // Reading works in browse state, whereas opening a stream for writing is refused there just
    // like a write to the field.
    auto in = ds.CreateBlobStream(blob, TBlobStreamMode::bmRead);
    EXPECT_EQ(in->readAll(), QByteArray("\x01\x02payload"));
    EXPECT_THROW(ds.CreateBlobStream(blob, TBlobStreamMode::bmWrite), EDatabaseError);

    ds.Edit();
    ds.CreateBlobStream(blob, TBlobStreamMode::bmWrite)->close(); // truncates
    EXPECT_TRUE(blob->IsNull());
    {
        // This mode keeps the present content, unlike bmWrite. The position has to be moved to the
        // end, or the new bytes would overwrite the beginning. Here no close() is called: the
        // stream must hand over its content when the block destroys it.
        auto rw = ds.CreateBlobStream(memo, TBlobStreamMode::bmReadWrite);
        rw->seek(rw->size());
        rw->write(" ok");
    }
    EXPECT_EQ(memo->AsString(), QStringLiteral("Zeile 1\nÄnderung ok"));
}

TEST(Field, BlobFiles)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("in.bin"));
    // The length is given explicitly because the data starts with a zero byte, which would end it
    // at once if it were taken as a C string. 11 is ten bytes of content, with ß as two bytes in
    // UTF-8, plus the literal's closing zero.
    writeFile(source, QByteArray("\x00\xff text ß", 11));

    TDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("B"), TFieldType::ftBlob);
    ds.FieldDefs().Add(QStringLiteral("M"), TFieldType::ftWideMemo);
    ds.CreateDataSet();
    auto *blob = static_cast<TBlobField *>(ds.Fields(0));
    auto *memo = static_cast<TBlobField *>(ds.Fields(1));
    ds.Append();
    blob->LoadFromFile(source);
    EXPECT_EQ(blob->BlobSize(), 11);
    const QString copy = dir.filePath(QStringLiteral("out.bin"));
    blob->SaveToFile(copy);
    EXPECT_EQ(readFile(copy), QByteArray("\x00\xff text ß", 11));

    const QString text = dir.filePath(QStringLiteral("t.txt"));
    // The file is written as UTF-8 bytes and the memo has to decode them, so ö, ß and ü show
    // whether it does.
    writeFile(text, QStringLiteral("Größe\n").toUtf8());
    memo->LoadFromFile(text);
    EXPECT_EQ(memo->AsString(), QStringLiteral("Größe\n"));

    // A missing source file and a missing target directory raise the same error class; saving does
    // not create directories.
    EXPECT_THROW(blob->LoadFromFile(dir.filePath(QStringLiteral("missing"))), EFOpenError);
    EXPECT_THROW(blob->SaveToFile(dir.filePath(QStringLiteral("no/such/dir/x"))), EFOpenError);
}

TEST(Field, FieldsMadeAtOpenBelongToTheDataSetAndGoWithCloseOrWithIt)
{
    auto ds = std::make_unique<TDataSet>();
    ds->FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    ds->FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftWideString, 20);
    ds->CreateDataSet();
    // A QPointer turns null when its object is deleted, so it can be asked after Close without
    // touching freed memory.
    QPointer<TField> id = ds->Fields(0);
    QPointer<TField> name = ds->Fields(1);
    EXPECT_EQ(id->Owner(), ds.get());
    // The fields are children of the data set in the Qt sense as well, in field order, and so
    // cannot outlive it.
    EXPECT_EQ(ds->findChildren<TField *>(), (QList<TField *> { id.data(), name.data() }));

    ds->Close();
    EXPECT_TRUE(id.isNull());
    EXPECT_TRUE(name.isNull());
    EXPECT_EQ(ds->FieldCount(), 0);
    EXPECT_TRUE(ds->findChildren<TField *>().isEmpty());

    ds->Open();
    id = ds->Fields(0);
    EXPECT_EQ(id->Owner(), ds.get());
    EXPECT_EQ(id->FieldName(), "ID");
    // The data set is destroyed while still open, which must free the fields just as Close did.
    ds.reset();
    EXPECT_TRUE(id.isNull());
}

// What a field shows of itself; fields made in the blocks freed fields left behind must show what new ones do.
QStringList fieldState(const TField *f)
{
    return { f->className(), f->Name(), f->FieldName(), f->DisplayLabel(), QString::number(f->Visible()),
        QString::number(f->ReadOnly()), QString::number(f->Required()), QString::number(f->Size()),
        QString::number(f->DisplayWidth()), QString::number(int(f->DataType())), QString::number(int(f->FieldKind())),
        f->KeyFields(), QString::number(f->ProviderFlags().toInt()), QString::number(bool(f->OnChange)),
        QString::number(f->Index()), f->AsString(), QString::number(f->IsNull()) };
}

TEST(Field, FieldsMadeAgainAfterCloseStartAsNewOnes)
{
    // A mix of text, number, date and memo types, so that fields of different classes are freed
    // and made again next to each other.
    const QList<TFieldType> types = { TFieldType::ftInteger, TFieldType::ftWideString, TFieldType::ftFloat,
        TFieldType::ftDateTime, TFieldType::ftBoolean, TFieldType::ftString, TFieldType::ftLargeint, TFieldType::ftGuid,
        TFieldType::ftMemo, TFieldType::ftCurrency };
    const auto define = [&](TDataSet &ds, bool reversed) {
        ds.FieldDefs().Clear();
        for (int i = 0; i < types.size(); ++i) {
            // The name stays tied to the type: F0 is the integer field in both directions and
            // merely changes its position. In the reversed order column 0 is F9, the currency
            // field.
            const int t = reversed ? int(types.size()) - 1 - i : i;
            // A size is given just to the text types; the others get 0.
            ds.FieldDefs().Add(QStringLiteral("F%1").arg(t), types.at(t), isTextFieldType(types.at(t)) ? 30 : 0);
        }
        ds.CreateDataSet();
    };
    const auto states = [](const TDataSet &ds) {
        QList<QStringList> all;
        for (int i = 0; i < ds.FieldCount(); ++i)
            all.append(fieldState(ds.Fields(i)));
        return all;
    };
    for (const bool reversed : { false, true }) {
        SCOPED_TRACE(reversed ? "columns in other order" : "same columns");
        TDataSet used;
        define(used, false);
        // Each property is moved away from its default, so that any one carried over to a new
        // field shows up in the comparison below.
        for (int i = 0; i < used.FieldCount(); ++i) {
            TField *f = used.Fields(i);
            f->setName(QStringLiteral("changed%1").arg(i));
            f->setDisplayLabel(QStringLiteral("Beschriftung"));
            f->setVisible(false);
            f->setReadOnly(true);
            f->setRequired(true);
            f->setDisplayWidth(3);
            f->setKeyFields(QStringLiteral("F0"));
            f->setProviderFlags(TProviderFlag::pfHidden);
            f->setFieldKind(TFieldKind::fkInternalCalc);
            f->OnChange = [](TField *) {};
        }
        // Creating the data set again replaces the changed fields with new ones, in the same or
        // the reversed column order.
        define(used, reversed);
        // The reference: a data set that has not had any fields before, defined in the same way.
        TDataSet fresh;
        define(fresh, reversed);
        EXPECT_EQ(states(used), states(fresh));
        used.Append();
        fresh.Append();
        // "1" is valid for both possible first columns, integer and currency. The second
        // comparison shows that values and null states behave alike after a write, not just the
        // properties.
        used.Fields(0)->setAsString(QStringLiteral("1"));
        fresh.Fields(0)->setAsString(QStringLiteral("1"));
        EXPECT_EQ(states(used), states(fresh));
    }
}

TEST(Field, FieldsComeAndGoOnThreadsOfTheirOwn)
{
    // Each thread keeps the blocks of its freed fields and gives them back when it ends; a field freed on another
    // thread than the one that made it leaves its block there.
    std::unique_ptr<TDataSet> handedOver;
    std::thread worker([&] {
        // Each round makes fields, frees them by closing and makes them again, so the second set
        // can take over blocks from the first.
        for (int round = 0; round < 3; ++round) {
            auto ds = std::make_unique<TDataSet>();
            ds->FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
            ds->FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftWideString, 20);
            ds->CreateDataSet();
            ds->Close();
            ds->CreateDataSet();
            ds->Append();
            ds->Fields(1)->setAsString(QStringLiteral("Müller"));
            ds->Post();
            // The assignment destroys the data set of the previous round on the worker thread; the
            // one from the last round is what reaches the main thread.
            handedOver = std::move(ds);
        }
        // Qt lets an object be moved away just from the thread it lives in. Letting go of it here,
        // with no thread as target, allows the main thread to take it over below.
        handedOver->moveToThread(nullptr);
    });
    // Nothing touches the data set before the join, so the two threads need no lock for the
    // handover.
    worker.join();
    handedOver->moveToThread(QThread::currentThread());
    EXPECT_EQ(handedOver->Fields(1)->AsString(), "Müller");
    // Frees the worker's fields on the main thread. The field made right after may get one of
    // their blocks and must still start without label and value.
    handedOver.reset();
    auto again = singleField(TFieldType::ftWideString, 20);
    EXPECT_EQ(again->Fields(0)->DisplayLabel(), "");
    EXPECT_TRUE(again->Fields(0)->IsNull());
}

TEST(Field, PersistentFieldsSurviveCloseAndBindByName)
{
    // Declared before the data set, so the data set is destroyed first and leaves its parent's
    // child list. The other way round the owner would try to delete an object on the stack.
    QObject owner;
    TDataSet ds(&owner);
    auto *name = new TWideStringField(&owner);
    name->setFieldName(QStringLiteral("NAME"));
    name->setSize(20);
    // Attaching a field that was made by hand turns it into a persistent one: it belongs to its
    // owner, and the data set uses it instead of making its own.
    name->setDataSet(&ds);
    auto *id = new TIntegerField(&owner);
    id->setFieldName(QStringLiteral("ID"));
    id->setDataSet(&ds);
    ds.CreateDataSet(); // definitions from the persistent fields
    EXPECT_FALSE(ds.DefaultFields());
    EXPECT_EQ(ds.FieldDefs().Count(), 2);
    ds.Append();
    id->setAsInteger(3);
    name->setAsString(QStringLiteral("drei"));
    ds.Post();

    // A field can be attached just while the data set is closed, so the first attempt fails and
    // the one after Close works.
    TIntegerField extra;
    extra.setFieldName(QStringLiteral("X"));
    EXPECT_EQ(failure([&] { extra.setDataSet(&ds); }), "Cannot perform this operation on an open dataset");
    ds.Close();
    EXPECT_EQ(ds.FieldCount(), 2);
    EXPECT_EQ(name->DataSet(), &ds);
    extra.setDataSet(&ds);
    // The definitions still list just ID and NAME, so X finds no column to bind to. The failed
    // opening must leave the data set closed, and taking X away makes it usable again.
    EXPECT_EQ(failure([&] { ds.Open(); }), "Field 'X' not found");
    EXPECT_FALSE(ds.Active());
    extra.setDataSet(nullptr);
    ds.Open();
    // The very object attached at the start is found again, so pointers to persistent fields stay
    // valid across closing and reopening.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("id")), id);
    EXPECT_TRUE(ds.IsEmpty()); // the rows went with Close

    auto *detached = new TDataSet(&owner);
    id->setDataSet(nullptr);
    ds.Close();
    // Deleting the data set must clear the field's link to it, since the field belongs to the
    // owner and lives on.
    id->setDataSet(detached);
    delete detached;
    EXPECT_EQ(id->DataSet(), nullptr);
}

// Stored values order alike whether both are of one type or of two: NULL first, numbers by value with NaN after
// them and equal only to NaN, texts by code unit or without case.
TEST(Field, StoredValuesCompareAlikeInOneTypeAndAcrossTypes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        QVariant a, b;
        Qt::CaseSensitivity cs;
        int expected;
    };
    // Numbers of different types compare by value, so 2.0 equals 2. With case "a" (0x61) follows
    // "B" (0x42), without case it precedes it. ß is not expanded to ss: it compares as one
    // character behind s, so Straße follows STRASSE. A null text equals an empty one, but a NULL
    // variant comes before 0.
    const QList<Case> cases {
        { 1, 2, Qt::CaseSensitive, -1 },
        { 7, 7, Qt::CaseSensitive, 0 },
        { qlonglong(5), qlonglong(-5), Qt::CaseSensitive, 1 },
        { qlonglong(3), 3, Qt::CaseSensitive, 0 },
        { 1.25, 1.5, Qt::CaseSensitive, -1 },
        { 2.0, 2, Qt::CaseSensitive, 0 },
        { nan, nan, Qt::CaseSensitive, 0 },
        { nan, 1e300, Qt::CaseSensitive, 1 },
        { -1e300, nan, Qt::CaseSensitive, -1 },
        { QStringLiteral("a"), QStringLiteral("B"), Qt::CaseSensitive, 1 },
        { QStringLiteral("a"), QStringLiteral("B"), Qt::CaseInsensitive, -1 },
        { QStringLiteral("Straße"), QStringLiteral("STRASSE"), Qt::CaseInsensitive, 1 },
        { QStringLiteral("x"), QStringLiteral("X"), Qt::CaseInsensitive, 0 },
        { QString(), QStringLiteral(""), Qt::CaseSensitive, 0 },
        { QVariant(), 0, Qt::CaseSensitive, -1 },
        { QVariant(), QVariant(), Qt::CaseSensitive, 0 },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(compareFieldValues(c.a, c.b, c.cs), c.expected)
            << c.a.toString().toStdString() << " : " << c.b.toString().toStdString();
        // Swapping the arguments must flip the sign, and an equal pair must stay 0; a sort relies
        // on that.
        EXPECT_EQ(compareFieldValues(c.b, c.a, c.cs), -c.expected) << "the other way round";
    }
}

// Values that share their data are equal without a comparison; the quick answer never differs from the comparison's,
// and values of their own are left to it.
TEST(Field, SharedDataIsEqualAsTheComparisonSays)
{
    const QDateTime date(QDate(2024, 2, 29), QTime(12, 0));
    const QString text = QStringLiteral("Müller");
    // Holds close relatives that must not be mixed up: NULL without a type, typed NULLs, null and
    // empty texts, zeros of three number types, negative zero and NaN.
    const QList<QVariant> values { QVariant(), QVariant(QString()), QStringLiteral(""), text, 0, -7, qlonglong(0), 0.0,
        -0.0, std::numeric_limits<double>::quiet_NaN(), 1.25, date, QDateTime(), QVariant(QMetaType::fromType<int>()),
        QVariant(QMetaType::fromType<QString>()), QVariant(QByteArray("x")), true };
    for (const QVariant &a : values) {
        const QVariant copy = a;
        // The types for which the quick check recognises a copy. For the others in the list, an
        // untyped NULL, bytes and a boolean, it answers false even for a copy and leaves the
        // decision to the comparison.
        const bool counted = a.typeId() == QMetaType::QString || a.typeId() == QMetaType::QDateTime
            || a.typeId() == QMetaType::Int || a.typeId() == QMetaType::LongLong || a.typeId() == QMetaType::Double;
        EXPECT_EQ(sameFieldData(a, copy), counted) << a.typeName();
        for (const QVariant &b : values) {
            // A false answer means "not known", not "different", so there is nothing to check for
            // such a pair. A true answer must agree with the comparison and with the null state.
            if (!sameFieldData(a, b))
                continue;
            EXPECT_EQ(a.isNull(), b.isNull()) << a.typeName() << " " << b.typeName();
            EXPECT_EQ(compareFieldValues(a, b), 0) << a.toString().toStdString() << " : " << b.toString().toStdString();
        }
    }
    // Both calls build their own buffer with the same letters, so no data is shared and the quick
    // check has to say false although the texts are equal.
    EXPECT_FALSE(sameFieldData(QVariant(QString::fromUtf8("Müller")), QVariant(QString::fromUtf8("Müller"))))
        << "texts of their own are compared";
    EXPECT_FALSE(sameFieldData(QVariant(QMetaType::fromType<int>()), 0)) << "an unset number is no zero";
    EXPECT_FALSE(sameFieldData(QVariant(QMetaType::fromType<QString>()), QVariant(QString())))
        << "a NULL variant is no null text";
}

} // namespace
