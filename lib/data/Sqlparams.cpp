/*
 * Finds the placeholders of a text and swaps values in for them by text search. initParams fills
 * four parallel lists, one entry per distinct placeholder, and isParam turns a name into the index
 * they share. setValue stores values there, and replaceParams then searches for each raw text
 * between its delimiters. initParams must run before values are set, since the constructor only
 * stores text and delimiter. replaceSqlParams runs the whole sequence for a list of lines.
 */
#include "lib/data/Sqlparams.h"

#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/foundation/qzvTokens.h"
#include "platform/core/SystemCase.h"

namespace {

const QString macroDelimiter = QStringLiteral("::");
const QString blockOpen = QStringLiteral("<:");
const QString blockClose = QStringLiteral(":>");
// A value of this single character leaves its placeholder in the text.
const QString keepPlaceholder = QString(QChar(2));

QString optionsOf(const QString &raw)
{
    const qsizetype open = raw.indexOf(u'(');
    if (open < 0)
        return QString();
    QString rest = strReplaceLineBreaks(raw.mid(open + 1), QStringLiteral(" ")).trimmed();
    if (rest.endsWith(u')'))
        rest.chop(1);
    return rest;
}

// A line "name=value"; a line without "=" has no name.
void splitLine(const QString &line, QString &name, QString &value)
{
    // Only the first "=" splits, and only the name is trimmed: "cond=a = 1" gives the name "cond"
    // and the value "a = 1".
    const qsizetype eq = line.indexOf(u'=');
    name = eq < 0 ? QString() : line.left(eq).trimmed();
    value = eq < 0 ? QString() : line.mid(eq + 1);
}

} // namespace

TSqlParams::TSqlParams(const QString &sSql, const QString &_sSep)
    : sql(sSql)
    , sSep(_sSep)
{
}

int TSqlParams::initParams()
{
    // Values go too, so a second call loses whatever setValue stored.
    params.clear();
    names.clear();
    options.clear();
    values.clear();
    if (!textHasParams(sql, sSep))
        return 0;
    if (sSep == macroDelimiter)
        findMacrosAndBlocks();
    else
        findDelimited();
    return numParams();
}

void TSqlParams::findMacrosAndBlocks()
{
    // macroSpans lists inner spans before the block around them, so going backwards registers the
    // outer block first. In "<:a ::X:: b:>" the block is therefore replaced while its text still
    // holds ::X::; with X filled first, the block's raw text would no longer be found.
    const QList<MacroSpan> found = macroSpans(sql);
    for (auto it = found.crbegin(); it != found.crend(); ++it)
        registerParam(sql.mid(it->bodyStart, it->bodyEnd - it->bodyStart));
}

void TSqlParams::findDelimited()
{
    QStringList pieces;
    strSplit(&pieces, sql, sSep, false, true);
    for (qsizetype i = 1; i < pieces.size(); i += 2)
        registerParam(strUpperSys(pieces.at(i)));
}

// A text already registered, in whatever letter case, adds nothing. The lists grow together here
// and must stay the same length, as replaceParams reads params and values with one index.
void TSqlParams::registerParam(const QString &raw)
{
    if (params.contains(raw, Qt::CaseInsensitive))
        return;
    params.append(raw);
    names.append(raw.trimmed());
    options.append(optionsOf(raw));
    values.append(QString());
}

int TSqlParams::numParams() const
{
    return int(params.size());
}

bool TSqlParams::isParam(const QString &sName) const
{
    int i = -1;
    return isParam(sName, i);
}

bool TSqlParams::isParam(const QString &sName, int &i) const
{
    const QString name = strUpperSys(sName.trimmed());
    i = -1;
    if (name.isEmpty())
        return false;
    i = StringsIndexOf(names, name);
    // "X" also reaches the optional "#X", but a plain "X" wins when both are there.
    if (i < 0)
        i = StringsIndexOf(names, QLatin1Char('#') + name);
    return i >= 0;
}

bool TSqlParams::setValue(const QString &sName, const QString &sValue)
{
    int i = -1;
    if (!isParam(sName, i))
        return false;
    values[i] = sValue;
    return true;
}

bool TSqlParams::setDateValue(const QString &sName, TDateTime d)
{
    return setValue(sName, QLatin1Char('\'') + DateToStrDE(d) + QLatin1Char('\''));
}

QString TSqlParams::getValue(const QString &sName) const
{
    int i = -1;
    return isParam(sName, i) ? values.at(i) : QString();
}

bool TSqlParams::hasParams(const QString &s) const
{
    return textHasParams(s, sSep);
}

QString TSqlParams::replaceParams(const QString &sSql, const QString &sNames)
{
    QString result = sSql.isNull() ? sql : sSql;
    if (!hasParams(result))
        return result;
    const bool allNames = IsEmptyText(sNames);
    for (int i = 0; i < numParams(); ++i) {
        const QString &raw = params.at(i);
        if (!allNames && !strInList(raw, sNames))
            continue;
        const QString &value = values.at(i);
        if (value == keepPlaceholder)
            continue;
        // Each replacement works on the result of the former ones, so a value that holds a
        // placeholder registered later gets that one filled as well.
        result = strReplace(result, sSep + raw + sSep, value, true, true);
        result = strReplace(result, blockOpen + raw + blockClose, value, true, true);
        // With names given, a filled X also fills "::#X::"; a blank value leaves that optional
        // form in the text.
        if (!allNames && !IsEmptyText(value))
            result = strReplace(result, sSep + QLatin1Char('#') + raw + sSep, value, true, true);
    }
    sqlResult = result;
    return result;
}

QString TSqlParams::replaceParamsNames(const QString &sNames)
{
    Q_UNUSED(sNames)
    return replaceParams(sql, QString());
}

bool TSqlParams::setParams(const QStringList &ssParams)
{
    bool known = false;
    for (const QString &line : ssParams) {
        QString name;
        QString value;
        splitLine(line, name, value);
        // setValue stands before the "||" so that it runs for each line; the other way round, the
        // first known name would stop further values from being stored.
        known = setValue(name, value) || known;
    }
    return known;
}

bool TSqlParams::setParamsZr(const QString &suffix, TDateTime dVon, TDateTime dBis)
{
    bool known = setDateValue(QStringLiteral("ZRVON") + suffix, dVon);
    known = setDateValue(QStringLiteral("ZRBIS") + suffix, dBis + 1) || known;
    known = setDateValue(QStringLiteral("ZRBIS") + suffix + QStringLiteral("_EQ"), dBis) || known;
    return known;
}

bool TSqlParams::setParamsZr1(TDateTime dVon, TDateTime dBis)
{
    return setParamsZr(QStringLiteral("1"), dVon, dBis);
}

bool TSqlParams::setParamsZr2(TDateTime dVon, TDateTime dBis)
{
    return setParamsZr(QStringLiteral("2"), dVon, dBis);
}

QList<MacroSpan> macroSpans(const QString &Text)
{
    QList<MacroSpan> found;
    QList<qsizetype> openBlocks;
    qsizetype openMacro = -1;
    // i is the second character of the pair. In "a::b::c" the pair at i = 2 opens a body at 3 and
    // the one at i = 5 ends it at 4, leaving "b". A macro or block that is not closed gives no
    // span.
    for (qsizetype i = 1; i < Text.size(); ++i) {
        const QStringView pair = QStringView(Text).mid(i - 1, 2);
        if (pair == macroDelimiter) {
            if (openMacro < 0) {
                openMacro = i + 1;
            } else {
                found.append({ openMacro, std::max(openMacro, i - 1) });
                openMacro = -1;
            }
        } else if (pair == blockOpen) {
            openBlocks.append(i + 1);
        } else if (pair == blockClose && !openBlocks.isEmpty()) {
            const qsizetype start = openBlocks.takeLast();
            found.append({ start, std::max(start, i - 1) });
        } else {
            continue;
        }
        // The character after a pair starts a fresh pair: ":::" neither closes nor reopens twice.
        ++i;
    }
    return found;
}

bool textHasParams(const QString &Text, const QString &Delimiter)
{
    // An empty delimiter is contained in every text, so it is ruled out first.
    return (!Delimiter.isEmpty() && Text.contains(Delimiter)) || Text.contains(blockOpen);
}

void replaceSqlParams(const QString &sql, const QStringList *lines, QString &text)
{
    text = sql;
    if (!lines || !textHasParams(sql, macroDelimiter))
        return;
    // The placeholders are those of the original sql; ones that only arrive with a value are not
    // registered.
    TSqlParams sqlParams(sql, macroDelimiter);
    sqlParams.initParams();
    const auto fill = [&](const QString &name, const QString &value) {
        sqlParams.setValue(name, value);
        text = sqlParams.replaceParams(text, name);
    };
    for (const QString &line : *lines) {
        QString name;
        QString value;
        splitLine(line, name, value);
        // A blank name would select every placeholder.
        if (name.isEmpty())
            continue;
        fill(name, value);
        if (getTokenCount(name, QStringLiteral(".")) > 2)
            fill(name.mid(name.indexOf(u'.') + 1), value);
    }
}
