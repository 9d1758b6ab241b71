// The regular-expression wrapper: any pattern compiles or raises ERegExError, and no match or replacement splits
// a character (no replacement character appears that the inputs did not hold).

#include "lib/foundation/ovkRegEx.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

bool holdsReplacementChar(const QString &text)
{
    return text.contains(QChar(QChar::ReplacementCharacter));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzInput input(data, size);
    const QString pattern = input.text(0);
    const QString replacement = input.text(1);
    const QString subject = input.text(2);
    const bool clean = !holdsReplacementChar(pattern) && !holdsReplacementChar(replacement)
        && !holdsReplacementChar(subject) && pattern.isValidUtf16() && replacement.isValidUtf16()
        && subject.isValidUtf16();
    try {
        int count = 0;
        const QString replaced
            = RegExReplaceCount(pattern, replacement, subject, count, input.flag(1), input.flag(2) ? 3 : -1);
        FUZZ_CHECK(!clean || !holdsReplacementChar(replaced));
        TPReg_Strings groups;
        if (RegExMatch(pattern, subject, groups, input.flag(1), int(input.number(3))) == 1 && clean) {
            for (const QString &group : groups)
                FUZZ_CHECK(!holdsReplacementChar(group));
        }
    } catch (const ERegExError &) {
    }
    return 0;
}
