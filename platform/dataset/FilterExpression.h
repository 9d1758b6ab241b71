#pragma once

#include "platform/dataset/DbTypes.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// The value as a string literal of the filter language: in single quotes, every quote doubled. Every text that
// comes from a user goes into a filter text through here.
QString filterQuoted(const QString &value);

// What the filter language needs to know of a data set's fields.
class FilterFields {
public:
    virtual ~FilterFields() = default;
    // Index of the field with that name (compared without regard to case), or -1.
    virtual int fieldIndex(const QString &name) const = 0;
    virtual TFieldType fieldType(int index) const = 0;
};

// A parsed filter text of the data sets:
//   expr := and {OR and};  and := not {AND not};  not := NOT not | '(' expr ')' | operand pred
//   pred := cmpop operand | [NOT] LIKE string | IS [NOT] NULL | [NOT] IN '(' literal {',' literal} ')'
// Literals are converted to the type of the field they are compared with (German dates, decimal comma).
// A syntax error raises EDatabaseError "Illegal filter expression"; an unknown field "Field 'X' not found";
// a literal that does not convert its conversion error.
class FilterExpression {
public:
    struct Node;
    using RowValue = std::function<QVariant(int fieldIndex)>;

    static std::unique_ptr<FilterExpression> parse(
        const QString &text, const FilterFields &fields, bool caseInsensitive);
    ~FilterExpression();

    bool matches(const RowValue &value) const;

private:
    FilterExpression(std::unique_ptr<Node> root, bool caseInsensitive);

    std::unique_ptr<Node> m_root;
    bool m_caseInsensitive;
};
