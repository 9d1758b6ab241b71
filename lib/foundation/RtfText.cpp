#include "lib/foundation/RtfText.h"

#include "platform/core/LineBreak.h"
#include "platform/win/winAnsi.h"

#include <QList>
#include <QSet>

namespace {

const QString kRtfStart = QStringLiteral("{\\rtf");

// --- writing ---------------------------------------------------------------------------------------------------

// The code page's byte for C, or -1 when the code page does not hold it.
int ansiByteOf(QChar c)
{
    // A character outside the code page may be converted to a substitute, so the byte counts only
    // if it converts back to the same character.
    const QByteArray bytes = ansiFromString(QString(c));
    if (bytes.size() != 1 || stringFromAnsi(bytes) != QString(c))
        return -1;
    return static_cast<unsigned char>(bytes.at(0));
}

void appendRtfChar(QString &out, QChar c)
{
    const char16_t code = c.unicode();
    if (c == u'\\' || c == u'{' || c == u'}') {
        out += u'\\';
        out += c;
    } else if (c == u'\t') {
        // The trailing space ends the control word, so that a following letter is not read as part
        // of it; readControlWord consumes it.
        out += QStringLiteral("\\tab ");
    } else if (code >= 0x20 && code < 0x7F) {
        out += c;
    } else if (const int byte = ansiByteOf(c); byte >= 0) {
        out += QStringLiteral("\\'%1").arg(byte, 2, 16, QLatin1Char('0'));
    } else {
        // RTF counts \u in signed 16 bits; the "?" stands in for readers without Unicode.
        out += QStringLiteral("\\u%1?").arg(static_cast<qint16>(code));
    }
}

QStringList linesOf(const QString &Text)
{
    QString unified = Text;
    // CR LF must be unified before single CRs, otherwise each CR LF would yield two line breaks.
    unified.replace(CRLF, QStringLiteral("\n"));
    unified.replace(u'\r', u'\n');
    return unified.split(u'\n');
}

// --- reading ---------------------------------------------------------------------------------------------------

// Destinations whose text is not part of the document.
const QSet<QString> &skippedDestinations()
{
    static const QSet<QString> names { QStringLiteral("fonttbl"), QStringLiteral("colortbl"),
        QStringLiteral("stylesheet"), QStringLiteral("info"), QStringLiteral("pict"), QStringLiteral("object"),
        QStringLiteral("header"), QStringLiteral("headerl"), QStringLiteral("headerr"), QStringLiteral("headerf"),
        QStringLiteral("footer"), QStringLiteral("footerl"), QStringLiteral("footerr"), QStringLiteral("footerf"),
        QStringLiteral("listtable"), QStringLiteral("listoverridetable"), QStringLiteral("revtbl"),
        QStringLiteral("rsidtbl"), QStringLiteral("generator"), QStringLiteral("fldinst"), QStringLiteral("themedata"),
        QStringLiteral("colorschememapping"), QStringLiteral("latentstyles"), QStringLiteral("datastore"),
        QStringLiteral("xmlnstbl"), QStringLiteral("filetbl") };
    return names;
}

class RtfReader {
public:
    explicit RtfReader(const QString &Rtf)
        : m_in(Rtf)
    {
    }

    QString read()
    {
        while (m_pos < m_in.size()) {
            const QChar c = m_in.at(m_pos++);
            if (c == u'{')
                m_groups.append(m_groups.isEmpty() ? Group() : m_groups.last());
            else if (c == u'}')
                closeGroup();
            else if (c == u'\\')
                readControl();
            else if (c != u'\r' && c != u'\n')
                emitChar(c);
        }
        // Only a paragraph mark with no output after it is removed: "a\par" reads as "a",
        // "a\par\par" as "a" and one line break. A closing \line stays.
        if (m_endsWithPar)
            m_out.chop(CRLF.size());
        return m_out;
    }

private:
    struct Group {
        bool skip = false;
        int uc = 1;
    };

    bool skipping() const { return !m_groups.isEmpty() && m_groups.last().skip; }

    void closeGroup()
    {
        if (!m_groups.isEmpty())
            m_groups.removeLast();
        m_pendingSkip = 0;
    }

    // A character of the document; one of those that stand in for the last \u is dropped instead.
    void emitChar(QChar c)
    {
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        if (skipping())
            return;
        m_out += c;
        m_endsWithPar = false;
    }

    void emitBreak(bool Paragraph)
    {
        if (skipping())
            return;
        m_out += CRLF;
        m_endsWithPar = Paragraph;
    }

    void readControl()
    {
        if (m_pos >= m_in.size())
            return;
        const QChar c = m_in.at(m_pos);
        if (c.isLetter() && c.unicode() < 0x80) {
            readControlWord();
            return;
        }
        ++m_pos;
        if (c == u'\'')
            readHexByte();
        else if (c == u'*')
            markSkipped();
        else if (c == u'\\' || c == u'{' || c == u'}')
            emitChar(c);
        else if (c == u'~')
            emitChar(QChar(0x00A0));
        else if (c == u'_')
            emitChar(u'-');
        else if (c == u'\r' || c == u'\n')
            controlWord(QStringLiteral("par"), false, 0);
        else if (m_pendingSkip > 0)
            --m_pendingSkip;
    }

    void readHexByte()
    {
        const QString hex = m_in.mid(m_pos, 2);
        bool ok = false;
        const int byte = hex.toInt(&ok, 16);
        if (!ok || hex.size() != 2)
            return;
        // The position moves only past two valid digits; after anything else, reading goes on
        // right behind the quote.
        m_pos += 2;
        const QString decoded = stringFromAnsi(QByteArray(1, static_cast<char>(byte)));
        if (!decoded.isEmpty())
            emitChar(decoded.at(0));
    }

    void readControlWord()
    {
        const int start = m_pos;
        while (m_pos < m_in.size() && m_in.at(m_pos).unicode() < 0x80 && m_in.at(m_pos).isLetter())
            ++m_pos;
        const QString word = m_in.mid(start, m_pos - start);
        const int numberStart = m_pos;
        if (m_pos < m_in.size() && m_in.at(m_pos) == u'-')
            ++m_pos;
        while (m_pos < m_in.size() && m_in.at(m_pos).isDigit() && m_in.at(m_pos).unicode() < 0x80)
            ++m_pos;
        bool hasNumber = false;
        const int number = m_in.mid(numberStart, m_pos - numberStart).toInt(&hasNumber);
        // Just one space belongs to the control word: "\fs16 " gives the word "fs" and the number
        // 16, and a second space would be text.
        if (m_pos < m_in.size() && m_in.at(m_pos) == u' ')
            ++m_pos;
        controlWord(word, hasNumber, number);
    }

    void controlWord(const QString &Word, bool HasNumber, int Number)
    {
        if (Word == QLatin1String("u") && HasNumber) {
            emitChar(QChar(static_cast<char16_t>(Number < 0 ? Number + 0x10000 : Number)));
            m_pendingSkip = m_groups.isEmpty() ? 1 : m_groups.last().uc;
            return;
        }
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        if (Word == QLatin1String("uc") && HasNumber && !m_groups.isEmpty())
            m_groups.last().uc = qMax(0, Number);
        else if (Word == QLatin1String("par") || Word == QLatin1String("line"))
            emitBreak(Word == QLatin1String("par"));
        else if (Word == QLatin1String("tab"))
            emitChar(u'\t');
        else if (Word == QLatin1String("bin") && HasNumber)
            m_pos = qMin<qsizetype>(m_in.size(), m_pos + qMax(0, Number));
        else if (skippedDestinations().contains(Word))
            markSkipped();
    }

    void markSkipped()
    {
        // Marks just the innermost group; groups opened inside it inherit the mark, and it ends
        // with the closing brace.
        if (!m_groups.isEmpty())
            m_groups.last().skip = true;
    }

    // A reference, so the string passed in must outlive the reader.
    const QString &m_in;
    qsizetype m_pos = 0;
    QList<Group> m_groups;
    int m_pendingSkip = 0;
    bool m_endsWithPar = false;
    QString m_out;
};

} // namespace

bool isRtfText(const QString &Text)
{
    return Text.trimmed().startsWith(kRtfStart);
}

QString plainTextToRtf(const QString &Text)
{
    QString out
        = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}")
        + CRLF + QStringLiteral("\\pard\\f0\\fs16 ");
    for (const QString &line : linesOf(Text)) {
        for (const QChar c : line)
            appendRtfChar(out, c);
        // The last line gets its mark too, so empty text becomes one \par, which reads back as
        // empty.
        out += QStringLiteral("\\par") + CRLF;
    }
    out += u'}';
    return out;
}

QString rtfToPlainText(const QString &Rtf)
{
    if (!isRtfText(Rtf))
        return Rtf;
    return RtfReader(Rtf).read();
}
