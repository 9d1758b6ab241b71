#pragma once

// A language of the source editor's code proposal: the items it proposes (the code inserted and its parameter
// description) and the characters that start, end and separate a function's parameters.

#include <QChar>
#include <QString>
#include <QStringList>

class TovkCodeProposalLanguage {
public:
    QString LanguageName;
    QStringList CodeList;
    QStringList ParamsList;
    QString ParamStart;
    QString ParamEnd;
    QString ParamSeperator;

    bool ParametersActive() const { return !ParamStart.isEmpty() && !ParamEnd.isEmpty() && !ParamSeperator.isEmpty(); }
};

// One item as the proposal list shows it: the image (0 plain code, 1 a function with parameters) and the text,
// the code with its parameter description after the start character.
struct TSynProposalItem {
    int Image = 0;
    QString Display;
    QString Insert;
};

TSynProposalItem proposalItem(const TovkCodeProposalLanguage &Language, int Index);
// The upper-case identifier under which an item with parameters is known to the parameter hint: the code up to and
// including the start character, cut to the span from its first to its last identifier character.
QString proposalIdentifier(const TovkCodeProposalLanguage &Language, int Index);
