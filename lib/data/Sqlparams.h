#pragma once

// Named placeholders in SQL and other texts: found, given values and replaced. With the delimiter "::" a
// placeholder is a macro "::name(options)::" or a block "<: ... :>" (blocks nest and may hold macros); with any
// other delimiter it is every second piece of the text split at the delimiter. A placeholder that begins with "#"
// is optional and is also found under its name without "#". Names ignore letter case.

#include "platform/core/DateTimeValue.h"

#include <QString>
#include <QStringList>

class TSqlParams {
public:
    TSqlParams(const QString &sSql, const QString &_sSep);

    // Clears the lists and finds the placeholders of sql; their number, 0 when the text has none.
    int initParams();
    int numParams() const;
    bool isParam(const QString &sName) const;
    bool isParam(const QString &sName, int &i) const;
    bool setValue(const QString &sName, const QString &sValue);
    // The date as 'dd.mm.yyyy' in single quotes.
    bool setDateValue(const QString &sName, TDateTime d);
    QString getValue(const QString &sName) const;
    bool hasParams(const QString &s) const;
    // Replaces the placeholders in sSql (sql when sSql is null): all of them when sNames is blank, else those
    // whose raw text is one of the ";"-separated sNames. A value of the single character #2 keeps the placeholder.
    QString replaceParams(const QString &sSql = QString(), const QString &sNames = QString());
    QString replaceParamsNames(const QString &sNames);
    // Lines "name=value"; true when at least one name was known.
    bool setParams(const QStringList &ssParams);
    // ZRVON1, ZRBIS1 (the day after dBis) and ZRBIS1_EQ as quoted dates, so that d >= von and d < bis covers
    // whole days; true when at least one of them exists. setParamsZr2 sets the names ending in 2.
    bool setParamsZr1(TDateTime dVon, TDateTime dBis);
    bool setParamsZr2(TDateTime dVon, TDateTime dBis);

    QString sql;
    QString sqlResult;
    QStringList params; // raw placeholder texts as found, each once (ignoring case)
    QStringList names; // per placeholder: the raw text trimmed
    QStringList options; // per placeholder: what follows its first "(", without one closing ")"
    QStringList values;
    QString sSep;

private:
    void registerParam(const QString &raw);
    void findMacrosAndBlocks();
    void findDelimited();
    bool setParamsZr(const QString &suffix, TDateTime dVon, TDateTime dBis);
};

// One macro "::body::" or block "<:body:>" of a text: its body from BodyStart up to BodyEnd (exclusive), the
// delimiters around it.
struct MacroSpan {
    qsizetype bodyStart = 0;
    qsizetype bodyEnd = 0;

    qsizetype start() const { return bodyStart - 2; }
    qsizetype end() const { return bodyEnd + 2; }
    // Pos lies after the opening delimiter and before the closing one.
    bool encloses(qsizetype Pos) const { return start() < Pos && Pos < end(); }
};
// The macros and blocks of a "::" text in the order their closing delimiter is found.
QList<MacroSpan> macroSpans(const QString &Text);
// Text contains Delimiter or "<:".
bool textHasParams(const QString &Text, const QString &Delimiter);
// Fills the "::" placeholders of sql from lines "name=value", line by line in order. A name of more than two
// dotted parts also fills the placeholder named by its part after the first "." (s.tab.STATUS fills
// ::tab.STATUS:: too).
void replaceSqlParams(const QString &sql, const QStringList *lines, QString &text);
