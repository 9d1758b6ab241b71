/*
 * Keeps a data set's index definitions as a list searched by name without regard to case; Add
 * refuses a duplicate, so that a name stands for one index at most.
 */
#include "platform/dataset/IndexDefs.h"

#include "platform/dataset/DatabaseError.h"
#include "platform/dataset/FieldDefs.h"

bool TIndexDef::isDescending(const QString &FieldName) const
{
    // The option covers all fields, so DescFields is only consulted without it.
    if (Options.testFlag(TIndexOption::ixDescending))
        return true;
    return fieldNameList(DescFields).contains(FieldName, Qt::CaseInsensitive);
}

int TIndexDefs::IndexOf(const QString &Name) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).def.Name.compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const TIndexDef &TIndexDefs::Find(const QString &Name) const
{
    const int index = IndexOf(Name);
    if (index < 0)
        throw EDatabaseError(QStringLiteral("Index '%1' not found").arg(Name));
    return Items(index);
}

const TIndexDef &TIndexDefs::Add(
    const QString &Name, const QString &Fields, TIndexOptions Options, const QString &DescFields, bool Temporary)
{
    if (IndexOf(Name) >= 0)
        throw EDatabaseError(QStringLiteral("Duplicate index name '%1'").arg(Name));
    m_items.append(Entry { TIndexDef { Name, Fields, DescFields, Options }, Temporary });
    // This refers into m_items: a later Add, Delete or removeTemporary may leave it dangling, so
    // callers should not hold on to it.
    return m_items.last().def;
}

void TIndexDefs::removeTemporary()
{
    m_items.removeIf([](const Entry &e) { return e.temporary; });
}
