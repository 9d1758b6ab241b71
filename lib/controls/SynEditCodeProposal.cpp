/*
 * Turns one entry of a language's code list into a list row or into the upper-case name used for
 * its parameter hint. Both split the code at the start character, and an index outside the list
 * yields empty texts.
 */
#include "lib/controls/SynEditCodeProposal.h"

namespace {

bool isIdentifierCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Where the start character stands in the item's code; -1 for an item without parameters.
qsizetype parameterStart(const TovkCodeProposalLanguage &language, const QString &code)
{
    return language.ParametersActive() ? code.indexOf(language.ParamStart.at(0)) : -1;
}

} // namespace

TSynProposalItem proposalItem(const TovkCodeProposalLanguage &Language, int Index)
{
    const QString code = Language.CodeList.value(Index);
    const qsizetype start = parameterStart(Language, code);
    if (start < 0)
        return { 0, code, code };
    QString parameters = Language.ParamsList.value(Index);
    parameters.remove(u'"');
    // With "(" as start character, code "Copy()" and parameters "s; n" display as "Copy( s; n)",
    // while Insert keeps the bare code.
    return { 1, code.left(start + 1) + u' ' + parameters + code.mid(start + 1), code };
}

QString proposalIdentifier(const TovkCodeProposalLanguage &Language, int Index)
{
    const QString code = Language.CodeList.value(Index);
    const qsizetype start = parameterStart(Language, code);
    const QString head = start < 0 ? code : code.left(start + 1);
    qsizetype first = 0;
    while (first < head.size() && !isIdentifierCharacter(head.at(first)))
        ++first;
    qsizetype last = head.size() - 1;
    while (last >= first && !isIdentifierCharacter(head.at(last)))
        --last;
    // Without any identifier character, first ends one past last, so the length is 0 and the
    // result empty.
    return head.mid(first, last - first + 1).toUpper();
}
