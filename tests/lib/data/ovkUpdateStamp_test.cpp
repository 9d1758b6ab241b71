// The provider flags of an apply's delta: the fields of the updating table are written, the others are not.
#include "lib/data/ovkUpdateStamp.h"

#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Field.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<TClientDataSet> dataSetOf(const QStringList &Names)
{
    auto ds = std::make_unique<TClientDataSet>();
    for (const QString &name : Names)
        ds->FieldDefs().Add(name, TFieldType::ftWideString, 20);
    ds->CreateDataSet();
    return ds;
}

// The answers for a list are kept between rows: another list gets answers of its own.
TEST(UpdateStamp, EachListOfColumnsDecidesWhichFieldsAreWritten)
{
    const QStringList names { QStringLiteral("ID"), QStringLiteral("BEZ"), QStringLiteral("ORT") };
    const struct {
        const char *columns;
        const char *written; // one letter per field: w written, r read-only
    } cases[]
        = { { "ID;BEZ", "wwr" }, { "ID;BEZ;", "wwr" }, { "id;ort", "wrw" }, { "BEZ", "rwr" }, { "ID;BEZ", "wwr" } };
    for (const auto &c : cases) {
        const auto ds = dataSetOf(names);
        setProviderFlags(ds.get(), QString::fromLatin1(c.columns));
        QString written;
        for (const QString &name : names)
            written += ds->FieldByName(name)->ReadOnly() ? u'r' : u'w';
        EXPECT_EQ(written, QString::fromLatin1(c.written)) << c.columns;
    }
}

// The answers kept by a field's position go when another field stands there: the same list for deltas whose
// fields come in another order or number.
TEST(UpdateStamp, AnotherFieldAtAPositionIsDecidedForItself)
{
    const struct {
        QStringList names;
        const char *written;
    } cases[] = {
        { { QStringLiteral("ID"), QStringLiteral("BEZ"), QStringLiteral("ORT") }, "wwr" },
        { { QStringLiteral("ORT"), QStringLiteral("ID"), QStringLiteral("BEZ") }, "rww" },
        { { QStringLiteral("ORT") }, "r" },
        { { QStringLiteral("BEZ"), QStringLiteral("ORT"), QStringLiteral("NAME"), QStringLiteral("ID") }, "wrrw" },
        { { QStringLiteral("ID"), QStringLiteral("BEZ"), QStringLiteral("ORT") }, "wwr" },
    };
    for (const auto &c : cases) {
        const auto ds = dataSetOf(c.names);
        setProviderFlags(ds.get(), QStringLiteral("ID;BEZ"));
        QString written;
        for (const QString &name : c.names)
            written += ds->FieldByName(name)->ReadOnly() ? u'r' : u'w';
        EXPECT_EQ(written, QString::fromLatin1(c.written)) << c.names.join(u',').toStdString();
    }
}

} // namespace
