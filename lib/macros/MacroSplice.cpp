#include "lib/macros/MacroSplice.h"

#include "platform/core/SqlQuote.h"

namespace {

// An odd number of single quotes before Pos: Pos lies inside a string literal.
bool insideLiteral(const QString &Text, qsizetype Pos)
{
    return QStringView(Text).left(Pos).count(u'\'') % 2 == 1;
}

} // namespace

QString splicedValue(const QString &Text, qsizetype Pos, const QString &Value, MacroValueKind Kind)
{
    if (Kind == MacroValueKind::Sql)
        return Value;
    const QString literal = sqlQuoted(Value);
    if (insideLiteral(Text, Pos)) {
        // The literal without its quotes (and without the brackets around a split one): the quotes around
        // the macro close it.
        const QString unbracketed = literal.startsWith(u'(') ? literal.mid(1, literal.size() - 2) : literal;
        return unbracketed.mid(1, unbracketed.size() - 2);
    }
    return sqlIsNumber(Value) ? Value.trimmed() : literal;
}

QString replaceMacro(const QString &Text, const QString &Open, const QString &Body, const QString &Close,
    const QString &Value, MacroValueKind Kind)
{
    const QString macro = Open + Body + Close;
    QString result = Text;
    qsizetype from = 0;
    for (;;) {
        const qsizetype pos = result.indexOf(macro, from, Qt::CaseInsensitive);
        if (pos < 0)
            return result;
        const QString value = splicedValue(result, pos, Value, Kind);
        result.replace(pos, macro.size(), value);
        from = pos + value.size();
    }
}

QString replaceMacroBothForms(const QString &Text, const QString &Body, const QString &Value, MacroValueKind Kind)
{
    const QString plain = replaceMacro(Text, QStringLiteral("::"), Body, QStringLiteral("::"), Value, Kind);
    return replaceMacro(plain, QStringLiteral("<:"), Body, QStringLiteral(":>"), Value, Kind);
}
