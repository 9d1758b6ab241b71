// The script splitter: every unit is a piece of the script at its own offset.

#include "platform/odac/OraStatement.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzInput input(data, size);
    const QString script = input.text(0);
    for (const OraScriptUnit &unit : splitOraScript(script))
        FUZZ_CHECK(unit.start >= 0 && script.mid(unit.start, unit.text.size()) == unit.text);
    return 0;
}
