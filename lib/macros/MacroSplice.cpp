#include "lib/macros/MacroSplice.h"

#include "lib/data/Sqlparams.h"
#include "lib/macros/MacroOptions.h"
#include "platform/core/SqlQuote.h"
#include "platform/odac/OraLexer.h"

namespace {

bool holdsMacroPair(const QString &Value)
{
    return Value.contains(QLatin1String("::")) || Value.contains(QLatin1String("<:"))
        || Value.contains(QLatin1String(":>"));
}

// Inside the options of an action macro a value is an argument (a file name, a program argument), no SQL: it goes
// in as it is, unless it could end its argument or form a macro; then the macro stays for the action, which fills
// in every argument on its own.
std::optional<QString> argumentValue(const QString &Value)
{
    if (Value.contains(u',') || Value.contains(u'\n') || Value.contains(u'\r') || holdsMacroPair(Value))
        return std::nullopt;
    return Value;
}

// In a parameter line a value goes in as it is, unless it could start a line of its own or form a macro.
std::optional<QString> lineValue(const QString &Value)
{
    if (Value.contains(u'\n') || Value.contains(u'\r') || holdsMacroPair(Value))
        return std::nullopt;
    return Value;
}

bool insideActionOptions(const QString &Text, qsizetype Pos, const QList<MacroSpan> &Spans)
{
    for (const MacroSpan &span : Spans) {
        if (span.encloses(Pos) && isActionMacroName(macroName(Text.mid(span.bodyStart, span.bodyEnd - span.bodyStart))))
            return true;
    }
    return false;
}

// The text as the server will see it up to Pos: the macros that end before Pos are blanked out, so that quotes in
// their options, which go with them, decide nothing.
QString siteText(const QString &Text, qsizetype Pos, const QList<MacroSpan> &Spans)
{
    QString site = Text;
    for (const MacroSpan &span : Spans) {
        if (span.end() <= Pos)
            site.replace(span.start(), span.end() - span.start(), QString(span.end() - span.start(), u' '));
    }
    return site;
}

// The value as an SQL literal: a number as it is, anything else quoted.
QString literal(const QString &Value)
{
    return sqlIsNumber(Value) ? Value.trimmed() : sqlQuoted(Value);
}

// The value inside a string literal: its quotes doubled (in an E'...' literal its backslashes too); where it holds a
// macro pair the literal is closed and joined again, so the quotes around the macro close it.
QString insideLiteral(const QString &Value, bool BackslashEscapes)
{
    const QString quoted = sqlQuoted(BackslashEscapes ? QString(Value).replace(u'\\', QLatin1String("\\\\")) : Value);
    const QString unbracketed = quoted.startsWith(u'(') ? quoted.mid(1, quoted.size() - 2) : quoted;
    return unbracketed.mid(1, unbracketed.size() - 2);
}

// The literal where the value stands among the statement's words: a negative number right after a minus would
// form "--" and turn the rest of the line into a comment.
QString literalAtSite(const QString &Site, qsizetype Pos, const QString &Value)
{
    const QString value = literal(Value);
    return Pos > 0 && Site.at(Pos - 1) == u'-' && value.startsWith(u'-') ? u' ' + value : value;
}

std::optional<QString> valueAtSite(const QString &Site, qsizetype Pos, const QString &Value);

// A dollar-quoted body is a text of its own; the value must not hold the delimiter that ends the body.
std::optional<QString> insideDollarBody(const QString &Site, const OraToken &Body, qsizetype Pos, const QString &Value)
{
    const qsizetype tagEnd = Site.indexOf(u'$', Body.start + 1) + 1;
    const QString tag = Site.mid(Body.start, tagEnd - Body.start);
    const std::optional<QString> value = valueAtSite(Site.mid(tagEnd), Pos - tagEnd, Value);
    if (!value || value->contains(tag))
        return std::nullopt;
    return value;
}

// Decided by the token that holds Pos: string literals, quoted names, comments (hints too) and dollar-quoted bodies
// each keep the value inside them; anywhere else it arrives as a literal.
std::optional<QString> valueAtSite(const QString &Site, qsizetype Pos, const QString &Value)
{
    for (const OraToken &token : lexOra(Site)) {
        if (token.end() <= Pos)
            continue;
        if (token.start > Pos)
            break;
        switch (token.type) {
        case OraTokenType::String:
            return insideLiteral(Value, Site.at(token.start) != u'\'');
        case OraTokenType::QuotedIdent:
            if (holdsMacroPair(Value))
                return std::nullopt;
            return QString(Value).replace(u'"', QLatin1String("\"\""));
        case OraTokenType::LineComment:
            return literal(Value).replace(u'\r', u' ').replace(u'\n', u' ');
        case OraTokenType::BlockComment:
            return literal(Value)
                .replace(QLatin1String("*/"), QLatin1String("* /"))
                .replace(QLatin1String("/*"), QLatin1String("/ *"));
        case OraTokenType::DollarBody:
            return insideDollarBody(Site, token, Pos, Value);
        default:
            return literalAtSite(Site, Pos, Value);
        }
    }
    return literalAtSite(Site, Pos, Value);
}

} // namespace

MacroValue dataOrDefault(const QString &Value, const QString &Default)
{
    if (Value.isEmpty() && !Default.trimmed().isEmpty())
        return { Default, MacroValueKind::Sql };
    return { Value, MacroValueKind::Data };
}

std::optional<QString> splicedValue(const QString &Text, qsizetype Pos, const QString &Value, MacroValueKind Kind)
{
    if (Kind == MacroValueKind::Sql)
        return Value;
    if (Kind == MacroValueKind::Argument)
        return lineValue(Value);
    const QList<MacroSpan> spans = macroSpans(Text);
    if (insideActionOptions(Text, Pos, spans))
        return argumentValue(Value);
    return valueAtSite(siteText(Text, Pos, spans), Pos, Value);
}

QString replaceMacro(const QString &Text, const QString &Open, const QString &Body, const QString &Close,
    const QString &Value, MacroValueKind Kind, const MacroLeft &Left)
{
    const QString macro = Open + Body + Close;
    QString result = Text;
    qsizetype from = 0;
    for (;;) {
        const qsizetype pos = result.indexOf(macro, from, Qt::CaseInsensitive);
        if (pos < 0)
            return result;
        const std::optional<QString> value
            = Left && Left(result, pos) ? std::nullopt : splicedValue(result, pos, Value, Kind);
        if (!value) {
            from = pos + macro.size();
            continue;
        }
        result.replace(pos, macro.size(), *value);
        from = pos + value->size();
    }
}

QString replaceMacroBothForms(
    const QString &Text, const QString &Body, const QString &Value, MacroValueKind Kind, const MacroLeft &Left)
{
    const QString plain = replaceMacro(Text, QStringLiteral("::"), Body, QStringLiteral("::"), Value, Kind, Left);
    return replaceMacro(plain, QStringLiteral("<:"), Body, QStringLiteral(":>"), Value, Kind, Left);
}
