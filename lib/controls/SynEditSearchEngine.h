#pragma once

// The text editor's search engines: a plain one (the pattern taken literally) and a regular-expression one (with
// "$n" groups in the replacement), both on PCRE2 over the editor's UTF-8 bytes, so that every offset is a byte
// position of the editor.

#include "platform/core/Exception.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

// A pattern that does not compile or a match that PCRE2 gives up on; the message is PCRE2's.
TAVEK_EXCEPTION_CLASS(ESynEditSearchError, Exception)

// A hit as byte offsets into the searched text; start < 0 when there is none. SearchedFrom is the offset the match
// was sought from: "\K" puts the hit's start behind where the pattern began to match.
struct TSynSearchHit {
    qsizetype start = -1;
    qsizetype length = 0;
    qsizetype searchedFrom = 0;
    bool found() const { return start >= 0; }
    qsizetype end() const { return start + length; }
};

class TovkSynEditSearchEngine {
public:
    explicit TovkSynEditSearchEngine(bool regularExpression);
    ~TovkSynEditSearchEngine();
    TovkSynEditSearchEngine(const TovkSynEditSearchEngine &) = delete;
    TovkSynEditSearchEngine &operator=(const TovkSynEditSearchEngine &) = delete;

    bool regularExpression() const { return m_regex; }

    // Compiles the pattern; raises ESynEditSearchError when PCRE2 refuses it.
    void Prepare(const QString &pattern, bool caseSensitive, bool wholeWords);
    // Sets the bytes searched (not copied: they must live until the next call). Checked as UTF-8 once here.
    void SetSubject(const char *data, qsizetype size);

    // Forward: the first hit that lies in [from, to). Backwards: the last hit that lies in [from, to).
    // Empty matches do not count. Raises ESynEditSearchError on PCRE2's match limit.
    TSynSearchHit Find(qsizetype from, qsizetype to, bool backwards) const;
    // Every hit in [from, to), in order.
    QList<TSynSearchHit> FindAll(qsizetype from, qsizetype to) const;
    // The text that replaces Hit: Replace itself for the plain engine, "$n" expanded for the other.
    QByteArray Replacement(TSynSearchHit hit, const QString &replace) const;

private:
    TSynSearchHit matchAt(qsizetype offset, qsizetype to) const;
    // The next hit from Offset on, Offset moved behind it (or to To).
    TSynSearchHit nextHit(qsizetype &offset, qsizetype to) const;
    bool isWholeWord(TSynSearchHit hit) const;

    struct Engine;
    bool m_regex;
    bool m_wholeWords = false;
    std::unique_ptr<Engine> d;
    const char *m_data = nullptr;
    qsizetype m_size = 0;
};
