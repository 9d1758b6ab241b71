// The transport reader: any file is read block by block, header and records, without reading outside the file
// or asking for more memory than the file could fill; bad fields end the record, never the program.

#include "lib/transport/TransImpLib.h"
#include "platform/core/Exception.h"
#include "platform/dataset/ClientDataSet.h"
#include "tests/fuzz/FuzzInput.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Records are read into these fields; the other names of a block's field list are skipped.
TClientDataSet &targetDataSet()
{
    static TClientDataSet *ds = [] {
        auto *created = new TClientDataSet;
        created->FieldDefs().Add(QStringLiteral("A"), TFieldType::ftWideString, 100);
        created->FieldDefs().Add(QStringLiteral("B"), TFieldType::ftOraBlob);
        created->FieldDefs().Add(QStringLiteral("C"), TFieldType::ftDate);
        created->FieldDefs().Add(QStringLiteral("D"), TFieldType::ftFloat);
        created->CreateDataSet();
        return created;
    }();
    return *ds;
}

QString inputFile(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("input.trp"));
    QFile file(name);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    return name;
}

void readRecords(TTRP_Reader &reader, const TovkTransImpHeader &header)
{
    TClientDataSet &ds = targetDataSet();
    for (int i = 0; i < header.RecCount && i < 64 && !reader.Eof() && !reader.txtIsError(); ++i) {
        ds.Append();
        QString error;
        try {
            TransportReadRecord(&ds, header.FieldNames, { QStringLiteral("D") }, error, reader);
        } catch (const Exception &) { // a text that a field cannot take
        }
        ds.Cancel();
        FUZZ_CHECK(reader.txtPos() <= reader.Size());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TTRP_Reader reader;
    reader.setFileName(inputFile(data, size));
    if (reader.Open() != 0)
        return 0;
    for (int block = 0; block < 8 && !reader.Eof() && !reader.txtIsError(); ++block) {
        TovkTransImpHeader header;
        header.ReadFromReader(reader);
        FUZZ_CHECK(reader.txtPos() <= reader.Size());
        if (!header.isValid())
            break;
        reader.GetOptionsFromHeader(header);
        // A delete-only block has no records, whatever its count says.
        if (header.ImportMode != 5)
            readRecords(reader, header);
    }
    return 0;
}
