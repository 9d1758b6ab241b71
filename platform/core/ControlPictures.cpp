/*
 * Replaces control characters one for one, so ESC (0x1B) becomes U+241B.
 */
#include "platform/core/ControlPictures.h"

QString withControlPictures(QString Text)
{
    // Must come first: the loop would turn the CR of a pair into U+240D.
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar &c : Text) {
        const char16_t u = c.unicode();
        if (u == u'\t' || u == u'\n')
            continue;
        if (u < 0x20)
            c = QChar(char16_t(0x2400 + u));
        else if (u == 0x7F)
            c = QChar(char16_t(0x2421));
        else if (u >= 0x80 && u <= 0x9F)
            c = QChar(QChar::ReplacementCharacter);
    }
    return Text;
}
