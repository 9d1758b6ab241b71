/*
 * Manages a list of input controls that the collection owns and finds by name. Add gives a new
 * item a free generated name, and each later name change goes through setName, which asks the
 * collection for duplicates. Copying a list creates the items with Add and fills them with the
 * item's own Assign.
 */
#include "lib/editors/InputControls.h"

#include "platform/core/EditNullDate.h"
#include "platform/core/Exception.h"

bool isUnassignedDateTime(double DateTime)
{
    return DateTime == 0 || DateTime == EditNullDate;
}

TovkInputControl::TovkInputControl(TovkInputControls *Collection)
    : m_collection(Collection)
{
}

void TovkInputControl::setName(const QString &Name)
{
    const QString name = Name.trimmed();
    if (name.isEmpty())
        throw Exception(QStringLiteral("Eigenschaft Name darf nicht leer sein"));
    // The control itself is left out of the search, so setting its present name again passes.
    // Without a collection there is no test for duplicates.
    if (m_collection && m_collection->nameTaken(name, this))
        throw Exception(QStringLiteral("Ein Control mit dem Namen %1 existiert bereits.").arg(name));
    m_name = name;
}

void TovkInputControl::Assign(const TovkInputControl &Source)
{
    // Comes first because it can raise: on a duplicate name no other property has been changed
    // yet.
    setName(Source.Name());
    ControlType = Source.ControlType;
    Caption = Source.Caption;
    Column = Source.Column;
    Panel = Source.Panel;
    FieldName = Source.FieldName;
    Hint = Source.Hint;
    EmptyMessage = Source.EmptyMessage;
    Value = Source.Value;
    KeyValue = Source.KeyValue;
    m_width = Source.m_width;
    Properties.Assign(Source.Properties);
}

QString TovkInputControl::DisplayName(bool TwoColumns) const
{
    QString text = u'[' + Panel + QStringLiteral("] ") + m_name;
    // Panel Main and name Edit1 give "<Links> [Main] Edit1" in the left column.
    if (TwoColumns)
        text = (Column == dcRight ? QStringLiteral("<Rechts> ") : QStringLiteral("<Links> ")) + text;
    return text;
}

TovkInputControl *TovkInputControls::Add()
{
    int number = 1;
    // With InputControl1 and InputControl3 present, 2 is the first free number, so gaps left by
    // Delete are filled again.
    while (nameTaken(QStringLiteral("InputControl") + QString::number(number), nullptr))
        ++number;
    auto item = std::make_unique<TovkInputControl>(this);
    item->setName(QStringLiteral("InputControl") + QString::number(number));
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

void TovkInputControls::Delete(int AIndex)
{
    m_items.erase(m_items.begin() + AIndex);
}

bool TovkInputControls::Find(const QString &AName, int &Index) const
{
    Index = IndexOf(AName);
    return Index >= 0;
}

int TovkInputControls::IndexOf(const QString &AName) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->Name().compare(AName, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void TovkInputControls::Assign(const TovkInputControls &Source)
{
    m_items.clear();
    // The generated name lasts until Assign replaces it with the source's name.
    for (const auto &item : Source.m_items)
        Add()->Assign(*item);
}

bool TovkInputControls::nameTaken(const QString &Name, const TovkInputControl *Except) const
{
    for (const auto &item : m_items)
        if (item.get() != Except && item->Name() == Name)
            return true;
    return false;
}
