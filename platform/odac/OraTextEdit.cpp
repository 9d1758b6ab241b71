/*
 * Rewrites SQL text while keeping, for each UTF-16 unit, its offset in the caller's original.
 * Edits are collected first and then merged in one left-to-right pass, so their positions refer to
 * the unedited input. The mapped result can itself be sliced, joined or edited again without
 * losing the original offsets.
 */
#include "platform/odac/OraTextEdit.h"

#include <algorithm>

OraMappedText OraMappedText::identity(const QString &text)
{
    OraMappedText mapped { text, std::vector<int>(size_t(text.size())), int(text.size()) };
    for (int i = 0; i < text.size(); ++i)
        mapped.sourcePos[size_t(i)] = i;
    return mapped;
}

OraMappedText OraMappedText::slice(int start, int end) const
{
    OraMappedText piece;
    piece.text = text.mid(start, end - start);
    piece.sourcePos.assign(sourcePos.begin() + start, sourcePos.begin() + end);
    piece.sourceLength = end < int(sourcePos.size()) ? sourcePos[size_t(end)] : sourceLength;
    return piece;
}

void OraMappedText::append(const OraMappedText &other)
{
    text += other.text;
    sourcePos.insert(sourcePos.end(), other.sourcePos.begin(), other.sourcePos.end());
}

void OraTextEdit::replace(int start, int end, const QString &with)
{
    m_edits.push_back(Edit { start, end, with, int(m_edits.size()) });
}

OraMappedText OraTextEdit::apply(const OraMappedText &in) const
{
    // Sorts a copy, since apply is const. Edits with the same start keep the order in which they
    // were added.
    std::vector<Edit> edits = m_edits;
    std::sort(edits.begin(), edits.end(),
        [](const Edit &a, const Edit &b) { return a.start != b.start ? a.start < b.start : a.order < b.order; });
    OraMappedText out;
    out.sourceLength = in.sourceLength;
    const auto sourceAt
        = [&in](int pos) { return pos < int(in.sourcePos.size()) ? in.sourcePos[size_t(pos)] : in.sourceLength; };
    const auto copy = [&](int from, int to) {
        out.text += QStringView(in.text).mid(from, to - from);
        for (int i = from; i < to; ++i)
            out.sourcePos.push_back(in.sourcePos[size_t(i)]);
    };
    int pos = 0;
    for (const Edit &e : edits) {
        // An insert queued after a replacement with the same start lands behind it: after
        // replacing [3, 5), an insert at 3 is placed, and mapped, at 5.
        const int start = std::max(e.start, pos);
        copy(pos, start);
        out.text += e.text;
        out.sourcePos.insert(out.sourcePos.end(), size_t(e.text.size()), sourceAt(start));
        pos = std::max(pos, e.end);
    }
    copy(pos, int(in.text.size()));
    return out;
}
