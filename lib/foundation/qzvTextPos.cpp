/*
 * Tests and converts small texts, reads and writes text files, and finds positions in SQL-like
 * text while passing over literals and brackets. The three outside searches share posOutside,
 * which proposes candidates from left to right and lets one OutsideScan judge them, so the text is
 * counted through once. posWord adds whole-word matching to a search handed over as a function
 * pointer. strPosCharOutside looks for single characters and tracks literals and bracket depth
 * itself. Inside the functions positions are 0-based indexes; 1 is added on return.
 */
#include "lib/foundation/qzvTextPos.h"

#include "lib/foundation/PrefixSuffix.h"
#include "platform/core/Exception.h"
#include "platform/core/SystemCase.h"
#include "platform/win/winAnsi.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cstdlib>

namespace {

bool isGermanLetter(QChar ch)
{
    return QStringView(u"ÄÖÜßäöü").contains(ch);
}

bool isPrintableAscii(QChar ch)
{
    return ch.unicode() >= 0x20 && ch.unicode() <= 0x7E;
}

// With blankOthers a rejected character becomes one blank, so the result is as long as the text
// and positions stay valid; otherwise the result can be shorter.
QString filterChars(const QString &text, bool blankOthers, bool (*keep)(QChar))
{
    QString result;
    result.reserve(text.size());
    for (const QChar ch : text) {
        if (keep(ch))
            result += ch;
        else if (blankOthers)
            result += u' ';
    }
    return result;
}

// --- The outside searches ---------------------------------------------------------------------------------------

enum class Outside { BracketsAndQuotes, Quotes, Brackets };

// Counts quotes and brackets from the text's start up to a candidate position; dollar-quoted bodies are
// passed over as a whole when quotes matter.
class OutsideScan {
public:
    OutsideScan(const QString &text, Outside mode)
        : m_text(text)
        , m_mode(mode)
    {
    }

    // True when the occurrence at index `at` stands outside, its own first character counted.
    bool passes(qsizetype at)
    {
        // The counters only move forward, so one scan must be asked about ascending positions.
        advanceTo(at);
        // A body that ends beyond the candidate contains it. A candidate that is itself the
        // opening $ is not caught here, since advanceTo stops before reading it.
        if (m_dollarEnd > at)
            return false;
        const QChar ch = m_text.at(at);
        // In "(a)" a search for ")" passes at index 2 with one bracket of each kind, while "(" at
        // index 0 fails with one against none.
        const int quotes = m_quotes + (ch == u'\'' ? 1 : 0);
        const int open = m_open + (ch == u'(' ? 1 : 0);
        const int close = m_close + (ch == u')' ? 1 : 0);
        const bool quotesEven = quotes % 2 == 0;
        const bool bracketsBalanced = open == close;
        switch (m_mode) {
        case Outside::BracketsAndQuotes:
            return quotesEven && bracketsBalanced;
        case Outside::Quotes:
            return quotesEven;
        case Outside::Brackets:
            return bracketsBalanced;
        }
        return false;
    }

private:
    void advanceTo(qsizetype at)
    {
        while (m_pos < at) {
            // Inside a body the position jumps to its end, or just to the candidate when that
            // comes first; m_dollarEnd then still lies beyond it and passes() rejects it.
            if (m_dollarEnd > m_pos) {
                m_pos = std::min(m_dollarEnd, at);
                continue;
            }
            // A $ can open a body only while the quotes so far are even, that is outside a
            // literal. In Brackets mode bodies are not skipped, so brackets in them count.
            const QChar ch = m_text.at(m_pos);
            if (ch == u'\'')
                ++m_quotes;
            else if (ch == u'(')
                ++m_open;
            else if (ch == u')')
                ++m_close;
            else if (ch == u'$' && m_mode != Outside::Brackets && m_quotes % 2 == 0)
                m_dollarEnd = dollarQuoteEnd(m_text, m_pos);
            ++m_pos;
        }
    }

    // Held by reference, so the text must outlive the scan.
    const QString &m_text;
    const Outside m_mode;
    qsizetype m_pos = 0;
    // Index behind the last body found; a value not above m_pos means that no body is open.
    qsizetype m_dollarEnd = -1;
    int m_quotes = 0;
    int m_open = 0;
    int m_close = 0;
};

int posOutside(const QString &text, const QString &sub, Outside mode)
{
    if (text.isEmpty() || sub.isEmpty())
        return 0;
    // With one copy of Sub appended the search always ends on a hit; that copy means "not found", and so does a
    // hit that runs into it.
    const QString shortened = strTrimRightStr(text, sub, 0);
    const QString extended = shortened + sub;
    OutsideScan scan(extended, mode);
    // For "(a,b)," and "," the shortened text is "(a,b)" with length 5. The hit at index 2 is
    // inside the bracket and fails, the next one at index 5 is the appended copy and ends the
    // loop, and the result is 6.
    for (qsizetype at = extended.indexOf(sub, 0, Qt::CaseInsensitive); at >= 0 && at + sub.size() <= shortened.size();
         at = extended.indexOf(sub, at + 1, Qt::CaseInsensitive)) {
        if (scan.passes(at))
            return int(at) + 1;
    }
    return int(shortened.size()) + 1;
}

// --- Whole words ------------------------------------------------------------------------------------------------

bool isWordDelimiter(QChar ch, bool dotAndBar)
{
    return QStringView(u" ;(),\r\n").contains(ch) || (dotAndBar && (ch == u'.' || ch == u'|'));
}

int posWord(const QString &word, const QString &text, int (*search)(const QString &, const QString &), bool dotAndBar)
{
    // Both texts are lowered up front because plainPos and the comparison below are
    // case-sensitive.
    const QString w = strLowerSys(word);
    const QString t = strLowerSys(text);
    if (w.isEmpty())
        return 0;
    qsizetype from = 0;
    while (from < t.size()) {
        // The search sees just the rest, so its quote and bracket counts start anew at from.
        const int found = search(t.mid(from), w);
        if (found <= 0)
            return 0;
        // The search result is 1-based within the rest: from 3 and found 2 give index 4 in the
        // whole text.
        const qsizetype at = from + found - 1;
        const qsizetype behind = at + w.size();
        // The searches answer "not found" with a position where the word does not stand.
        if (behind > t.size() || QStringView(t).mid(at, w.size()) != w)
            return 0;
        const bool startsWord = at == 0 || isWordDelimiter(t.at(at - 1), dotAndBar);
        const bool endsWord = behind == t.size() || isWordDelimiter(t.at(behind), dotAndBar);
        if (startsWord && endsWord)
            return int(at) + 1;
        // Going on behind the rejected hit always advances, as w is not empty. For "ab" in "xab
        // ab" the hit at index 1 fails on the x, the search resumes at 3 and the result is 5.
        from = behind;
    }
    return 0;
}

int plainPos(const QString &text, const QString &sub)
{
    return int(text.indexOf(sub)) + 1;
}

} // namespace

// --- Tests and conversions --------------------------------------------------------------------------------------

bool IsEmptyText(const QString &text)
{
    // True for an empty text as well. Every character up to the blank counts as empty, so tabs and
    // line breaks do too.
    return std::all_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.unicode() <= u' '; });
}

bool IsEmptyMemoText(const QString &text)
{
    return IsEmptyText(QString(text).remove(QStringLiteral("\r\n")));
}

bool IsEmptyID(const QString &text)
{
    // Blanks are removed everywhere, not just at the ends: " - 5" becomes "-5" and counts as no
    // key.
    const QString key = QString(text).remove(u' ');
    return key.isEmpty() || key.startsWith(u'-');
}

bool StrToBool01(const QString &text)
{
    // Looks at the first character alone: "1x" is true, " 1" and "" are false.
    return text.startsWith(u'1');
}

QString BoolToStr01(bool flag)
{
    return flag ? QStringLiteral("1") : QStringLiteral("0");
}

bool IntToBool(int value)
{
    return value != 0;
}

int BoolToInt(bool flag)
{
    return flag ? 1 : 0;
}

// Both texts are evaluated before the call, unlike with the ?: operator, so neither argument may
// rely on the flag.
QString IifStr(bool flag, const QString &trueText, const QString &falseText)
{
    return flag ? trueText : falseText;
}

int IifInt(bool flag, int trueValue, int falseValue)
{
    return flag ? trueValue : falseValue;
}

QString strIfEmpty(const QString &text, const QString &defaultText)
{
    return IsEmptyText(text) ? defaultText : text;
}

QString strNvl(const QString &text, const QString &defaultText)
{
    return strIfEmpty(text, defaultText);
}

QString DefaultIfEmpty(QString &text, const QString &defaultText)
{
    // Changes the caller's variable too; a text of blanks alone is replaced like an empty one.
    text = strIfEmpty(text, defaultText);
    return text;
}

int IntIfZero(int value, int defaultValue)
{
    return value == 0 ? defaultValue : value;
}

QString strCopy(const QString &text, int from, int count)
{
    // QString::mid takes a negative count as "up to the end", so it must not get through.
    if (count <= 0)
        return QString();
    return text.mid(std::max(from, 1) - 1, count);
}

int strPosSub(const QString &text, const QString &sub)
{
    // An empty Sub would be found at index 0 and reported as position 1.
    return sub.isEmpty() ? 0 : plainPos(text, sub);
}

QString strValidChars(const QString &text, bool blankOthers)
{
    return filterChars(text, blankOthers,
        [](QChar ch) { return ch == u'\n' || ch == u'\r' || isPrintableAscii(ch) || isGermanLetter(ch); });
}

QString strPrintableOnly(const QString &text, bool blankOthers)
{
    return filterChars(text, blankOthers, isPrintableAscii);
}

// --- Lists ------------------------------------------------------------------------------------------------------

// --- Files ------------------------------------------------------------------------------------------------------

QString TextFromFileBytes(const QByteArray &bytes)
{
    // Bytes without a mark fall through to the ANSI decoding, even if they are UTF-8.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // decode() returns a lazy object that refers to the decoder and the bytes. It has to become a
    // QString within this statement, while both temporaries still exist.
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    return stringFromAnsi(bytes);
}

bool FileReadText(const QString &fileName, QString &text)
{
    // Cleared first, so the caller holds no old text when the file is missing or an exception
    // leaves the function.
    text.clear();
    QFile file(fileName);
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly))
        throw EovkException(QStringLiteral("Datei \"%1\" kann nicht geöffnet werden.").arg(fileName));
    // readAll reports no failure by itself; only error() tells a broken read from a short file.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EovkException(QStringLiteral("Datei \"%1\" kann nicht gelesen werden.").arg(fileName));
    text = TextFromFileBytes(bytes);
    // False also comes back for an existing file without text, so it does not prove that the file
    // is missing.
    return !text.isEmpty();
}

QString FileToStr(const QString &fileName)
{
    QString text;
    FileReadText(fileName, text);
    return text;
}

void FileAppendLine(const QString &fileName, const QString &text)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append))
        throw EovkException(QStringLiteral("Datei \"%1\" kann nicht geöffnet werden.").arg(fileName));
    // The file is opened without the Text flag, so these two bytes are written unchanged on every
    // platform.
    const QByteArray line = ansiFromString(text) + "\r\n";
    // The flush brings errors of the buffered write to light here, where they can still be raised;
    // the destructor could not report them.
    if (file.write(line) != line.size() || !file.flush())
        throw EovkException(QStringLiteral("Datei \"%1\" kann nicht geschrieben werden.").arg(fileName));
}

// --- Positions --------------------------------------------------------------------------------------------------

int strPosNth(const QString &text, const QString &sub, int n)
{
    if (sub.isEmpty())
        return 0;
    // Both starts lie one step outside the text, so the first round can reach its last or first
    // character. For "a-b-c", "-" and -2 the index goes from 5 to 3 to 1, and the result is 2.
    qsizetype at = n < 0 ? text.size() : -1;
    const qint64 count = std::max<qint64>(std::abs(qint64(n)), 1); // -INT_MIN does not fit an int
    for (qint64 i = 0; i < count; ++i) {
        // At index 0 nothing is left in front, and lastIndexOf would take -1 as a start counted
        // from the end.
        if (n < 0)
            at = at > 0 ? text.lastIndexOf(sub, at - 1, Qt::CaseInsensitive) : -1;
        else
            at = text.indexOf(sub, at + 1, Qt::CaseInsensitive);
        if (at < 0)
            return 0;
    }
    return int(at) + 1;
}

int strCount(const QString &text, const QString &sub)
{
    if (sub.isEmpty())
        return 0;
    int count = 0;
    // Each search starts one character further on, so "aa" is counted twice in "aaa".
    for (qsizetype at = text.indexOf(sub, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(sub, at + 1, Qt::CaseInsensitive))
        ++count;
    return count;
}

bool strInText(const QString &sub, const QString &text)
{
    return !sub.isEmpty() && text.contains(sub, Qt::CaseInsensitive);
}

int strPosOutside(const QString &text, const QString &sub)
{
    return posOutside(text, sub, Outside::BracketsAndQuotes);
}

int strPosOutsideQuotes(const QString &text, const QString &sub)
{
    return posOutside(text, sub, Outside::Quotes);
}

int strPosOutsideBrackets(const QString &text, const QString &sub)
{
    return posOutside(text, sub, Outside::Brackets);
}

int strPosCharOutside(const QString &chars, const QString &text, bool ignoreQuotedBrackets)
{
    const qsizetype length = text.size();
    int depth = 0;
    bool inLiteral = false;
    for (qsizetype i = 0; i < length; ++i) {
        const QChar ch = text.at(i);
        const bool bracket = ch == u'(' || ch == u')';
        // Without ignoreQuotedBrackets a bracket inside a literal changes the depth as well.
        // Brackets in a dollar-quoted body never do, since the body is jumped over.
        if (bracket && (!inLiteral || !ignoreQuotedBrackets))
            depth += ch == u'(' ? 1 : -1;
        if (inLiteral) {
            if (ch != u'\'')
                continue;
            // Nothing follows a quote at the end of the text; returning here also keeps the look
            // at i + 1 within bounds.
            if (i == length - 1)
                return 0;
            // A doubled quote stands for one quote inside the literal, so both are passed over and
            // the literal goes on.
            if (text.at(i + 1) == u'\'')
                ++i;
            else
                inLiteral = false;
        } else if (ch == u'\'') {
            inLiteral = true;
        } else if (const qsizetype end = dollarQuoteEnd(text, i); end > 0) {
            // The loop's own increment then lands on the first character behind the body.
            i = end - 1;
        } else if (!bracket && depth <= 0 && chars.contains(ch, Qt::CaseInsensitive)) {
            // In "f(a,b),c" the comma at position 4 has depth 1 and the one at 7 has depth 0, so 7
            // is returned. A surplus ")" makes the depth negative, which still counts as outside.
            return int(i) + 1;
        }
    }
    return 0;
}

int strPosWordEx(const QString &word, const QString &text)
{
    return posWord(word, text, strPosOutside, false);
}

int strPosWordOutsideQuotes(const QString &word, const QString &text)
{
    return posWord(word, text, strPosOutsideQuotes, true);
}

int strPosWord(const QString &word, const QString &text)
{
    return posWord(word, text, plainPos, true);
}

bool IsWordChar(QChar ch)
{
    const char16_t c = ch.unicode();
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$'
        || c == u'-' || isGermanLetter(ch);
}

int strCountWordChars(const QString &text, int index)
{
    if (index < 1)
        return 0;
    int count = 0;
    // Index is 1-based: in "ab cd" index 4 gives 2, index 3 gives 0, and so does one behind the
    // end.
    for (qsizetype i = index - 1; i < text.size() && IsWordChar(text.at(i)); ++i)
        ++count;
    return count;
}

// --- Freeing ----------------------------------------------------------------------------------------------------

void FreeComponent(QObject *component)
{
    // The caller's pointer keeps its old value, unlike with FreeObj. A null pointer is allowed.
    delete component;
}
