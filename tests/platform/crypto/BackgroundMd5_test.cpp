// The digest computed beside the writer equals the one of the whole text, whatever happens to the pieces after.
#include "platform/crypto/BackgroundMd5.h"

#include <gtest/gtest.h>

using namespace ovkCrypto;

namespace {

TEST(BackgroundMd5, PiecesGiveTheDigestOfTheWholeText)
{
    QByteArray whole;
    BackgroundMd5 digest;
    QByteArray piece;
    for (int i = 0; i < 2000; ++i) {
        // The caller reuses its piece at once; the digest keeps what was handed over.
        piece.resize(0);
        piece.append(QByteArray::number(i).repeated(i % 50 + 1));
        digest.add(piece);
        whole += piece;
        piece.fill('x');
    }
    digest.add(QByteArray());
    EXPECT_EQ(digest.result(), md5(whole));
}

TEST(BackgroundMd5, NoPiecesGiveTheDigestOfNothing)
{
    BackgroundMd5 digest;
    EXPECT_EQ(digest.result(), md5(QByteArray()));
}

} // namespace
