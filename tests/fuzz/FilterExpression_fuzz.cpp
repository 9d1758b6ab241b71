// The filter language of the data sets: any text either parses or raises the data sets' own errors, and a parsed
// filter judges any row.

#include "platform/core/Exception.h"
#include "platform/dataset/FilterExpression.h"
#include "tests/fuzz/FuzzInput.h"

#include <QDateTime>

namespace {

// A column's position here is its field index: fieldIndex returns it, fieldType looks it up, and
// the row's switch in the fuzz target picks the value by it, so reordering means changing all
// those cases.
const struct {
    const char *name;
    TFieldType type;
} Columns[] = {
    { "ID", TFieldType::ftInteger },
    { "NAME", TFieldType::ftString },
    { "BETRAG", TFieldType::ftFloat },
    { "DATUM", TFieldType::ftDateTime },
    { "DELETED", TFieldType::ftBoolean },
    { "MASS", TFieldType::ftLargeint },
};

class Fields : public FilterFields {
public:
    int fieldIndex(const QString &name) const override
    {
        for (int i = 0; i < int(std::size(Columns)); ++i) {
            if (name.compare(QLatin1String(Columns[i].name), Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
    // Reads the table unchecked, so the -1 of an unknown name must not get here.
    TFieldType fieldType(int index) const override { return Columns[index].type; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzInput input(data, size);
    // Bit 0 already picks the text encoding, so the switches start at bit 1.
    const bool nulls = input.flag(2);
    const FilterExpression::RowValue row = [&](int index) -> QVariant {
        if (nulls)
            return QVariant();
        switch (index) {
        case 0:
            return 42;
        case 1:
            return input.text(1);
        case 2:
            return 3.5;
        case 3:
            // In Central European time this local time does not exist: clocks jump from 2:00 to
            // 3:00 that night.
            return QDateTime(QDate(2026, 3, 29), QTime(2, 30));
        case 4:
            return true;
        default:
            // MASS, index 5; text that is no number gives 0.
            return input.number(2);
        }
    };
    try {
        const auto filter = FilterExpression::parse(input.text(0), Fields(), input.flag(1));
        // The verdict is dropped; only a crash or a foreign exception counts.
        filter->matches(row);
    } catch (const Exception &) {
    }
    return 0;
}
