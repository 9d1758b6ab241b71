#pragma once

#include <QString>

#include <vector>

// A text with the offset of each of its characters in the caller's original SQL, so that an error
// position the server reports in the rewritten text can be shown in the text the caller wrote.
struct OraMappedText {
    QString text;
    std::vector<int> sourcePos;
    int sourceLength = 0; // length of the original: text added at its end maps there

    static OraMappedText identity(const QString &text);
    // The characters [start, end) as a text of their own; text added at its end maps to the character after it.
    OraMappedText slice(int start, int end) const;
    // Appends `other`, a piece of the same original.
    void append(const OraMappedText &other);
};

// Collects replacements on one text and applies them at once. Inserted characters map to the position of
// the text they replace (or stand before).
class OraTextEdit {
public:
    void replace(int start, int end, const QString &with);
    void insert(int pos, const QString &text) { replace(pos, pos, text); }
    void remove(int start, int end) { replace(start, end, QString()); }
    bool isEmpty() const { return m_edits.empty(); }

    // Applies the edits (which must not overlap) to `in`, whose positions they refer to.
    OraMappedText apply(const OraMappedText &in) const;

private:
    struct Edit {
        int start;
        int end;
        QString text;
        int order;
    };
    std::vector<Edit> m_edits;
};
