// The SQL comment stripper and the searches outside quotes and brackets: segments cover the text, literals come
// out of the stripper as they went in, and every position found is a hit or the "not found" place.

#include "lib/foundation/qzvSqlText.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

// Positions are 1-based: pos 1 compares from index 0. The final length check matters for an empty
// sub, which compares equal at any place, even past the end.
bool isHitAt(const QString &text, const QString &sub, int pos)
{
    return pos >= 1 && QStringView(text).mid(pos - 1, sub.size()).compare(sub, Qt::CaseInsensitive) == 0
        && pos - 1 + sub.size() <= text.size();
}

void checkSegments(const QString &sql)
{
    QString joined;
    for (const SqlSegment &segment : SqlSegments(sql)) {
        // A start equal to the length joined so far rules out gaps and overlaps: after a segment
        // 0+4 the next must start at 4.
        FUZZ_CHECK(segment.length > 0 && segment.start == joined.size());
        joined += sql.mid(segment.start, segment.length);
    }
    FUZZ_CHECK(joined == sql);
}

void checkStripper(const QString &sql, bool keepLineEnds)
{
    QString text = sql;
    const QString result = SQLStripCommentsEx(text, false, keepLineEnds, false);
    if (sql.contains(QLatin1String("#$D#$A")))
        return;
    // Literals are looked up by content, not by position, since removed comments shift whatever
    // follows them.
    for (const SqlSegment &segment : SqlSegments(sql)) {
        if (segment.kind == SqlSegmentKind::Quoted)
            FUZZ_CHECK(result.contains(sql.mid(segment.start, segment.length)));
    }
}

void checkOutside(int (*search)(const QString &, const QString &), const QString &text, const QString &sub)
{
    const int pos = search(text, sub);
    if (text.isEmpty() || sub.isEmpty()) {
        FUZZ_CHECK(pos == 0);
        return;
    }
    // A miss is not 0 here but one past what strTrimRightStr leaves: if 5 characters remain, it
    // must be 6.
    FUZZ_CHECK(isHitAt(text, sub, pos) || pos == strTrimRightStr(text, sub, 0).size() + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzInput input(data, size);
    const QString sql = input.text(0);
    const QString sub = input.text(1);

    checkSegments(sql);
    checkStripper(sql, input.flag(1));
    QString text = sql;
    SQLStripCommentsEx(text, true, input.flag(1), input.flag(2));
    // The call before worked on text itself, so the next one starts from a fresh copy.
    text = sql;
    SQLStripCommentLines(text);
    SQLIsSelect(sql, input.flag(3));
    SQLHintValue(sub, sql);

    checkOutside(strPosOutside, sql, sub);
    checkOutside(strPosOutsideQuotes, sql, sub);
    checkOutside(strPosOutsideBrackets, sql, sub);
    const int nth = strPosNth(sql, sub, int(input.number(2)));
    // Unlike the searches above, this one reports a miss as 0.
    FUZZ_CHECK(nth == 0 || isHitAt(sql, sub, nth));
    const int word = strPosWordEx(sub, sql) + strPosWordOutsideQuotes(sub, sql) + strPosWord(sub, sql);
    FUZZ_CHECK(word >= 0);
    const int ch = strPosCharOutside(sub, sql, input.flag(4));
    FUZZ_CHECK(ch >= 0 && ch <= sql.size());
    return 0;
}
