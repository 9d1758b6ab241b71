/*
 * Finds literal or regular-expression matches in a UTF-8 buffer with PCRE2 and works out their
 * replacement texts. Prepare compiles a pattern and SetSubject names the bytes; without both, the
 * searches return nothing. Find and FindAll run on nextHit, which asks matchAt for one raw match
 * after another and drops empty ones and those that fail the whole-word test. Replacement repeats
 * a match on the same bytes, so the subject must still be in place when it is called.
 */
#include "lib/controls/SynEditSearchEngine.h"

// Must come before the include: pcre2.h uses it to map the generic names to the 8-bit functions,
// which fit UTF-8.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace {

// Ten million steps: a runaway pattern stops within a second instead of hanging the editor.
constexpr uint32_t kMatchLimit = 10'000'000;

QString engineMessage(int errorCode)
{
    PCRE2_UCHAR buffer[256];
    const int length = pcre2_get_error_message(errorCode, buffer, sizeof(buffer));
    // A negative length means PCRE2 has no complete message to give, so the bare number is shown.
    return length < 0 ? QString::number(errorCode) : QString::fromUtf8(reinterpret_cast<const char *>(buffer), length);
}

[[noreturn]] void raiseEngineError(int errorCode)
{
    throw ESynEditSearchError(engineMessage(errorCode));
}

// UTF-8 continuation bytes have the form 10xxxxxx. In "é" (C3 A9), C3 & C0 is C0, a lead byte,
// while A9 & C0 is 80, a continuation.
bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The character that ends (before) or starts (after) at a byte offset.
char32_t characterBefore(const char *data, qsizetype offset)
{
    qsizetype start = offset - 1;
    while (start > 0 && isContinuationByte(data[start]))
        --start;
    const QString s = QString::fromUtf8(data + start, offset - start);
    return s.isEmpty() ? 0 : s.toUcs4().value(0);
}

// Needs offset < size and an offset at the start of a character.
char32_t characterAfter(const char *data, qsizetype size, qsizetype offset)
{
    qsizetype end = offset + 1;
    while (end < size && isContinuationByte(data[end]))
        ++end;
    const QString s = QString::fromUtf8(data + offset, end - offset);
    return s.isEmpty() ? 0 : s.toUcs4().value(0);
}

bool isWordCharacter(char32_t c)
{
    return c == U'_' || QChar::isLetterOrNumber(c);
}

} // namespace

// Owns the PCRE2 objects of one compiled pattern. The free functions accept null, so a half-filled
// Engine left behind by a failed compile is released properly.
struct TovkSynEditSearchEngine::Engine {
    pcre2_code *code = nullptr;
    pcre2_match_data *matchData = nullptr;
    pcre2_match_context *context = nullptr;
    mutable bool checked = false;

    ~Engine()
    {
        pcre2_match_context_free(context);
        pcre2_match_data_free(matchData);
        pcre2_code_free(code);
    }
};

TovkSynEditSearchEngine::TovkSynEditSearchEngine(bool regularExpression)
    : m_regex(regularExpression)
{
}

// Defined here because unique_ptr needs the complete Engine type to delete it.
TovkSynEditSearchEngine::~TovkSynEditSearchEngine() = default;

void TovkSynEditSearchEngine::Prepare(const QString &pattern, bool caseSensitive, bool wholeWords)
{
    // Dropped first, so after a pattern that fails to compile the searches find nothing instead of
    // using the previous pattern.
    d.reset();
    m_wholeWords = wholeWords;
    // A literal pattern takes few options; under UTF case folding covers all of Unicode either way.
    uint32_t options = PCRE2_UTF | (m_regex ? PCRE2_UCP | PCRE2_NEVER_BACKSLASH_C | PCRE2_MULTILINE : PCRE2_LITERAL);
    if (!caseSensitive)
        options |= PCRE2_CASELESS;
    const QByteArray bytes = pattern.toUtf8();
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    auto engine = std::make_unique<Engine>();
    pcre2_compile_context *compileContext = pcre2_compile_context_create(nullptr);
    // CR, LF and CR LF all count as line ends, so "^" and "$" work whatever line ending the text
    // uses.
    pcre2_set_newline(compileContext, PCRE2_NEWLINE_ANYCRLF);
    engine->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(bytes.constData()), PCRE2_SIZE(bytes.size()), options,
        &errorCode, &errorOffset, compileContext);
    pcre2_compile_context_free(compileContext);
    if (!engine->code)
        raiseEngineError(errorCode);
    engine->matchData = pcre2_match_data_create_from_pattern(engine->code, nullptr);
    engine->context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(engine->context, kMatchLimit);
    d = std::move(engine);
}

void TovkSynEditSearchEngine::SetSubject(const char *data, qsizetype size)
{
    m_data = data;
    m_size = size;
    // Other bytes need their own UTF-8 check, so the flag must not carry over.
    if (d)
        d->checked = false;
}

TSynSearchHit TovkSynEditSearchEngine::matchAt(qsizetype offset, qsizetype to) const
{
    // The whole text is the subject, so that look-behind and word edges see beyond the range.
    const uint32_t options = d->checked ? PCRE2_NO_UTF_CHECK : 0;
    const int rc = pcre2_match(d->code, reinterpret_cast<PCRE2_SPTR>(m_data), PCRE2_SIZE(m_size), PCRE2_SIZE(offset),
        options, d->matchData, d->context);
    d->checked = true;
    if (rc == PCRE2_ERROR_NOMATCH)
        return {};
    if (rc < 0)
        raiseEngineError(rc);
    const PCRE2_SIZE *ovector = pcre2_get_ovector_pointer(d->matchData);
    // Keeps the offset with the hit, because Replacement has to start from the same place.
    const TSynSearchHit hit { qsizetype(ovector[0]), qsizetype(ovector[1] - ovector[0]), offset };
    if (hit.end() > to)
        return {};
    return hit;
}

// Looks only at the neighbours of the hit; the start and the end of the text count as word edges.
bool TovkSynEditSearchEngine::isWholeWord(TSynSearchHit hit) const
{
    if (hit.start > 0 && isWordCharacter(characterBefore(m_data, hit.start)))
        return false;
    return hit.end() >= m_size || !isWordCharacter(characterAfter(m_data, m_size, hit.end()));
}

TSynSearchHit TovkSynEditSearchEngine::nextHit(qsizetype &offset, qsizetype to) const
{
    while (offset < to) {
        const TSynSearchHit hit = matchAt(offset, to);
        if (!hit.found())
            break;
        // An empty match is passed over like a failed whole word. For "cat" as a whole word in
        // "concat cat", the hit at 3 fails because of the "n", the search resumes at 4 and returns
        // the hit at 7.
        if (hit.length > 0 && (!m_wholeWords || isWholeWord(hit))) {
            offset = hit.end();
            return hit;
        }
        // On to the next character, never into the middle of one.
        offset = hit.start + 1;
        while (offset < m_size && isContinuationByte(m_data[offset]))
            ++offset;
    }
    // Marks the range as used up, so a further call returns at once.
    offset = to;
    return {};
}

TSynSearchHit TovkSynEditSearchEngine::Find(qsizetype from, qsizetype to, bool backwards) const
{
    if (backwards) {
        // The last hit of a forward scan, so hits do not overlap and match those FindAll lists:
        // "aa" in "aaa" is found at 0, not at 1.
        const QList<TSynSearchHit> hits = FindAll(from, to);
        return hits.isEmpty() ? TSynSearchHit {} : hits.last();
    }
    if (!d || !m_data)
        return {};
    qsizetype offset = std::max<qsizetype>(from, 0);
    return nextHit(offset, std::min(to, m_size));
}

QList<TSynSearchHit> TovkSynEditSearchEngine::FindAll(qsizetype from, qsizetype to) const
{
    QList<TSynSearchHit> hits;
    if (!d || !m_data)
        return hits;
    qsizetype offset = std::max<qsizetype>(from, 0);
    to = std::min(to, m_size);
    for (TSynSearchHit hit = nextHit(offset, to); hit.found(); hit = nextHit(offset, to))
        hits.append(hit);
    return hits;
}

QByteArray TovkSynEditSearchEngine::Replacement(TSynSearchHit hit, const QString &replace) const
{
    const QByteArray bytes = replace.toUtf8();
    // In a plain search "$1" is inserted as it stands.
    if (!m_regex)
        return bytes;
    // Matching again from where the hit was sought finds the same match with the same groups; only the replacement
    // is written out.
    const uint32_t options = PCRE2_NO_UTF_CHECK | PCRE2_SUBSTITUTE_REPLACEMENT_ONLY | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH;
    // A first guess that usually suffices: a 2-byte replacement for a 10-byte hit gets 76 bytes.
    QByteArray out(bytes.size() + hit.length + 64, Qt::Uninitialized);
    for (int attempt = 0; attempt < 2; ++attempt) {
        PCRE2_SIZE length = PCRE2_SIZE(out.size());
        const int rc = pcre2_substitute(d->code, reinterpret_cast<PCRE2_SPTR>(m_data), PCRE2_SIZE(m_size),
            PCRE2_SIZE(hit.searchedFrom), options, nullptr, d->context, reinterpret_cast<PCRE2_SPTR>(bytes.constData()),
            PCRE2_SIZE(bytes.size()), reinterpret_cast<PCRE2_UCHAR *>(out.data()), &length);
        if (rc == PCRE2_ERROR_NOMEMORY) {
            // The overflow option makes PCRE2 report the size it needs, so the second attempt has
            // enough room.
            out.resize(qsizetype(length));
            continue;
        }
        if (rc < 0)
            raiseEngineError(rc);
        out.truncate(qsizetype(length));
        return out;
    }
    raiseEngineError(PCRE2_ERROR_NOMEMORY);
}
