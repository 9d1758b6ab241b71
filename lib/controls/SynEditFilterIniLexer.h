#pragma once

// The highlighter of filter definitions: an INI text whose "sql" and "match_filter" keys hold SQL. From a key that
// starts with one of them (any case) up to its "=" the line is INI; its value, to the line end, is SQL. The styles
// look as the INI and the SQL highlighter show them, so that their settings carry over.

#include "lib/controls/Qsci.h"

#include <QByteArray>
#include <QSet>

class TSynFilterIniLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    // The first style of the SQL part; below it the INI highlighter's styles.
    static constexpr int SqlStyleOffset = 32;

    TSynFilterIniLexer(QsciLexerProperties *Ini, QsciLexerSQL *Sql, QObject *parent = nullptr);

    const char *language() const override { return "FilterINI"; }
    QString description(int style) const override;
    QColor color(int style) const override;
    QColor paper(int style) const override;
    QFont font(int style) const override;
    bool eolFill(int style) const override;
    void styleText(int start, int end) override;

    // Where the SQL part of the line's bytes starts; -1 for a line without one.
    static qsizetype sqlValueStart(const QByteArray &line);

private:
    const QsciLexer *source(int style, int &sourceStyle) const;
    void styleLine(const QByteArray &line);
    void styleIni(const QByteArray &line, qsizetype end);
    void styleSql(const QByteArray &line, qsizetype from);

    QsciLexerProperties *FIni;
    QsciLexerSQL *FSql;
    QSet<QByteArray> FKeywords;
};
