#pragma once

#include "platform/dataset/DbTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

// The names of a ";"-separated field list, trimmed, empty items left out.
QStringList fieldNameList(const QString &Names);

// The description of one column: what a data set makes its fields from.
struct TFieldDef {
    QString Name;
    TFieldType DataType = TFieldType::ftUnknown;
    int Size = 0;
    bool Required = false;
};

// The columns of a data set in order; names are compared without regard to case.
class TFieldDefs {
public:
    int Count() const { return int(m_items.size()); }
    const TFieldDef &Items(int index) const { return m_items.at(index); }
    const TFieldDef &operator[](int index) const { return Items(index); }
    void Clear() { m_items.clear(); }
    TFieldDef &Add(const QString &Name, TFieldType DataType, int Size = 0, bool Required = false);
    int IndexOf(const QString &Name) const;
    // Raises EDatabaseError "Field 'X' not found" for an unknown name.
    const TFieldDef &Find(const QString &Name) const;

private:
    QList<TFieldDef> m_items;
};
