#include "lib/data/ovkSecretMask.h"

#include "platform/core/SystemCase.h"

#include <QRegularExpression>

namespace {

QString replaced(QString text, const QRegularExpression &pattern, const QString &with)
{
    return text.replace(pattern, with);
}

} // namespace

QString aliasWithoutSecrets(const QString &alias)
{
    static const QRegularExpression keyword(QStringLiteral("((?:^|[\\s?&])(?:ssl)?password\\s*=\\s*)"
                                                           "('(?:[^'\\\\]|\\\\.)*'?|\\S*)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression userInfo(QStringLiteral("(://[^/@\\s:]*:)[^/@\\s]*@"));
    return replaced(replaced(alias, keyword, QStringLiteral("\\1***")), userInfo, QStringLiteral("\\1***@"));
}

QString sqlWithoutSecrets(const QString &sql)
{
    static const auto ci = QRegularExpression::CaseInsensitiveOption;
    // Every form of string literal the server takes: E'...' with its backslash escapes, U&'...', '...' and
    // $tag$...$tag$.
    static const QString literal = QStringLiteral("(?:E'(?:[^'\\\\]|\\\\.|'')*'?|(?:U&)?'(?:[^']|'')*'?"
                                                  "|\\$(?<tag>(?:[^\\W\\d]\\w*)?)\\$[\\s\\S]*?(?:\\$\\k<tag>\\$|$))");
    static const QRegularExpression passwordClause(
        QStringLiteral("\\b(PASSWORD\\s+)(") + literal + QStringLiteral("|\"[^\"]*\"?)"), ci);
    static const QRegularExpression identifiedBy(QStringLiteral("\\b(IDENTIFIED\\s+BY\\s+)(\"[^\"]*\"?|[^\\s;]+)"), ci);
    static const QRegularExpression passwordColumn(QStringLiteral("\\b(\\w*PASSW\\w*\\s*=\\s*)") + literal, ci);
    // Every pattern needs one of these words: most statements of a script hold none.
    if (!containsAsciiCaseless(sql, QLatin1StringView("passw"))
        && !containsAsciiCaseless(sql, QLatin1StringView("identified")) && !sql.contains(QLatin1String("://")))
        return sql;
    QString text = aliasWithoutSecrets(sql);
    text = replaced(text, passwordClause, QStringLiteral("\\1***"));
    text = replaced(text, identifiedBy, QStringLiteral("\\1***"));
    return replaced(text, passwordColumn, QStringLiteral("\\1***"));
}
