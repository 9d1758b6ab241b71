/*
 * Turns a filter text into a tree of nodes once and then evaluates that tree against rows. lex
 * cuts the text into tokens; Parser walks them by recursive descent, resolves field names to
 * indexes, converts literals and builds the nodes, which a FilterExpression then owns. matches
 * asks the root, which passes the row callback and the case option down to the leaves. Syntax
 * errors, unknown fields and failed conversions surface as exceptions during parse, before a row
 * is tested. Truth has two values: a comparison with a null value is simply false.
 */
#include "platform/dataset/FilterExpression.h"

#include "platform/dataset/DatabaseError.h"
#include "platform/dataset/FieldValue.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QStringList>

#include <algorithm>
#include <vector>

// "O'Brien" becomes 'O''Brien', which lex turns back into the same text. Only quotes are changed:
// a trailing "*" still makes a prefix test after "=" on a text field, and "%" and "_" keep their
// meaning after LIKE.
QString filterQuoted(const QString &value)
{
    QString doubled = value;
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

namespace {

[[noreturn]] void illegal()
{
    throw EDatabaseError(QStringLiteral("Illegal filter expression"));
}

enum class Tok { Ident, String, Number, Op, LParen, RParen, Comma, End };

// start and end are offsets into the filter text, end being one past the last character. For a
// string they span the quotes, while text holds the content without them. parseOperand compares
// them to see whether tokens touch.
struct Token {
    Tok kind;
    QString text;
    int start;
    int end;
};

bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

std::vector<Token> lex(const QString &s)
{
    std::vector<Token> tokens;
    int i = 0;
    while (i < s.size()) {
        const QChar c = s.at(i);
        const int start = i;
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('\'')) {
            QString text;
            ++i;
            for (;; ++i) {
                if (i >= s.size())
                    illegal();
                if (s.at(i) == QLatin1Char('\'')) {
                    // Two quotes in a row stand for one: 'it''s' yields it's. The ++i here and the
                    // one of the loop step over both; a single quote ends the string, and i is
                    // left just behind it.
                    if (i + 1 < s.size() && s.at(i + 1) == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += s.at(i);
            }
            tokens.push_back({ Tok::String, text, start, i });
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < s.size() && s.at(i + 1).isDigit())) {
            while (i < s.size() && (s.at(i).isDigit() || s.at(i) == QLatin1Char('.')))
                ++i;
            tokens.push_back({ Tok::Number, s.mid(start, i - start), start, i });
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            while (i < s.size() && isIdentChar(s.at(i)))
                ++i;
            tokens.push_back({ Tok::Ident, s.mid(start, i - start), start, i });
        } else if (c == QLatin1Char('(')) {
            tokens.push_back({ Tok::LParen, c, start, ++i });
        } else if (c == QLatin1Char(')')) {
            tokens.push_back({ Tok::RParen, c, start, ++i });
        } else if (c == QLatin1Char(',')) {
            tokens.push_back({ Tok::Comma, c, start, ++i });
        } else if (QStringLiteral("=<>!-").contains(c)) {
            // The first match wins, so the two-character operators must precede their first
            // characters: with "<" ahead of "<=", the text "F <= 5" would give "<" and "=", which
            // the parser refuses.
            static const char *const ops[] = { "<>", "<=", ">=", "!=", "=", "<", ">", "-" };
            const char *op = nullptr;
            for (const char *o : ops)
                if (QStringView(s).mid(i).startsWith(QLatin1String(o))) {
                    op = o;
                    break;
                }
            if (!op) // a lone "!"
                illegal();
            i += int(qstrlen(op));
            tokens.push_back({ Tok::Op, QString::fromLatin1(op), start, i });
        } else {
            illegal();
        }
    }
    tokens.push_back({ Tok::End, QString(), int(s.size()), int(s.size()) });
    return tokens;
}

QString upper(const QString &s)
{
    return s.toUpper();
}

bool isReserved(const QString &word)
{
    static const QStringList reserved = { "AND", "OR", "NOT", "LIKE", "IS", "IN" };
    return reserved.contains(upper(word));
}

} // namespace

// ---- comparison ------------------------------------------------------------------------------------------

namespace {

int compareValues(const QVariant &a, const QVariant &b, bool caseInsensitive)
{
    // One text side is enough to make it a text comparison, so 10 against "9" gives "less", as
    // "10" sorts before "9". This test comes before the date test, hence a date against a text is
    // compared as text too.
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    if (a.typeId() == QMetaType::QDateTime || b.typeId() == QMetaType::QDateTime) {
        const QDateTime x = wallClockDateTime(a.toDateTime()), y = wallClockDateTime(b.toDateTime());
        return x < y ? -1 : y < x ? 1 : 0;
    }
    // Whole numbers beyond 2^53 would collapse as doubles.
    return compareFieldValues(a, b);
}

// SQL LIKE: "%" any run, "_" one character, the whole value. The parts between the "%" are of fixed length, so each
// is taken where it first fits, from left to right, the first at the value's start and the last at its end; no
// backtracking, which ran a regular expression into its engine's limit on a long text (a protocol in a memo) and
// matched nothing there. Split once per filter, as a data set runs its filter over every row. A character beyond
// the BMP is two UTF-16 units: where "_" may meet one, pattern and value are matched in code points.
class LikePattern {
public:
    LikePattern() = default;
    LikePattern(const QString &pattern, bool caseInsensitive)
        : m_parts(pattern.split(u'%'))
        , m_cs(caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive)
    {
        if (pattern.contains(u'_'))
            for (const QString &part : std::as_const(m_parts))
                m_codePointParts.append(part.toUcs4());
    }

    bool matches(QStringView value) const
    {
        // The code point form costs a conversion of the value, so it is used just where it can
        // matter: a "_" in the pattern and a surrogate in the value. Otherwise the UTF-16 units
        // are matched without copying the value.
        if (m_codePointParts.isEmpty() || !hasSurrogate(value))
            return matchesParts(m_parts, value);
        return matchesParts(m_codePointParts, value.toUcs4());
    }

private:
    static bool hasSurrogate(QStringView value)
    {
        return std::any_of(value.begin(), value.end(), [](QChar c) { return c.isSurrogate(); });
    }
    static char32_t codeOf(QChar c) { return c.unicode(); }
    static char32_t codeOf(uint c) { return c; }

    template <typename Parts, typename Value> bool matchesParts(const Parts &parts, const Value &value) const
    {
        // split yields at least one part, even for an empty pattern, so first() is valid. A single
        // part means there was no "%", and the lengths must then agree: 'a_c' fits "abc" but not
        // "abcd".
        const auto &first = parts.first();
        if (parts.size() == 1)
            return value.size() == first.size() && partAt(value, 0, first);
        const auto &last = parts.last();
        const qsizetype end = value.size() - last.size();
        // The first test keeps head and tail from sharing characters and partAt from leaving the
        // value: 'ab%ba' on "aba" has end = 3 - 2 = 1, less than 2, so it fails.
        if (end < first.size() || !partAt(value, 0, first) || !partAt(value, end, last))
            return false;
        qsizetype at = first.size();
        // With 'a%b%c' on "aXbYc", end is 4 and at starts at 1; "b" is found at 2, at becomes 3,
        // and the match succeeds. "%%" leaves an empty part, which fits at once without moving at.
        for (qsizetype i = 1; i + 1 < parts.size(); ++i) {
            const qsizetype found = find(value, at, end, parts.at(i));
            if (found < 0)
                return false;
            at = found + parts.at(i).size();
        }
        return true;
    }

    // Callers must have checked that at + part.size() lies within the value; there is no bounds
    // test here. "_" accepts whatever stands at its position, and there is no escape that makes it
    // literal.
    template <typename Value, typename Part> bool partAt(const Value &value, qsizetype at, const Part &part) const
    {
        for (qsizetype k = 0; k < part.size(); ++k) {
            const char32_t p = codeOf(part[k]), v = codeOf(value[at + k]);
            if (p != u'_' && v != p && (m_cs == Qt::CaseSensitive || QChar::toCaseFolded(v) != QChar::toCaseFolded(p)))
                return false;
        }
        return true;
    }

    // The first place at or after from where the part fits before to; -1 when there is none.
    qsizetype find(QStringView value, qsizetype from, qsizetype to, const QString &part) const
    {
        if (!part.contains(u'_')) {
            const qsizetype found = value.sliced(from, to - from).indexOf(part, 0, m_cs);
            return found < 0 ? -1 : from + found;
        }
        return findByParts(value, from, to, part);
    }
    qsizetype find(const QList<uint> &value, qsizetype from, qsizetype to, const QList<uint> &part) const
    {
        return findByParts(value, from, to, part);
    }
    template <typename Value, typename Part>
    qsizetype findByParts(const Value &value, qsizetype from, qsizetype to, const Part &part) const
    {
        for (qsizetype at = from; at + part.size() <= to; ++at)
            if (partAt(value, at, part))
                return at;
        return -1;
    }

    QStringList m_parts { QString() };
    // The parts in code points, only for a pattern with "_".
    QList<QList<uint>> m_codePointParts;
    Qt::CaseSensitivity m_cs = Qt::CaseSensitive;
};

} // namespace

// ---- syntax tree -----------------------------------------------------------------------------------------

struct FilterExpression::Node {
    virtual ~Node() = default;
    virtual bool eval(const RowValue &row, bool ci) const = 0;
};

namespace {

using NodePtr = std::unique_ptr<FilterExpression::Node>;
using RowValue = FilterExpression::RowValue;

// Either a field, read anew for each row, or a literal fixed at parse time. For NULL, literal
// stays an invalid QVariant, so value() yields null and a Comparison with it turns out false.
struct Operand {
    int field = -1; // -1: a literal
    TFieldType type = TFieldType::ftUnknown;
    QVariant literal;
    bool isNull = false; // the literal NULL
    bool isText = false; // a quoted literal
    QString raw;

    QVariant value(const RowValue &row) const { return field >= 0 ? row(field) : literal; }
};

// Stops at the first part that settles the result: a false one for AND, a true one for OR. If none
// does, the result is isAnd itself, true for AND and false for OR.
struct Logical : FilterExpression::Node {
    bool isAnd;
    std::vector<NodePtr> parts;
    bool eval(const RowValue &row, bool ci) const override
    {
        for (const auto &p : parts)
            if (p->eval(row, ci) != isAnd)
                return !isAnd;
        return isAnd;
    }
};

// Turns a false that came from a null into true: for a null F, "NOT F = 1" holds, while "F <> 1"
// and "F NOT IN (1)" do not.
struct Negation : FilterExpression::Node {
    NodePtr inner;
    bool eval(const RowValue &row, bool ci) const override { return !inner->eval(row, ci); }
};

struct Comparison : FilterExpression::Node {
    QString op;
    Operand left, right;
    bool eval(const RowValue &row, bool ci) const override
    {
        const QVariant a = left.value(row), b = right.value(row);
        if (a.isNull() || b.isNull())
            return false;
        const int c = compareValues(a, b, ci);
        if (op == QLatin1String("="))
            return c == 0;
        if (op == QLatin1String("<>") || op == QLatin1String("!="))
            return c != 0;
        if (op == QLatin1String("<"))
            return c < 0;
        if (op == QLatin1String("<="))
            return c <= 0;
        if (op == QLatin1String(">"))
            return c > 0;
        return c >= 0;
    }
};

// field = 'text*': the value begins with text.
struct Prefix : FilterExpression::Node {
    Operand field;
    QString prefix;
    bool negated;
    bool eval(const RowValue &row, bool ci) const override
    {
        const QVariant v = field.value(row);
        if (v.isNull())
            return false;
        return v.toString().startsWith(prefix, ci ? Qt::CaseInsensitive : Qt::CaseSensitive) != negated;
    }
};

// The pattern is split with the filter's case option when the filter is parsed.
struct Like : FilterExpression::Node {
    Operand operand;
    LikePattern pattern;
    bool negated;
    bool eval(const RowValue &row, bool) const override
    {
        const QVariant v = operand.value(row);
        if (v.isNull())
            return false;
        return pattern.matches(v.toString()) != negated;
    }
};

struct NullTest : FilterExpression::Node {
    Operand operand;
    bool negated;
    bool eval(const RowValue &row, bool) const override { return operand.value(row).isNull() != negated; }
};

struct InList : FilterExpression::Node {
    Operand operand;
    std::vector<QVariant> items;
    bool negated;
    bool eval(const RowValue &row, bool ci) const override
    {
        const QVariant v = operand.value(row);
        if (v.isNull())
            return false;
        for (const QVariant &item : items)
            if (compareValues(v, item, ci) == 0)
                return !negated;
        return negated;
    }
};

// Reads the tokens once from front to back with m_pos as the only cursor; there is no stepping
// back, only peeking ahead. Errors leave by exception, so a returned node is complete.
class Parser {
public:
    Parser(const QString &text, const FilterFields &fields, bool caseInsensitive)
        : m_text(text)
        , m_tokens(lex(text))
        , m_fields(fields)
        , m_caseInsensitive(caseInsensitive)
    {
    }

    NodePtr parseAll()
    {
        NodePtr root = parseOr();
        if (peek().kind != Tok::End)
            illegal();
        return root;
    }

private:
    // Looking past the last token gives the End token again, so callers may look ahead freely.
    const Token &peek(int ahead = 0) const { return m_tokens.at(std::min(m_pos + ahead, int(m_tokens.size()) - 1)); }
    // Not clamped like peek: it relies on callers throwing once they have taken End, which none of
    // them accepts.
    Token take() { return m_tokens.at(size_t(m_pos++)); }
    bool isKeyword(const char *word, int ahead = 0) const
    {
        return peek(ahead).kind == Tok::Ident && upper(peek(ahead).text) == QLatin1String(word);
    }
    void expect(Tok kind)
    {
        if (take().kind != kind)
            illegal();
    }

    // An OR collects AND groups and an AND collects NOT terms, which gives AND the tighter
    // binding: "a OR b AND c" becomes OR(a, AND(b, c)).
    NodePtr parseLogical(bool isAnd)
    {
        auto node = std::make_unique<Logical>();
        node->isAnd = isAnd;
        node->parts.push_back(isAnd ? parseNot() : parseLogical(true));
        while (isKeyword(isAnd ? "AND" : "OR")) {
            take();
            node->parts.push_back(isAnd ? parseNot() : parseLogical(true));
        }
        if (node->parts.size() == 1)
            return std::move(node->parts.front());
        return node;
    }
    NodePtr parseOr() { return parseLogical(false); }

    NodePtr parseNot()
    {
        // Brackets and NOT nest by recursion: a bound keeps a hostile text from overflowing the stack.
        if (++m_depth > MaxNesting)
            illegal();
        // Runs on each way out, returns and exceptions alike, so m_depth measures nesting and not
        // the number of terms: a flat "a AND b AND c" stays at 1.
        const auto leave = qScopeGuard([this] { --m_depth; });
        if (isKeyword("NOT")) {
            take();
            auto node = std::make_unique<Negation>();
            // Calling itself and not parseOr binds NOT to the next term only: "NOT a AND b" is
            // (NOT a) AND b.
            node->inner = parseNot();
            return node;
        }
        if (peek().kind == Tok::LParen) {
            take();
            NodePtr inner = parseOr();
            expect(Tok::RParen);
            return inner;
        }
        return parsePredicate();
    }

    // A number may carry a decimal comma ("1,499999") where no list is being read.
    Operand parseOperand(bool inList = false)
    {
        Operand o;
        Token t = take();
        bool negative = false;
        if (t.kind == Tok::Op && t.text == QLatin1String("-")) {
            negative = true;
            t = take();
            if (t.kind != Tok::Number)
                illegal();
        }
        switch (t.kind) {
        case Tok::String:
            o.isText = true;
            o.raw = t.text;
            o.literal = t.text;
            return o;
        case Tok::Number:
            o.raw = (negative ? QStringLiteral("-") : QString()) + t.text;
            // "1,5" gives a number at 0 to 1, a comma at 1 to 2 and a number at 2 to 3; as the
            // offsets meet, they are joined to "1.5". In "1, 5" they do not meet, and within IN
            // (1,5) the comma parts two items.
            if (!inList && peek().kind == Tok::Comma && peek().start == t.end && peek(1).kind == Tok::Number
                && peek(1).start == peek().end) {
                take();
                o.raw += QLatin1Char('.') + take().text;
            }
            o.literal = convertTextForField(o.raw, TFieldType::ftFloat);
            return o;
        case Tok::Ident:
            if (upper(t.text) == QLatin1String("NULL")) {
                o.isNull = true;
                return o;
            }
            if (isReserved(t.text))
                illegal();
            if (peek().kind != Tok::End && m_text.mid(t.end, 1) == QLatin1String("."))
                illegal();
            // The index is stored in the tree, so a filter has to be parsed again when the fields
            // are renumbered.
            o.field = m_fields.fieldIndex(t.text);
            if (o.field < 0)
                throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(t.text));
            o.type = m_fields.fieldType(o.field);
            return o;
        default:
            illegal();
        }
    }

    // A literal compared with a field takes the field's type.
    static void typeLiteral(Operand &literal, const Operand &field)
    {
        if (literal.field >= 0 || literal.isNull || field.field < 0)
            return;
        // An unquoted number against a text field keeps its digits as written: F = 007 compares
        // with "007", not with 7. Quoted text, and numbers against fields of other types, go
        // through convertTextForField.
        literal.literal = literal.isText || !isTextFieldType(field.type) ? convertTextForField(literal.raw, field.type)
                                                                         : QVariant(literal.raw);
    }

    NodePtr parsePredicate()
    {
        Operand left = parseOperand();
        bool negated = false;
        // NOT after the operand is taken only if LIKE or IN follows; otherwise it stays and fails
        // the operator test below.
        if (isKeyword("NOT") && (isKeyword("LIKE", 1) || isKeyword("IN", 1))) {
            take();
            negated = true;
        }
        if (isKeyword("LIKE")) {
            take();
            const Token pattern = take();
            if (pattern.kind != Tok::String)
                illegal();
            auto node = std::make_unique<Like>();
            node->operand = left;
            node->pattern = LikePattern(pattern.text, m_caseInsensitive);
            node->negated = negated;
            return node;
        }
        if (isKeyword("IN"))
            return parseIn(left, negated);
        if (isKeyword("IS")) {
            take();
            auto node = std::make_unique<NullTest>();
            node->operand = left;
            node->negated = isKeyword("NOT");
            if (node->negated)
                take();
            if (!isKeyword("NULL"))
                illegal();
            take();
            return node;
        }
        const Token op = take();
        if (op.kind != Tok::Op || op.text == QLatin1String("-"))
            illegal();
        Operand right = parseOperand();
        return comparison(op.text, left, right);
    }

    NodePtr parseIn(const Operand &left, bool negated)
    {
        take();
        expect(Tok::LParen);
        auto node = std::make_unique<InList>();
        node->operand = left;
        node->negated = negated;
        for (;;) {
            Operand item = parseOperand(true);
            if (item.field >= 0 || item.isNull)
                illegal();
            typeLiteral(item, left);
            node->items.push_back(item.literal);
            const Token t = take();
            if (t.kind == Tok::RParen)
                break;
            if (t.kind != Tok::Comma)
                illegal();
        }
        return node;
    }

    // "5 < F" reads as "F > 5".
    static QString mirrored(const QString &op)
    {
        if (op == QLatin1String("<"))
            return QStringLiteral(">");
        if (op == QLatin1String(">"))
            return QStringLiteral("<");
        if (op == QLatin1String("<="))
            return QStringLiteral(">=");
        if (op == QLatin1String(">="))
            return QStringLiteral("<=");
        return op;
    }

    NodePtr comparison(QString op, Operand left, Operand right)
    {
        // From here on a field, if there is one, stands on the left, which the prefix test and
        // typeLiteral count on. Two fields keep their order.
        if (left.field < 0 && right.field >= 0) {
            std::swap(left, right);
            op = mirrored(op);
        }
        const bool equality = op == QLatin1String("=");
        const bool inequality = op == QLatin1String("<>") || op == QLatin1String("!=");
        // "F = null" means the rows whose F is null.
        if (right.isNull && (equality || inequality)) {
            auto node = std::make_unique<NullTest>();
            node->operand = left;
            node->negated = inequality;
            return node;
        }
        // 'ab*' becomes the prefix "ab". Only a "*" at the very end counts: 'a*b' is compared as
        // it stands. On a field that is not text, the literal goes on to typeLiteral with its "*".
        if (right.isText && right.raw.endsWith(QLatin1Char('*')) && left.field >= 0 && isTextFieldType(left.type)
            && (equality || inequality)) {
            auto node = std::make_unique<Prefix>();
            node->field = left;
            node->prefix = right.raw.chopped(1);
            node->negated = inequality;
            return node;
        }
        typeLiteral(right, left);
        auto node = std::make_unique<Comparison>();
        node->op = op;
        node->left = left;
        node->right = right;
        return node;
    }

    QString m_text;
    std::vector<Token> m_tokens;
    // A reference: the fields must outlive the parser. The finished tree keeps indexes only and
    // does not need them.
    const FilterFields &m_fields;
    bool m_caseInsensitive;
    int m_pos = 0;
    // The innermost predicate counts as one level as well, so up to 255 brackets and NOTs may
    // surround it.
    static constexpr int MaxNesting = 256;
    int m_depth = 0;
};

} // namespace

FilterExpression::FilterExpression(std::unique_ptr<Node> root, bool caseInsensitive)
    : m_root(std::move(root))
    , m_caseInsensitive(caseInsensitive)
{
}

// Defined here, where Node is a complete type, as deleting through unique_ptr requires.
FilterExpression::~FilterExpression() = default;

std::unique_ptr<FilterExpression> FilterExpression::parse(
    const QString &text, const FilterFields &fields, bool caseInsensitive)
{
    Parser parser(text, fields, caseInsensitive);
    return std::unique_ptr<FilterExpression>(new FilterExpression(parser.parseAll(), caseInsensitive));
}

bool FilterExpression::matches(const RowValue &value) const
{
    return m_root->eval(value, m_caseInsensitive);
}
