#include "lib/transport/TrpStatement.h"

#include "platform/odac/OraLexer.h"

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
            || tokens.isSymbol(i, "::") || (i > 0 && tokens.isKeyword(i, "SELECT")))
            return refuse(QStringLiteral("unzulässiges Element \"") + tokens.text(i) + u'"');
    }
    const int from = findOutermost(tokens, depths, 1, "FROM");
    if (from < 0 || from + 1 >= tokens.size() || tokens.at(from + 1).type != OraTokenType::Word
        || !isPlainIdentifier(tokens.text(from + 1)))
        return refuse(QStringLiteral("keine Tabelle"));
    Table = tokens.text(from + 1).toLower();
    int i = from + 2;
    if (i < tokens.size() && tokens.isKeyword(i, "AS"))
        ++i;
    if (i < tokens.size() && tokens.at(i).type == OraTokenType::Word && !tokens.isKeyword(i, "WHERE")
        && !tokens.isKeyword(i, "ORDER")) {
        if (!isPlainIdentifier(tokens.text(i)))
            return refuse(QStringLiteral("ungültiger Alias"));
        Alias = tokens.text(i++);
    }
    const int order = findOutermost(tokens, depths, i, "ORDER");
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
        for (int k = order + 2; k < tokens.size(); ++k) {
            const QString text = tokens.text(k);
            const bool ok = (tokens.at(k).type == OraTokenType::Word && isPlainIdentifier(text))
                || tokens.at(k).type == OraTokenType::Number || tokens.isSymbol(k, ",") || tokens.isSymbol(k, ".");
            if (!ok)
                return refuse(QStringLiteral("ungültiges ORDER BY"));
            parts << text;
        }
        OrderBy = parts.join(u' ');
    }
    return true;
}

bool TrpStatement::bindCondition(const QStringList &Columns)
{
    Condition.clear();
    Values.clear();
    if (m_whereFrom < 0)
        return true;
    const OraTokens tokens(m_sql);
    auto isWord = [&](int k) { return k < m_whereTo && tokens.at(k).type == OraTokenType::Word; };
    auto callsAt = [&](int k) { return k + 1 < m_whereTo && tokens.isSymbol(k + 1, "("); };
    auto isColumn = [&](int k) { return isWord(k) && Columns.contains(tokens.text(k), Qt::CaseInsensitive); };
    auto isQualifier = [&](int k) {
        const QString word = tokens.text(k);
        return word.compare(Table, Qt::CaseInsensitive) == 0
            || (!Alias.isEmpty() && word.compare(Alias, Qt::CaseInsensitive) == 0);
    };
    // Columns, literals, comparisons and logic only: no call, cast or sub-select can reach the database.
    QStringList parts;
    for (int i = m_whereFrom; i < m_whereTo; ++i) {
        const OraToken &token = tokens.at(i);
        const QString text = tokens.text(i);
        const QString word = tokens.keyword(i);
        if (token.type == OraTokenType::String) {
            QString value = text.mid(1, text.size() - 2);
            value.replace(QStringLiteral("''"), QStringLiteral("'"));
            Values << value;
            parts << QStringLiteral(":TRP_W%1").arg(Values.size());
        } else if (token.type == OraTokenType::Number || (token.type == OraTokenType::Symbol && isConditionSymbol(text))
            || (tokens.isSymbol(i, "-") && i + 1 < m_whereTo && tokens.at(i + 1).type == OraTokenType::Number)
            || (isWord(i) && isConditionKeyword(word) && (!callsAt(i) || opensGroup(word)))
            || (isColumn(i) && !callsAt(i))) {
            parts << text;
        } else if (isWord(i) && isQualifier(i) && tokens.isSymbol(i + 1, ".") && isColumn(i + 2) && !callsAt(i + 2)) {
            parts << text + u'.' + tokens.text(i + 2);
            i += 2;
        } else {
            Error = notAccepted + QStringLiteral("unzulässiges Element \"") + text
                + QStringLiteral("\" in der Bedingung");
            return false;
        }
    }
    Condition = parts.join(u' ');
    return true;
}

QString TrpStatement::tableAndAlias() const
{
    return QString(Table + u' ' + Alias).trimmed();
}
