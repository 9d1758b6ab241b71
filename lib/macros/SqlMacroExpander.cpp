#include "lib/macros/SqlMacroExpander.h"

#include "lib/data/GloParams.h"
#include "lib/data/Sqlparams.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvSqlText.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/macros/GloConstants.h"
#include "lib/macros/MacroOptions.h"
#include "lib/macros/MacroSetters.h"
#include "lib/macros/MacroSplice.h"
#include "lib/macros/MacroValues.h"
#include "lib/macros/StoredSqlParams.h"
#include "platform/core/LineBreak.h"
#include "platform/odac/OraLexer.h"

#include <QList>
#include <QScopeGuard>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

const QString macroDelimiter = QStringLiteral("::");
// The list's mark of a macro that found no value.
const QString noValue = QString(QChar(2));

bool holdsMacros(const QString &Text)
{
    return Text.contains(macroDelimiter) || Text.contains(QStringLiteral("<:"));
}

// A literal, quoted name or comment that its closing mark ends; one that runs to the end of the text is no
// statement's.
bool isClosed(const QString &Site, const OraToken &Token)
{
    const QStringView text = QStringView(Site).sliced(Token.start, Token.length);
    if (Token.type == OraTokenType::BlockComment)
        return text.size() >= 4 && text.endsWith(u"*/");
    const QChar quote = Token.type == OraTokenType::String ? u'\'' : u'"';
    const qsizetype open = text.indexOf(quote);
    return open >= 0 && text.size() - 1 > open && text.endsWith(quote);
}

bool holdsValues(OraTokenType Type)
{
    return Type == OraTokenType::String || Type == OraTokenType::QuotedIdent || Type == OraTokenType::BlockComment;
}

// Marks the positions of literals, quoted names and comments (hints) in Site (from Offset on), also those inside a
// dollar-quoted body, whose own lines stay lines.
void markQuoted(const QString &Site, qsizetype Offset, std::vector<bool> &Quoted)
{
    for (const OraToken &token : lexOra(Site)) {
        if (holdsValues(token.type) && isClosed(Site, token)) {
            std::fill(Quoted.begin() + Offset + token.start, Quoted.begin() + Offset + token.end(), true);
        } else if (token.type == OraTokenType::DollarBody) {
            const qsizetype tagEnd = Site.indexOf(u'$', token.start + 1) + 1;
            const qsizetype tagSize = tagEnd - token.start;
            if (tagEnd > 0 && token.length >= 2 * tagSize)
                markQuoted(Site.mid(tagEnd, token.length - 2 * tagSize), Offset + tagEnd, Quoted);
        }
    }
}

// The positions of Text inside a literal, a quoted name or a hint, where a value's line break may stand. Macros that
// stay are blanked first, so that quotes in their options decide nothing.
std::vector<bool> quotedPositions(const QString &Text)
{
    QString site = Text;
    for (const MacroSpan &span : macroSpans(Text))
        site.replace(span.start(), span.end() - span.start(), QString(span.end() - span.start(), u' '));
    std::vector<bool> quoted(size_t(Text.size()), false);
    markQuoted(site, 0, quoted);
    return quoted;
}

// Lines that hold Marker (ignoring case) deleted. The other lines keep their own line ends (CR LF, a lone CR or LF),
// so that the line breaks of a value inside a literal reach the server as they were. In SQL such a line break ends
// no line, so a deleted line goes with the whole literal and leaves none open.
QString withoutLinesHolding(const QString &Text, const QString &Marker, bool Sql)
{
    if (!Text.contains(Marker, Qt::CaseInsensitive))
        return Text;
    const std::vector<bool> quoted = Sql ? quotedPositions(Text) : std::vector<bool>(size_t(Text.size()), false);
    const auto endsLine
        = [&](qsizetype Pos) { return (Text.at(Pos) == u'\r' || Text.at(Pos) == u'\n') && !quoted[size_t(Pos)]; };
    QString kept;
    const qsizetype size = Text.size();
    for (qsizetype start = 0; start < size;) {
        qsizetype end = start;
        while (end < size && !endsLine(end))
            ++end;
        qsizetype next = end;
        if (next < size)
            next += Text.at(next) == u'\r' && next + 1 < size && Text.at(next + 1) == u'\n' ? 2 : 1;
        if (!QStringView(Text).sliced(start, end - start).contains(Marker, Qt::CaseInsensitive))
            kept += QStringView(Text).sliced(start, next - start);
        start = next;
    }
    return kept;
}

// Without the line end that the comment stripper puts after the last line.
QString expandedConfigText(const QString &Text, TovkDatasource *DataSource, bool DeleteOptionalLines)
{
    QString text = Text;
    strReplaceGloVar(text, false, DataSource, DeleteOptionalLines, true, false, true);
    if (text.endsWith(CRLF) && !Text.endsWith(CRLF))
        text.chop(CRLF.size());
    return text;
}

bool isName(const QString &Name, const char *Macro)
{
    return Name.compare(QLatin1String(Macro), Qt::CaseInsensitive) == 0;
}

// The macros whose texts are being expanded, innermost last. A text that names itself, directly or through other
// entries, would otherwise be expanded until the stack is gone; there the inner macro finds no value and stays.
thread_local QStringList expandingMacros;

bool isBeingExpanded(const QString &Macro)
{
    return expandingMacros.contains(Macro, Qt::CaseInsensitive);
}

// A configured text may hold macros of its own, and so may a stored report statement (whose optional lines stay).
void expandValueText(const QString &Macro, const QString &Name, MacroValue &Value, TovkDatasource *DataSource)
{
    const bool config = isName(Name, "GetConfig");
    if (!config && !isName(Name, "get_sql"))
        return;
    expandingMacros.append(Macro);
    const auto done = qScopeGuard([] { expandingMacros.removeLast(); });
    Value.text
        = config ? expandedConfigText(Value.text, DataSource, true) : expandedConfigText(Value.text, nullptr, false);
}

// nullopt when a macro stopped the expansion.
std::optional<QList<std::optional<MacroValue>>> computeValues(
    TSqlParams &Params, const QString &Text, TovkDatasource *DataSource, bool ReplaceValues, bool Execute)
{
    QList<std::optional<MacroValue>> values(Params.numParams());
    for (int i = 0; i < Params.numParams(); ++i) {
        if (runSetterMacro(macroName(Params.names.at(i)), Params.options.at(i)))
            values[i] = MacroValue { QStringLiteral("--"), MacroValueKind::Sql };
    }
    for (int i = 0; i < Params.numParams(); ++i) {
        if (values.at(i) || isBeingExpanded(Params.names.at(i)))
            continue;
        const QString name = macroName(Params.names.at(i));
        values[i]
            = macroValue(name, Params.options.at(i), Params.params.at(i), Text, DataSource, ReplaceValues, Execute);
        if (!values.at(i))
            continue;
        if (values.at(i)->stopsExpansion)
            return std::nullopt;
        expandValueText(Params.names.at(i), name, *values[i], DataSource);
    }
    return values;
}

bool hasValue(const std::optional<MacroValue> &Value)
{
    return Value && !Value->text.isEmpty();
}

// An occurrence inside a block that has a value goes with the block, which is replaced as a whole (also when the
// block's data value comes after the SQL value of the occurrence).
bool insideValuedBlock(
    const TSqlParams &Params, const QList<std::optional<MacroValue>> &Values, const QString &Text, qsizetype Pos)
{
    for (const MacroSpan &span : macroSpans(Text)) {
        if (!span.encloses(Pos))
            continue;
        const QString body = Text.mid(span.bodyStart, span.bodyEnd - span.bodyStart);
        for (int i = 0; i < Params.numParams(); ++i) {
            if (hasValue(Values.at(i)) && Params.params.at(i).compare(body, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

// SQL values first: where a data value lands is then decided on the text as the server will see it. In a parameter
// text (Arguments) data values are arguments, no SQL.
QString replaceAll(
    const TSqlParams &Params, const QList<std::optional<MacroValue>> &Values, const QString &Text, bool Arguments)
{
    const MacroLeft insideBlock = [&Params, &Values](const QString &Current, qsizetype Pos) {
        return insideValuedBlock(Params, Values, Current, Pos);
    };
    QString result = Text;
    for (const MacroValueKind kind : { MacroValueKind::Sql, MacroValueKind::Data }) {
        for (int i = 0; i < Params.numParams(); ++i) {
            const std::optional<MacroValue> &value = Values.at(i);
            if (hasValue(value) && value->kind == kind)
                result = replaceMacroBothForms(result, Params.params.at(i), value->text,
                    Arguments && kind == MacroValueKind::Data ? MacroValueKind::Argument : kind, insideBlock);
        }
    }
    return result;
}

bool expandMacros(
    TSqlParams &Params, QString &Text, TovkDatasource *DataSource, bool ReplaceValues, bool Execute, bool Arguments)
{
    const auto computed = computeValues(Params, Text, DataSource, ReplaceValues, Execute);
    if (!computed)
        return false;
    const QList<std::optional<MacroValue>> &values = *computed;
    for (int i = 0; i < Params.numParams(); ++i)
        Params.values[i] = hasValue(values.at(i)) ? values.at(i)->text : noValue;
    // Twice: a value may hold another macro of the list.
    Text = replaceAll(Params, values, replaceAll(Params, values, Text, Arguments), Arguments);
    Params.sqlResult = Text;
    return !Text.contains(macroDelimiter);
}

QString expandText(QString &Text, bool DeleteLeftoverLines, TovkDatasource *DataSource, bool DeleteOptionalLines,
    bool ReplaceConstants, bool Execute, bool StripCommentLines, bool Arguments)
{
    if (StripCommentLines)
        SQLStripCommentLines(Text);
    if (holdsMacros(Text)) {
        if (ReplaceConstants)
            Text = Arguments ? strReplaceGloConstInArgument(Text) : strReplaceGloConst(Text, false, false);
        TSqlParams params(Text, macroDelimiter);
        bool complete = false;
        if (params.initParams() > 0)
            complete = expandMacros(params, Text, DataSource, ReplaceConstants, Execute, Arguments);
        if (!complete && gloBool(QStringLiteral("GloUseSQLParamsInS0010")) && holdsMacros(Text))
            applyStoredSqlParams(Text);
    }
    if (DeleteOptionalLines)
        Text = withoutLinesHolding(Text, QStringLiteral("::#"), !Arguments);
    if (DeleteLeftoverLines)
        Text = withoutLinesHolding(Text, macroDelimiter, !Arguments);
    return Text;
}

} // namespace

bool expandSqlMacros(TSqlParams &Params, QString &Text, TovkDatasource *DataSource, bool ReplaceValues, bool Execute)
{
    return expandMacros(Params, Text, DataSource, ReplaceValues, Execute, false);
}

QString strReplaceGloVar(QString &Text, bool DeleteLeftoverLines, TovkDatasource *DataSource, bool DeleteOptionalLines,
    bool ReplaceConstants, bool Execute, bool StripCommentLines)
{
    return expandText(Text, DeleteLeftoverLines, DataSource, DeleteOptionalLines, ReplaceConstants, Execute,
        StripCommentLines, false);
}

QString expandRequestMacros(const QString &SQL)
{
    QString text = SQL;
    return strReplaceGloVar(text, false, nullptr, true, true, false, true);
}

QString expandScriptMacros(const QString &SQL, bool StripCommentLines)
{
    QString text = SQL;
    return strReplaceGloVar(text, false, nullptr, true, true, true, StripCommentLines);
}

QString expandParameterLines(const QString &Lines)
{
    QString text = Lines;
    return expandText(text, false, nullptr, true, true, false, true, true);
}
