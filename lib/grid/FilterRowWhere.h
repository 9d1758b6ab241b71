#pragma once

// The condition of one filter row: each non-blank cell becomes a condition of the data-set filter language on its
// field, the conditions joined by " AND ". The master field's type decides how a cell is read: numbers (with
// ranges and comparison operators), dates (day, month, year), texts (words with wildcards). Every user text reaches
// the condition as a quoted literal or as a checked number, never as it was typed.

#include "platform/dataset/DbTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

class TField;

// One non-blank cell of a filter row.
struct FilterRowCell {
    QString FieldName;
    QString Text;
    // The type of the master's field of that name; ftUnknown reads the cell as text.
    TFieldType MasterType = TFieldType::ftUnknown;
    // The cell is a tri-state check box (0, 1, 2 = grayed).
    bool CheckBox = false;
};

struct FilterRowCondition {
    QString Where;
    // Pairwise: the fields of the non-blank cells and their texts.
    QStringList SuchFelder;
    QStringList SuchTexte;
    // The first cell that cannot be read and what the user is told about it; such a row gives no filter at all,
    // since a part of it would filter by the other cells alone.
    QString InvalidField;
    QString Information;

    bool isValid() const { return InvalidField.isEmpty(); }
};

FilterRowCondition filterRowCondition(const QList<FilterRowCell> &Cells);

// The condition for a number cell on the master field: "F = 10" for an integer text on an integer field, else the
// open range of +/- 0.000001 around the value written with "." and six decimals. False when the text is no number.
bool BuildNumberCondition(const TField *Field, const QString &Text, QString &Condition);
