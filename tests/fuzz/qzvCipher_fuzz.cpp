// The uu-decoder: any text decodes without reading outside it, and what the encoder writes decodes to the same
// bytes.

#include "lib/foundation/qzvCipher.h"
#include "platform/core/Exception.h"
#include "tests/fuzz/FuzzInput.h"

#include <QBuffer>

namespace {

QByteArray throughStreams(const QByteArray &bytes, bool encode)
{
    QByteArray source = bytes;
    QBuffer in(&source);
    in.open(QIODevice::ReadOnly);
    QByteArray result;
    QBuffer out(&result);
    out.open(QIODevice::WriteOnly);
    if (encode)
        UUEncodeStream(in, out);
    else
        UUDecodeStream(in, out, source.size());
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzInput input(data, size);
    const QString text = input.text(0);
    const QByteArray raw(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        UUDecodeString(text, input.flag(1));
        UUDecodeStr(text, !input.flag(1));
        throughStreams(raw, false);
    } catch (const Exception &) { // "Ungültige UU-Source."
    }
    FUZZ_CHECK(throughStreams(throughStreams(raw, true), false) == raw);
    return 0;
}
