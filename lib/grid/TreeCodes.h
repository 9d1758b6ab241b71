#pragma once

// The position codes of tree rows: the part a node's position gives TV_CODE, the next free CODE among siblings and
// the data-set filter that selects those siblings.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// Position + 1 with leading zeros to max(2, digits of the sibling count): the 3rd of 12 is "03", the 11th of 120
// "011".
QString treePositionCode(int position, int siblingCount);

// The next code below the parent code: the largest all-digit part behind the parent code among the siblings' codes
// + 1, padded to that part's width; the parent code + "01" when no sibling has a code. Empty when codes exist but
// none is all digits. Nothing when the next number no longer fits the width (past 99 for two digits): a wider
// code would sort before the existing ones and be handed out again.
std::optional<QString> nextSiblingCode(const QString &parentCode, const QStringList &siblingCodes);

// The filter of the rows below the parent value: without a parent value (Null, empty or the root value) the
// parent field IS NULL or equal to the root value; with one, the parent field equal to it and CODE beginning with
// the parent code. Text values are quoted with doubled quotes, numeric parent values written as numbers only;
// a numeric parent value that is no number gives an empty text.
QString siblingCodeFilter(const QString &parentField, const QVariant &parentValue, bool numericParent,
    const QString &parentCode, const QVariant &rootValue);
