/*
 * Wraps PCRE2 for searching and replacing in text held as UTF-8, with a class that keeps state
 * between calls and free functions for one-off jobs. TovkRegEx forwards to its Engine, which
 * compiles the pattern on the first search after a change and keeps the offsets of the last match
 * together with the text they belong to. A search must succeed before groups, offsets or a
 * replacement can be asked for; otherwise ERegExError is thrown. Start is a 1-based byte position
 * that each match and each replacement moves on, which is what lets MatchAgain and the replace
 * loops walk through a text.
 */
#include "lib/foundation/ovkRegEx.h"

#include "lib/foundation/qzvStrings.h"

// Must stand before the include: it maps the unsuffixed pcre2 names to the 8-bit library, whose
// code units are the bytes of a QByteArray.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <vector>

namespace {

// Both texts are stored as UTF-8 bytes, hence the fromUtf8 wherever they are thrown.
const char *const kNoPattern = "Ein in RegEx angegebener regulärer Ausdruck ist erforderlich";
const char *const kNoMatch = "Übereinstimmung erforderlich";

QString engineMessage(int errorCode)
{
    // With 8-bit code units sizeof equals the number of units the call expects. A negative result
    // means an unknown code or too small a buffer; the bare number is shown then.
    PCRE2_UCHAR buffer[256];
    const int length = pcre2_get_error_message(errorCode, buffer, sizeof(buffer));
    return length < 0 ? QString::number(errorCode) : QString::fromUtf8(reinterpret_cast<const char *>(buffer), length);
}

uint32_t compileOptions(TRegExOptions options)
{
    // "\C" would match one byte inside a UTF-8 character and split it.
    uint32_t result = PCRE2_UTF | PCRE2_NEVER_BACKSLASH_C;
    const std::pair<TRegExOption, uint32_t> map[] = {
        { preCaseLess, PCRE2_CASELESS },
        { preMultiLine, PCRE2_MULTILINE },
        { preSingleLine, PCRE2_DOTALL },
        { preExtended, PCRE2_EXTENDED },
        { preAnchored, PCRE2_ANCHORED },
        { preUnGreedy, PCRE2_UNGREEDY },
        { preNoAutoCapture, PCRE2_NO_AUTO_CAPTURE },
    };
    for (const auto &[option, flag] : map) {
        if (options.testFlag(option))
            result |= flag;
    }
    return result;
}

bool isUtf8Continuation(char byte)
{
    // Continuation bytes have the form 10xxxxxx. In "ä" (C3 A4) the test is false for C3 and true
    // for A4, so only A4 counts as the inside of a character.
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The step behind an empty match: one whole UTF-8 character, and a CR LF pair as a whole because the engine
// takes it as one line end (between CR and LF "$" would match once more). 1 at the end of the text.
int stepAfterEmptyMatch(const QByteArray &text, qsizetype offset)
{
    if (text.mid(offset, 2) == "\r\n")
        return 2;
    qsizetype next = offset + 1;
    while (next < text.size() && isUtf8Continuation(text.at(next)))
        ++next;
    return int(next - offset);
}

} // namespace

// The engine side of a regular expression: pattern, subject and last match, all in UTF-8.
class TovkRegEx::Engine {
public:
    ~Engine() { discardCompiled(); }

    // Code and match data belong together and go together. The null pointers make the next search
    // compile again and let this be called repeatedly, as both free functions accept null.
    void discardCompiled()
    {
        pcre2_match_data_free(matchData);
        pcre2_code_free(code);
        matchData = nullptr;
        code = nullptr;
    }

    void compile()
    {
        if (pattern.isEmpty())
            throw ERegExError(QString::fromUtf8(kNoPattern));
        discardCompiled();
        pcre2_compile_context *context = pcre2_compile_context_create(nullptr);
        // Any Unicode line end counts, including CR, LF and CR LF as one. This decides where "^"
        // and "$" match in multi-line mode and where "." stops; stepAfterEmptyMatch relies on it
        // for CR LF.
        pcre2_set_newline(context, PCRE2_NEWLINE_ANY);
        int errorCode = 0;
        PCRE2_SIZE errorOffset = 0;
        code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.constData()), PCRE2_SIZE(pattern.size()),
            compileOptions(options), &errorCode, &errorOffset, context);
        // The context is needed during compilation only, so it is released before the error check,
        // which may leave by exception.
        pcre2_compile_context_free(context);
        if (!code) {
            throw ERegExError(QStringLiteral("Fehler in regulärem Ausdruck bei Offset %1: %2")
                                  .arg(qulonglong(errorOffset))
                                  .arg(engineMessage(errorCode)));
        }
        // Sized from the pattern, so it has room for every group and a successful match never
        // returns 0 for "too few slots". search relies on that when it calculates with rc.
        matchData = pcre2_match_data_create_from_pattern(code, nullptr);
    }

    // Searches from a 0-based byte offset; afterwards start stands behind the match.
    bool search(qsizetype offset)
    {
        // Cleared first, so that a failed search or an exception leaves no old match behind.
        found = false;
        if (!code)
            compile();
        // An offset equal to the size is still searched, since "$" or an empty pattern part can
        // match at the very end. Only beyond that is there nothing left, which is also how a loop
        // over empty matches ends.
        if (offset > subject.size())
            return false;
        // An offset inside a character would be undefined behaviour with the check switched off.
        if (offset < subject.size() && isUtf8Continuation(subject.at(offset)))
            throw ERegExError(engineMessage(PCRE2_ERROR_BADUTFOFFSET));
        // The subject comes from toUtf8, so the engine need not validate the whole text again for
        // each search of a loop.
        const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.constData()), PCRE2_SIZE(subject.size()),
            PCRE2_SIZE(offset), PCRE2_NO_UTF_CHECK, matchData, nullptr);
        if (rc == PCRE2_ERROR_NOMATCH)
            return false;
        if (rc < 0)
            throw ERegExError(engineMessage(rc));
        const PCRE2_SIZE *vector = pcre2_get_ovector_pointer(matchData);
        // Copied because the next search overwrites the engine's vector and discardCompiled frees
        // it. matchSubject likewise keeps the searched text, so groups stay readable after Replace
        // has changed the subject.
        ovector.assign(vector, vector + 2 * rc);
        matchSubject = subject;
        // rc is the highest group that took part, plus one. For "(a)|(b)" the text "b" gives rc 3
        // and groupCount 2 with group 1 unset, while "a" gives rc 2 and groupCount 1.
        groupCount = rc - 1;
        found = true;
        replaced = false;
        // Example: "b" in "abc" matches bytes 1 to 2, so start becomes 3 and MatchAgain goes on at
        // offset 2, the "c". An empty match at the end of "abc" gives 3 + 1 + 1 = 5, and offset 4
        // lies beyond the text.
        const qsizetype end = qsizetype(ovector[1]);
        // After an empty match move on by one whole character: a byte step could land inside an umlaut.
        start = int(end) + 1 + (ovector[0] == ovector[1] ? stepAfterEmptyMatch(subject, end) : 0);
        return true;
    }

    // How the whole subject fits the pattern: matched from its first to its last byte, or a beginning that more
    // input could complete. The end anchor is part of the pattern here, because the engine takes no end anchor
    // with partial matching and would otherwise stop at the first complete match of a shorter beginning.
    TRegExFit fitWhole()
    {
        // The check uses a compiled pattern of its own and leaves the one for searching alone, but
        // the last match is given up: reading groups afterwards throws.
        found = false;
        if (pattern.isEmpty())
            throw ERegExError(QString::fromUtf8(kNoPattern));
        // The group keeps alternatives together: without it "a|bc" would tie the end anchor to
        // "bc" alone.
        const QByteArray whole = "(?:" + pattern + ")\\z";
        int errorCode = 0;
        PCRE2_SIZE errorOffset = 0;
        pcre2_code *wholeCode = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(whole.constData()), PCRE2_SIZE(whole.size()),
            compileOptions(options) | PCRE2_ANCHORED, &errorCode, &errorOffset, nullptr);
        if (!wholeCode)
            throw ERegExError(engineMessage(errorCode));
        pcre2_match_data *data = pcre2_match_data_create_from_pattern(wholeCode, nullptr);
        const auto run = [&](uint32_t matchOptions) {
            return pcre2_match(wholeCode, reinterpret_cast<PCRE2_SPTR>(subject.constData()), PCRE2_SIZE(subject.size()),
                0, matchOptions, data, nullptr);
        };
        // The complete match is tried first because the hard partial mode prefers a partial result
        // as soon as it reaches the end of the text. With "\d{2,4}", "12" would then count as
        // Partial. As written, "12" gives Whole, "1" gives Partial and "1x" gives None.
        const int complete = run(0);
        const int partial = complete >= 0 ? complete : run(PCRE2_PARTIAL_HARD);
        // Everything is released before the results are judged, because one of the branches below
        // throws.
        pcre2_match_data_free(data);
        pcre2_code_free(wholeCode);
        if (complete >= 0)
            return TRegExFit::Whole;
        if (partial == PCRE2_ERROR_PARTIAL)
            return TRegExFit::Partial;
        if (partial < 0 && partial != PCRE2_ERROR_NOMATCH)
            throw ERegExError(engineMessage(partial));
        return TRegExFit::None;
    }

    void requireMatch() const
    {
        if (!found)
            throw ERegExError(QString::fromUtf8(kNoMatch));
    }

    QString group(int index) const
    {
        requireMatch();
        // A group that does not exist and one that took no part in the match both give an empty
        // string; the negative error code from groupNumber ends here too.
        if (index < 0 || index > groupCount || ovector[2 * index] == PCRE2_UNSET)
            return QString();
        const auto begin = qsizetype(ovector[2 * index]);
        return QString::fromUtf8(matchSubject.mid(begin, qsizetype(ovector[2 * index + 1]) - begin));
    }

    // Counts the groups written in the pattern, whereas groupCount depends on the last match.
    int captureCount() const
    {
        uint32_t count = 0;
        if (code)
            pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &count);
        return int(count);
    }

    int groupNumber(const QString &name) const
    {
        bool isNumber = false;
        const int number = name.toInt(&isNumber);
        if (isNumber)
            return number;
        // An unknown name yields a negative error code, which group() turns into an empty string.
        const QByteArray utf8 = name.toUtf8();
        return pcre2_substring_number_from_name(code, reinterpret_cast<PCRE2_SPTR>(utf8.constData()));
    }

    // "$n", "\n", "${name}" and "\{name}" stand for a group, "$$" and "\\" for the character itself.
    QString expand(const QString &text) const
    {
        QString result;
        const qsizetype length = text.size();
        qsizetype i = 0;
        while (i < length) {
            const QChar c = text.at(i);
            const QChar next = i + 1 < length ? text.at(i + 1) : QChar();
            // A "$" or "\" at the end of the text has nothing to introduce and is kept as it is.
            if ((c != u'$' && c != u'\\') || next.isNull()) {
                result += c;
                ++i;
            } else if (next == c) {
                result += c;
                i += 2;
            } else if (next.isDigit()) {
                int number = next.digitValue();
                i += 2;
                // A second digit belongs to the number only if the pattern has that many groups:
                // "$12" is group 12 with twelve groups, but group 1 followed by "2" with five.
                // "${1}2" forces the latter.
                if (i < length && text.at(i).isDigit() && number * 10 + text.at(i).digitValue() <= captureCount())
                    number = number * 10 + text.at(i++).digitValue();
                result += group(number);
            } else if (next == u'{' && text.indexOf(u'}', i + 2) > 0) {
                // The braces may hold a number or a name. Without a closing brace the text is
                // taken literally by the last branch.
                const qsizetype close = text.indexOf(u'}', i + 2);
                result += group(groupNumber(text.mid(i + 2, close - i - 2)));
                i = close + 1;
            } else {
                result += c;
                ++i;
            }
        }
        return result;
    }

    QByteArray pattern;
    TRegExOptions options;
    QByteArray subject;
    QByteArray replacement;
    int start = 1;
    pcre2_code *code = nullptr;
    pcre2_match_data *matchData = nullptr;
    // The last match: its offsets refer to the subject as it was when it matched.
    bool found = false;
    bool replaced = false;
    int groupCount = 0;
    std::vector<PCRE2_SIZE> ovector;
    QByteArray matchSubject;
};

TovkRegEx::TovkRegEx()
    : m_engine(std::make_unique<Engine>())
{
}

// Defined here because the unique_ptr needs the complete Engine to delete it.
TovkRegEx::~TovkRegEx() = default;

void TovkRegEx::Compile()
{
    m_engine->compile();
}

bool TovkRegEx::FoundMatch() const
{
    return m_engine->found;
}

bool TovkRegEx::Compiled() const
{
    return m_engine->code != nullptr;
}

QString TovkRegEx::GetGroup(int AIndex) const
{
    return m_engine->group(AIndex);
}

int TovkRegEx::GroupCount() const
{
    m_engine->requireMatch();
    return m_engine->groupCount;
}

QString TovkRegEx::MatchedExpression() const
{
    return GetGroup(0);
}

int TovkRegEx::MatchedOffset() const
{
    m_engine->requireMatch();
    // Counted in bytes, not characters: in "äb" the "b" is at 3. It refers to the text that was
    // searched, even after Replace.
    return int(m_engine->ovector[0]) + 1;
}

TovkRegExReplaceEvent TovkRegEx::OnReplace() const
{
    return m_onReplace;
}

TRegExOptions TovkRegEx::Options() const
{
    return m_engine->options;
}

QString TovkRegEx::RegEx() const
{
    return QString::fromUtf8(m_engine->pattern);
}

QString TovkRegEx::Replacement() const
{
    return QString::fromUtf8(m_engine->replacement);
}

int TovkRegEx::Start() const
{
    return m_engine->start;
}

int TovkRegEx::SubExpressionCount() const
{
    return GroupCount();
}

QString TovkRegEx::GetSubExpression(int AIndex) const
{
    return GetGroup(AIndex);
}

QString TovkRegEx::Subject() const
{
    return QString::fromUtf8(m_engine->subject);
}

bool TovkRegEx::Match()
{
    // Begins at the front whatever Start holds; MatchAgain is the call that continues from Start.
    return m_engine->search(0);
}

bool TovkRegEx::MatchAgain()
{
    // Start is never below 1, so the offset cannot become negative.
    return m_engine->search(m_engine->start - 1);
}

QString TovkRegEx::MatchedText() const
{
    return GetGroup(0);
}

int TovkRegEx::MatchedLength() const
{
    m_engine->requireMatch();
    // Length in UTF-8 bytes, so it can exceed the length of MatchedText.
    return int(m_engine->ovector[1] - m_engine->ovector[0]);
}

QString TovkRegEx::Replace()
{
    Engine &e = *m_engine;
    // A match is replaced once: its offsets no longer fit the changed subject.
    if (!e.found || e.replaced)
        throw ERegExError(QString::fromUtf8(kNoMatch));
    // The handler receives the text with its group references already filled in. What it leaves in
    // there is inserted literally, without another expansion.
    QString with = e.expand(QString::fromUtf8(e.replacement));
    if (m_onReplace)
        m_onReplace(this, with);
    const QByteArray inserted = with.toUtf8();
    const auto offset = qsizetype(e.ovector[0]);
    const auto length = qsizetype(e.ovector[1] - e.ovector[0]);
    e.subject.replace(offset, length, inserted);
    // Keeps start behind the inserted text. Replacing "b" in "abc" by "xyz" moves it from 3 to 5,
    // again the "c". The inserted text is thus not searched again, and replacing "a" by "aa" comes
    // to an end.
    e.start += int(inserted.size() - length);
    e.replaced = true;
    return with;
}

// True when at least one match was replaced. The loop ends with a failed search, so no match is
// left to query afterwards.
bool TovkRegEx::ReplaceAll()
{
    if (!Match())
        return false;
    do {
        Replace();
    } while (MatchAgain());
    return true;
}

void TovkRegEx::SetOnReplace(const TovkRegExReplaceEvent &Value)
{
    m_onReplace = Value;
}

void TovkRegEx::SetOptions(TRegExOptions Value)
{
    // Setting the same options keeps the compiled pattern; a change only discards it, and the next
    // search compiles. SetRegEx works the same way, so a faulty pattern is reported by Compile or
    // the search, not by the setter.
    if (Value == m_engine->options)
        return;
    m_engine->options = Value;
    m_engine->discardCompiled();
}

void TovkRegEx::SetRegEx(const QString &Value)
{
    const QByteArray pattern = Value.toUtf8();
    if (pattern == m_engine->pattern)
        return;
    m_engine->pattern = pattern;
    m_engine->discardCompiled();
}

void TovkRegEx::SetReplacement(const QString &Value)
{
    m_engine->replacement = Value.toUtf8();
}

void TovkRegEx::SetStart(int Value)
{
    m_engine->start = qMax(Value, 1);
}

TRegExFit TovkRegEx::FitWhole()
{
    return m_engine->fitWhole();
}

void TovkRegEx::SetSubject(const QString &Value)
{
    m_engine->subject = Value.toUtf8();
    // The old position means nothing in a new text. The compiled pattern stays, so one pattern can
    // be run over many subjects.
    m_engine->start = 1;
}

namespace {

TRegExOptions caseOption(bool caseSensitive)
{
    return caseSensitive ? TRegExOptions() : TRegExOptions(preCaseLess);
}

} // namespace

// Returns 1 for a match, 0 for none and -1 for any exception, such as a faulty or empty pattern.
// AGroups is changed only on a match; entry 0 is the whole match.
int RegExMatch(
    const QString &APattern, const QString &ASubject, TPReg_Strings &AGroups, bool ACaseSensitive, int AStart)
{
    try {
        TovkRegEx regEx;
        regEx.SetOptions(caseOption(ACaseSensitive));
        regEx.SetRegEx(APattern);
        regEx.SetSubject(ASubject);
        regEx.SetStart(AStart);
        if (!regEx.Match())
            return 0;
        // Collected in a local list first, so an exception on the way leaves the caller's list
        // untouched.
        TPReg_Strings groups;
        for (int i = 0; i <= regEx.GroupCount(); ++i)
            groups << regEx.GetGroup(i);
        AGroups = groups;
        return 1;
    } catch (...) {
        return -1;
    }
}

QString RegExReplace(
    const QString &APattern, const QString &AReplacement, const QString &ASubject, bool ACaseSensitive, int AMaxCount)
{
    int count = 0;
    return RegExReplaceCount(APattern, AReplacement, ASubject, count, ACaseSensitive, AMaxCount);
}

QString RegExReplaceCount(const QString &APattern, const QString &AReplacement, const QString &ASubject, int &ACount,
    bool ACaseSensitive, int AMaxCount)
{
    // One subject goes in, so the result has exactly one entry and first() is valid.
    return RegExReplaceMulti({ APattern }, { AReplacement }, { ASubject }, ACount, ACaseSensitive, AMaxCount).first();
}

void RegExReplaceStrings(
    const QString &APattern, const QString &AReplacement, QStringList &AStrings, bool ACaseSensitive, int AMaxCount)
{
    // The list is processed as a single text, so AMaxCount limits the replacements in the whole
    // list, not in each line.
    AStrings
        = strTextToLines(RegExReplace(APattern, AReplacement, strLinesToText(AStrings), ACaseSensitive, AMaxCount));
}

// Applies the patterns to each subject in turn, each working on the result of the one before: with
// "a" to "b" and "b" to "c", the subject "a" becomes "c" and ACount is 2. Errors in a pattern
// reach the caller as ERegExError.
TPReg_Strings RegExReplaceMulti(const TPReg_Strings &APatterns, const TPReg_Strings &AReplacements,
    const TPReg_Strings &ASubjects, int &ACount, bool ACaseSensitive, int AMaxCount)
{
    ACount = 0;
    TPReg_Strings result = ASubjects;
    // 0 means replace nothing, a negative value means no limit. A positive one applies to each
    // pattern in each subject separately, while ACount adds up everything.
    if (AMaxCount == 0)
        return result;
    TovkRegEx regEx;
    // Multi-line is always on here, so "^" and "$" match at every line of a subject; RegExMatch
    // does not set it.
    regEx.SetOptions(caseOption(ACaseSensitive) | preMultiLine);
    for (QString &subject : result) {
        regEx.SetSubject(subject);
        for (qsizetype j = 0; j < APatterns.size(); ++j) {
            regEx.SetRegEx(APatterns.at(j));
            // A pattern without a counterpart gets an empty replacement, which deletes its
            // matches.
            regEx.SetReplacement(AReplacements.value(j));
            int replaced = 0;
            for (bool found = regEx.Match(); found; found = regEx.MatchAgain()) {
                regEx.Replace();
                ++replaced;
                if (AMaxCount > 0 && replaced >= AMaxCount)
                    break;
            }
            ACount += replaced;
        }
        subject = regEx.Subject();
    }
    return result;
}
