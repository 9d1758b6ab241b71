#include "lib/data/ovkSecretMask.h"

#include "platform/core/SystemCase.h"

#include <QRegularExpression>

namespace {

QString replaced(QString text, const QRegularExpression &pattern, const QString &with)
{
    return text.replace(pattern, with);
}

const QRegularExpression &keywordPassword()
{
    // A connection string may also stand in an SQL literal ('password=... host=db').
    static const QRegularExpression keyword(QStringLiteral("((?:^|[\\s?&'])(?:ssl)?password\\s*=\\s*)"
                                                           "('(?:[^'\\\\]|\\\\.)*'?|\\S*)"),
        QRegularExpression::CaseInsensitiveOption);
    return keyword;
}

const QRegularExpression &userInfoPassword()
{
    static const QRegularExpression userInfo(QStringLiteral("(://[^/@\\s:]*:)([^/@\\s]*)@"));
    return userInfo;
}

} // namespace

QString aliasWithoutSecrets(const QString &alias)
{
    return replaced(
        replaced(alias, keywordPassword(), QStringLiteral("\\1***")), userInfoPassword(), QStringLiteral("\\1***@"));
}

QString logOnErrorWithoutSecrets(const QString &error, const QString &alias)
{
    // The values as the alias writes them; a URI's query parameter ends at the next "&".
    QStringList values;
    for (const QRegularExpression *pattern : { &keywordPassword(), &userInfoPassword() })
        for (const QRegularExpressionMatch &match : pattern->globalMatch(alias))
            values << match.captured(2).section(u'&', 0, 0);
    QString text = aliasWithoutSecrets(error);
    // The library quotes a value in the language of the machine ("...", »...«, „...“): the value is hidden wherever
    // it stands apart from letters and digits, whichever marks surround it.
    for (const QString &value : std::as_const(values))
        if (!value.isEmpty())
            text.replace(QRegularExpression(QStringLiteral("(?<![\\p{L}\\p{N}])") + QRegularExpression::escape(value)
                             + QStringLiteral("(?![\\p{L}\\p{N}])")),
                QStringLiteral("***"));
    return text;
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
    // The column's name may stand in double quotes.
    static const QRegularExpression passwordColumn(QStringLiteral("\\b(\\w*PASSW\\w*\"?\\s*=\\s*)") + literal, ci);
    // Every pattern needs one of these words: most statements of a script hold none.
    if (!containsAsciiCaseless(sql, QLatin1StringView("passw"))
        && !containsAsciiCaseless(sql, QLatin1StringView("identified")) && !sql.contains(QLatin1String("://")))
        return sql;
    QString text = aliasWithoutSecrets(sql);
    text = replaced(text, passwordClause, QStringLiteral("\\1***"));
    text = replaced(text, identifiedBy, QStringLiteral("\\1***"));
    return replaced(text, passwordColumn, QStringLiteral("\\1***"));
}

QString paramValueWithoutSecret(const QString &name, const QString &value)
{
    return name.contains(QLatin1String("PASSW"), Qt::CaseInsensitive) ? QStringLiteral("***") : value;
}
