#include "lib/transport/TrpStatement.h"

#include "platform/core/SqlQuote.h"
#include "platform/odac/OraLexer.h"

#include <QHash>
#include <QRegularExpression>

namespace {

const QString notAccepted = QStringLiteral("Die SQL-Anweisung der Transportdatei wird nicht angenommen: ");

// Words a condition may use besides the table's columns.
bool isConditionKeyword(const QString &Word)
{
    return isOneOf(Word, { "AND", "OR", "NOT", "IN", "IS", "NULL", "LIKE", "BETWEEN", "ESCAPE", "TRUE", "FALSE" });
}

// The keywords that may open a bracket; a bracket after any other word would make it a function call.
bool opensGroup(const QString &Word)
{
    return isOneOf(Word, { "AND", "OR", "NOT", "IN" });
}

// Comparisons, brackets for grouping and the commas of an IN list.
bool isConditionSymbol(const QString &Text)
{
    static const QStringList symbols = { QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("!="),
        QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("("),
        QStringLiteral(")"), QStringLiteral(",") };
    return symbols.contains(Text);
}

// A name in double quotes that ends where its quotes close: an open one would run on into the text after it.
bool isQuotedName(const OraTokens &Tokens, int At)
{
    if (At < 0 || At >= Tokens.size() || Tokens.at(At).type != OraTokenType::QuotedIdent)
        return false;
    const QString text = Tokens.text(At);
    return text.size() >= 2 && text.endsWith(u'"')
        && !text.mid(1, text.size() - 2).remove(QStringLiteral("\"\"")).contains(u'"');
}

int findOutermost(const OraTokens &Tokens, const std::vector<int> &Depths, int From, const char *Word)
{
    for (int i = From; i < Tokens.size(); ++i) {
        if (Depths[i] == 0 && Tokens.isKeyword(i, Word))
            return i;
    }
    return -1;
}

} // namespace

bool isPlainIdentifier(const QString &Name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#]*$"));
    return identifier.match(Name).hasMatch();
}

bool isTransportTableName(const QString &Name)
{
    if (isPlainIdentifier(Name))
        return true;
    const OraTokens tokens(Name);
    return tokens.size() == 1 && tokens.at(0).start == 0 && tokens.at(0).length == Name.size()
        && isQuotedName(tokens, 0);
}

QString foldedColumn(const QString &Name)
{
    return sqlQuotedIdentifier(oraFoldedName(Name));
}

bool TrpStatement::parse(const QString &SQL)
{
    *this = TrpStatement();
    m_sql = SQL;
    const OraTokens tokens(SQL);
    const std::vector<int> depths = tokens.depths();
    auto refuse = [this](const QString &Why) {
        Error = notAccepted + Why;
        return false;
    };
    if (tokens.size() == 0 || !tokens.isKeyword(0, "SELECT"))
        return refuse(QStringLiteral("keine SELECT-Anweisung"));
    for (int i = 0; i < tokens.size(); ++i) {
        const OraToken &token = tokens.at(i);
        if (token.type == OraTokenType::Param || token.type == OraTokenType::DollarBody || tokens.isSymbol(i, ";")
            || tokens.isSymbol(i, "::")
            || (i > 0 && tokens.isKeyword(i, "SELECT")
                && !(i >= 2 && tokens.isSymbol(i - 1, "(")
                    && (tokens.isKeyword(i - 2, "EXISTS") || tokens.isKeyword(i - 2, "IN")))))
            return refuse(QStringLiteral("unzulässiges Element \"") + tokens.text(i) + u'"');
    }
    const int from = findOutermost(tokens, depths, 1, "FROM");
    const bool quotedTable = isQuotedName(tokens, from + 1);
    if (from < 0 || from + 1 >= tokens.size()
        || !(quotedTable
            || (tokens.at(from + 1).type == OraTokenType::Word && isPlainIdentifier(tokens.text(from + 1)))))
        return refuse(QStringLiteral("keine Tabelle"));
    m_from = from;
    Table = quotedTable ? tokens.text(from + 1) : tokens.text(from + 1).toLower();
    int i = from + 2;
    if (i < tokens.size() && tokens.isKeyword(i, "AS"))
        ++i;
    if (i < tokens.size() && tokens.at(i).type == OraTokenType::Word && !tokens.isKeyword(i, "WHERE")
        && !tokens.isKeyword(i, "ORDER")) {
        if (!isPlainIdentifier(tokens.text(i)))
            return refuse(QStringLiteral("ungültiger Alias"));
        Alias = tokens.text(i++);
    }
    // A column named "order" in the condition does not begin the ordering.
    int order = findOutermost(tokens, depths, i, "ORDER");
    while (order >= 0 && (tokens.isSymbol(order - 1, ".") || !tokens.isKeyword(order + 1, "BY")))
        order = findOutermost(tokens, depths, order + 1, "ORDER");
    const int end = order >= 0 ? order : tokens.size();
    if (i < end) {
        if (!tokens.isKeyword(i, "WHERE"))
            return refuse(QStringLiteral("mehr als eine Tabelle oder unbekannter Zusatz \"") + tokens.text(i) + u'"');
        m_whereFrom = i + 1;
        m_whereTo = end;
    }
    if (order >= 0) {
        if (order + 1 >= tokens.size() || !tokens.isKeyword(order + 1, "BY"))
            return refuse(QStringLiteral("ungültiges ORDER BY"));
        QStringList parts;
        bool limited = false;
        for (int k = order + 2; k < tokens.size(); ++k) {
            const QString text = tokens.text(k);
            const bool ok = (tokens.at(k).type == OraTokenType::Word && isPlainIdentifier(text))
                || isQuotedName(tokens, k) || tokens.at(k).type == OraTokenType::Number || tokens.isSymbol(k, ",")
                || tokens.isSymbol(k, ".");
            if (!ok)
                return refuse(QStringLiteral("ungültiges ORDER BY"));
            // The rows the statement limited itself to are those of the file: the order is what remains of it.
            limited = limited || isOneOf(tokens.keyword(k), { "LIMIT", "OFFSET", "FETCH", "FOR" });
            if (!limited)
                parts << text;
        }
        OrderBy = parts.join(u' ');
    }
    return true;
}

namespace {

// The condition of a range of tokens, rendered with its string literals as parameters. Qualifiers maps each name a
// column may be qualified with (upper case) to the columns of its table; Plain are the columns that may stand alone.
class ConditionRenderer {
public:
    ConditionRenderer(const OraTokens &Tokens, QVariantList &Values, const TrpStatement::TableColumns &ColumnsOf)
        : m_tokens(Tokens)
        , m_values(Values)
        , m_columnsOf(ColumnsOf)
    {
    }

    bool render(
        int From, int To, const QHash<QString, QStringList> &Qualifiers, const QStringList &Plain, QStringList &Parts)
    {
        auto isWord = [&](int k) { return k < To && m_tokens.at(k).type == OraTokenType::Word; };
        auto callsAt = [&](int k) { return k + 1 < To && m_tokens.isSymbol(k + 1, "("); };
        // A column is named by a word or, as a name the server reserves must be, in quotes.
        auto isName = [&](int k) { return isWord(k) || (k < To && isQuotedName(m_tokens, k)); };
        auto columnOf = [&](const QStringList &Columns, int k) {
            return isName(k) && Columns.contains(nameOf(m_tokens.at(k).type, m_tokens.text(k)), Qt::CaseInsensitive);
        };
        auto isColumn = [&](int k) { return columnOf(Plain, k); };
        for (int i = From; i < To; ++i) {
            const OraToken &token = m_tokens.at(i);
            const QString text = m_tokens.text(i);
            const QString word = m_tokens.keyword(i);
            if (token.type == OraTokenType::String) {
                QString value = text.mid(1, text.size() - 2);
                value.replace(QStringLiteral("''"), QStringLiteral("'"));
                m_values << value;
                Parts << QStringLiteral(":TRP_W%1").arg(m_values.size());
            } else if ((word == QLatin1String("EXISTS") || word == QLatin1String("IN")) && i + 2 < To
                && m_tokens.isSymbol(i + 1, "(") && m_tokens.isKeyword(i + 2, "SELECT")) {
                const int close = m_tokens.matchingClose(i + 1);
                if (close < 0 || close >= To)
                    return refuse(text);
                Parts << word + QStringLiteral(" (");
                if (!subSelect(i + 2, close, word == QLatin1String("IN"), Qualifiers, Parts))
                    return false;
                Parts << QStringLiteral(")");
                i = close;
            } else if (token.type == OraTokenType::Number
                || (token.type == OraTokenType::Symbol && isConditionSymbol(text))
                || (m_tokens.isSymbol(i, "-") && i + 1 < To && m_tokens.at(i + 1).type == OraTokenType::Number)
                || (isWord(i) && isConditionKeyword(word) && (!callsAt(i) || opensGroup(word)))) {
                Parts << text;
            } else if (isColumn(i) && !callsAt(i)) {
                Parts << columnName(token.type, text);
            } else if (isWord(i) && Qualifiers.contains(word) && m_tokens.isSymbol(i + 1, ".")
                && columnOf(Qualifiers.value(word), i + 2) && !callsAt(i + 2)) {
                Parts << text + u'.' + columnName(m_tokens.at(i + 2).type, m_tokens.text(i + 2));
                i += 2;
            } else {
                return refuse(text);
            }
        }
        return true;
    }

    QString Error;

private:
    // The name a word or a quoted name stands for.
    static QString nameOf(OraTokenType Type, const QString &Text)
    {
        return Type == OraTokenType::QuotedIdent ? sqlUnquotedIdentifier(Text) : Text;
    }
    // A column word as the server folds it, quoted (foldedColumn); a quoted name stays as written.
    static QString columnName(OraTokenType Type, const QString &Text)
    {
        return Type == OraTokenType::QuotedIdent ? Text : foldedColumn(Text);
    }

    bool refuse(const QString &Text)
    {
        Error = notAccepted + QStringLiteral("unzulässiges Element \"") + Text + QStringLiteral("\" in der Bedingung");
        return false;
    }

    // "SELECT NULL|column FROM table [alias], ... [WHERE condition]" over plain tables, one column for IN.
    bool subSelect(int From, int To, bool OneColumn, QHash<QString, QStringList> Qualifiers, QStringList &Parts)
    {
        int i = From + 1;
        const int item = i;
        if (i + 2 < To && m_tokens.at(i).type == OraTokenType::Word && m_tokens.isSymbol(i + 1, "."))
            i += 2;
        if (i >= To || m_tokens.at(i).type != OraTokenType::Word || !m_tokens.isKeyword(i + 1, "FROM")
            || (OneColumn && m_tokens.isKeyword(i, "NULL")))
            return refuse(i < To ? m_tokens.text(i) : QStringLiteral("SELECT"));
        i += 2;
        QStringList plain;
        QStringList tables;
        while (i < To) {
            if (m_tokens.at(i).type != OraTokenType::Word || !isPlainIdentifier(m_tokens.text(i)))
                return refuse(m_tokens.text(i));
            const QString table = m_tokens.text(i++);
            const QStringList columns = m_columnsOf ? m_columnsOf(table) : QStringList();
            if (columns.isEmpty())
                return refuse(table);
            QString name = table;
            if (i < To && m_tokens.at(i).type == OraTokenType::Word && !m_tokens.isKeyword(i, "WHERE")) {
                if (!isPlainIdentifier(m_tokens.text(i)))
                    return refuse(m_tokens.text(i));
                name = m_tokens.text(i++);
                tables << table + u' ' + name;
            } else {
                tables << table;
            }
            Qualifiers.insert(name.toUpper(), columns);
            plain << columns;
            if (i < To && m_tokens.isSymbol(i, ",")) {
                ++i;
                continue;
            }
            break;
        }
        // The selected item: NULL or a column of the sub-select's tables.
        QStringList itemParts;
        if (!m_tokens.isKeyword(item, "NULL")
            && !render(
                item, item + (item + 1 < To && m_tokens.isSymbol(item + 1, ".") ? 3 : 1), Qualifiers, plain, itemParts))
            return false;
        Parts << QStringLiteral("SELECT") << (itemParts.isEmpty() ? QStringLiteral("NULL") : itemParts.join(QString()))
              << QStringLiteral("FROM") << tables.join(QStringLiteral(", "));
        if (i == To)
            return true;
        if (!m_tokens.isKeyword(i, "WHERE"))
            return refuse(m_tokens.text(i));
        Parts << QStringLiteral("WHERE");
        // Columns of the outer table stand alone only where the sub-select's tables lack them; qualified they
        // always may.
        return render(i + 1, To, Qualifiers, plain, Parts);
    }

    const OraTokens &m_tokens;
    QVariantList &m_values;
    const TrpStatement::TableColumns &m_columnsOf;
};

} // namespace

bool TrpStatement::bindCondition(const QStringList &Columns, const TableColumns &ColumnsOf)
{
    Condition.clear();
    Values.clear();
    if (m_whereFrom < 0)
        return true;
    const OraTokens tokens(m_sql);
    QHash<QString, QStringList> qualifiers;
    qualifiers.insert(Table.toUpper(), Columns);
    if (!Alias.isEmpty())
        qualifiers.insert(Alias.toUpper(), Columns);
    // Columns, literals, comparisons and logic only, and the sub-selects EXISTS (SELECT ...) and IN (SELECT ...)
    // over plain tables: no call or cast can reach the database.
    ConditionRenderer renderer(tokens, Values, ColumnsOf);
    QStringList parts;
    if (!renderer.render(m_whereFrom, m_whereTo, qualifiers, Columns, parts)) {
        Error = renderer.Error;
        Values.clear();
        return false;
    }
    Condition = parts.join(u' ');
    return true;
}

bool TrpStatement::checkRunnable(const QStringList &Columns)
{
    for (const char *hidden : { "--", "/*", "::", "<:", ":>" }) {
        if (m_sql.contains(QLatin1String(hidden))) {
            Error = notAccepted + QStringLiteral("unzulässiges Element \"") + QLatin1String(hidden) + u'"';
            return false;
        }
    }
    const OraTokens tokens(m_sql);
    auto refuse = [&](int At) {
        Error = notAccepted + QStringLiteral("unzulässiges Element \"") + tokens.text(At)
            + QStringLiteral("\" in der Spaltenliste");
        return false;
    };
    auto isQualifier = [&](int At) {
        const QString word = tokens.keyword(At);
        return !word.isEmpty() && (word == Table.toUpper() || (!Alias.isEmpty() && word == Alias.toUpper()));
    };
    int i = tokens.isKeyword(1, "DISTINCT") ? 2 : 1;
    // Items of "*", "qualifier.*" or "[qualifier.]column [[AS] alias]", separated by commas.
    for (;;) {
        if (i + 1 < m_from && isQualifier(i) && tokens.isSymbol(i + 1, "."))
            i += 2;
        if (tokens.isSymbol(i, "*")) {
            ++i;
        } else if (i < m_from && tokens.at(i).type == OraTokenType::Word
            && Columns.contains(tokens.text(i), Qt::CaseInsensitive)) {
            ++i;
            const bool as = i < m_from && tokens.isKeyword(i, "AS");
            if (as)
                ++i;
            if (i < m_from && tokens.at(i).type == OraTokenType::Word && isPlainIdentifier(tokens.text(i)))
                ++i;
            else if (as)
                return refuse(i);
        } else {
            return refuse(i);
        }
        if (i == m_from)
            return true;
        if (!tokens.isSymbol(i, ","))
            return refuse(i);
        ++i;
    }
}

QString TrpStatement::tableAndAlias() const
{
    return QString(Table + u' ' + Alias).trimmed();
}
