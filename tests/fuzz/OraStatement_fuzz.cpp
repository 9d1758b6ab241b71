// The statement lexer and the rewrite of the Oracle forms: any text either prepares or raises EOraError.

#include "platform/odac/OraError.h"
#include "platform/odac/OraStatement.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzInput input(data, size);
    OraCatalog catalog;
    catalog.packageSchemas = { QStringLiteral("vorlin"), QStringLiteral("ovk_sys") };
    catalog.packageFunctions = { QStringLiteral("vorlin.get_sid"), QStringLiteral("ovk_sys.version") };
    const QString sql = input.text(0);
    try {
        const OraPreparedStatement prepared = prepareOraStatement(sql, catalog);
        FUZZ_CHECK(prepared.sourcePos.size() == size_t(prepared.sent.size()));
        for (int pos = -1; pos <= int(prepared.sent.size()) + 2; ++pos)
            prepared.sourceOffset(pos);
    } catch (const EOraError &) {
    }
    return 0;
}
