/*
 * Holds text lines with an optional object per line, and adds small helpers for log level names,
 * groups of actions and stored texts. The string list keeps lines and objects in two parallel
 * lists, so each insertion or removal touches both at the same index. Deletions by content go
 * through Delete, which applies the ownership rule. The helpers share no state with the list.
 */
#include "lib/foundation/ovkStringList.h"

#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "platform/core/Exception.h"

#include <QAction>

// --- TovkStringList ---------------------------------------------------------------------------------------------

TovkStringList::~TovkStringList()
{
    TovkStringList::Clear();
}

int TovkStringList::Add(const QString &S)
{
    // The null entry keeps the object list as long as the lines, which index access relies on.
    return AddObject(S, nullptr);
}

int TovkStringList::AddObject(const QString &S, QObject *AObject)
{
    m_lines.append(S);
    m_objects.append(AObject);
    return Count() - 1;
}

QString TovkStringList::Strings(int Index) const
{
    checkIndex(Index);
    return m_lines.at(Index);
}

void TovkStringList::setStrings(int Index, const QString &S)
{
    checkIndex(Index);
    m_lines[Index] = S;
}

QObject *TovkStringList::Objects(int Index) const
{
    checkIndex(Index);
    return m_objects.at(Index);
}

void TovkStringList::setObjects(int Index, QObject *AObject)
{
    checkIndex(Index);
    m_objects[Index] = AObject;
}

int TovkStringList::IndexOf(const QString &S) const
{
    // Both branches return the first hit; callers take a negative result as not found.
    return m_caseSensitive ? int(m_lines.indexOf(S)) : StringsIndexOf(m_lines, S);
}

void TovkStringList::Clear()
{
    if (m_ownsObjects) {
        for (int i = 0; i < Count(); ++i)
            freeObjectAt(i);
    }
    m_lines.clear();
    m_objects.clear();
}

void TovkStringList::Delete(int Index)
{
    checkIndex(Index);
    if (m_ownsObjects)
        freeObjectAt(Index);
    m_lines.removeAt(Index);
    m_objects.removeAt(Index);
}

// Excluding "a" from "a", "a", "b" leaves "a", "b"; naming "a" twice removes both. Equality
// follows the CaseSensitive setting through IndexOf.
void TovkStringList::ExcludeList(const QStringList &_slListToExclude)
{
    for (const QString &line : _slListToExclude) {
        const int index = IndexOf(line);
        if (index >= 0)
            Delete(index);
    }
}

void TovkStringList::DeleteEmptyEntries()
{
    // Runs backwards because Delete moves later lines down by one; counting up would skip the line
    // after each deletion.
    for (int i = Count() - 1; i >= 0; --i) {
        if (IsEmptyText(m_lines.at(i)))
            Delete(i);
    }
}

void TovkStringList::checkIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
}

void TovkStringList::freeObjectAt(int index)
{
    // The slot is cleared before the object goes, so that nothing can reach a freed object through the list.
    QObject *object = m_objects.at(index);
    m_objects[index] = nullptr;
    delete object;
}

// --- LogLevelToStr ----------------------------------------------------------------------------------------------

QString LogLevelToStr(int Level)
{
    switch (Level) {
    case 2:
    case 3:
        return QStringLiteral("WARNING");
    case 4:
    case 5:
        return QStringLiteral("ERROR");
    case 6:
        return QStringLiteral("DEBUG");
    // Levels 0, 1 and everything outside 2 to 6, negative ones included, land here.
    default:
        return QStringLiteral("INFO");
    }
}

// --- TovkActionList ---------------------------------------------------------------------------------------------

TovkActionList::TovkActionList(QObject *AOwner)
    : QObject(AOwner)
{
}

QList<QAction *> TovkActionList::Actions() const
{
    // The empty name matches children of any name. The result is built anew on each call, so it
    // follows actions being added or destroyed.
    return findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly);
}

void TovkActionList::DisableAll()
{
    for (QAction *action : Actions())
        action->setEnabled(false);
}

bool TovkActionList::UpdateAction(QAction *Action)
{
    return true;
}

// --- TovkStringsCache -------------------------------------------------------------------------------------------

TovkStringsCache::TovkStringsCache(QObject *AOwner)
    : QObject(AOwner)
{
}

void TovkStringsCache::setStrings(const QStringList *Value)
{
    // An empty list, unlike a null pointer, does clear the lines.
    if (Value)
        m_strings = *Value;
}

QString TovkStringsCache::Text() const
{
    // Line ends are normalised on the way through: setText with "a", LF, "b" comes back with CR LF
    // after both lines.
    return strLinesToText(m_strings);
}

void TovkStringsCache::setText(const QString &Value)
{
    m_strings = strTextToLines(Value);
}
