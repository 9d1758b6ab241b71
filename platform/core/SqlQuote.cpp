/*
 * Turns values, patterns and names into SQL text, either by quoting them or by checking them
 * against a pattern. The quoting functions take any text and double the quote that would end it.
 * sqlNumber and sqlIdentifier return their text without quotes and so throw when the check fails.
 */
#include "platform/core/SqlQuote.h"

#include "platform/core/Exception.h"

#include <QRegularExpression>

namespace {

// The character pairs that open or close a macro.
bool isMacroPair(QChar before, QChar after)
{
    return (before == u':' && after == u':') || (before == u'<' && after == u':') || (before == u':' && after == u'>');
}

} // namespace

QString sqlQuoted(const QString &value)
{
    QString body;
    body.reserve(value.size() + 2);
    bool split = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar ch = value.at(i);
        // The value a::b becomes ('a:' || ':b'): the literal is closed and reopened between the
        // two colons.
        if (i > 0 && isMacroPair(value.at(i - 1), ch)) {
            body += QLatin1String("' || '");
            split = true;
        }
        body += ch;
        if (ch == u'\'')
            body += ch;
    }
    const QString literal = u'\'' + body + u'\'';
    // The brackets keep the joined parts one operand, whatever operator stands beside the literal.
    return split ? u'(' + literal + u')' : literal;
}

QString sqlLikeQuoted(const QString &pattern)
{
    return sqlQuoted(QString(pattern).replace(u'\\', QLatin1String("\\\\")));
}

QString sqlQuotedIdentifier(const QString &name)
{
    return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"';
}

QString sqlUnquotedIdentifier(const QString &quoted)
{
    // The first and last characters go unchecked, so the name must really be quoted.
    return quoted.mid(1, quoted.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
}

bool sqlIsNumber(const QString &text)
{
    // "1.", ".5" and "-2e10" match; ".", "1e" and an empty text do not.
    static const QRegularExpression number(
        QRegularExpression::anchoredPattern(QStringLiteral("[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?")));
    return number.match(text.trimmed()).hasMatch();
}

QString sqlNumber(const QString &text)
{
    if (!sqlIsNumber(text))
        throw EovkException(QStringLiteral("Ungültiger Zahlenwert für SQL: %1").arg(text));
    return text.trimmed();
}

bool sqlIsIdentifier(const QString &name)
{
    // The dot lets a qualified name such as schema.table pass as one identifier.
    static const QRegularExpression identifier(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z_][A-Za-z0-9_$#.]*")));
    return identifier.match(name).hasMatch();
}

QString sqlIdentifier(const QString &name)
{
    if (!sqlIsIdentifier(name))
        throw EovkException(QStringLiteral("Ungültiger Bezeichner für SQL: %1").arg(name));
    return name;
}
