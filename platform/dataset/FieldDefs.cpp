/*
 * Splits field name lists and holds column definitions, found by a linear search without regard to
 * case, where the first of two equal names wins.
 */
#include "platform/dataset/FieldDefs.h"

#include "platform/dataset/DatabaseError.h"

QStringList fieldNameList(const QString &Names)
{
    // Mostly empty (no index, no master fields), and asked at every open.
    if (Names.isEmpty())
        return {};
    QStringList list;
    // The list " ID; ;Name" gives ID and Name.
    for (const QString &item : Names.split(QLatin1Char(';')))
        if (!item.trimmed().isEmpty())
            list.append(item.trimmed());
    return list;
}

TFieldDef &TFieldDefs::Add(const QString &Name, TFieldType DataType, int Size, bool Required)
{
    m_items.append(TFieldDef { Name, DataType, Size, Required });
    // The reference points into the list and holds only until the next Add or Clear.
    return m_items.last();
}

int TFieldDefs::IndexOf(const QString &Name) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).Name.compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const TFieldDef &TFieldDefs::Find(const QString &Name) const
{
    const int index = IndexOf(Name);
    if (index < 0)
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(Name));
    return m_items.at(index);
}
