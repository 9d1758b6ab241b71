/*
 * Holds each parameter in its own allocation, so pointers from Add and Find survive later
 * additions, but not Clear or Assign.
 */
#include "sys/ovksys/ParamStorer.h"

QString TGloParam::DisplayName() const
{
    return Name.isEmpty() ? QStringLiteral("TGloParam") : Name;
}

TGloParam *TGloParams::Add()
{
    m_items.push_back(std::make_unique<TGloParam>());
    return m_items.back().get();
}

void TGloParams::Assign(const TGloParams *Source)
{
    // Self-assignment must stop here, since the clear below would empty the source before copying.
    if (!Source || Source == this)
        return;
    m_items.clear();
    for (const auto &item : Source->m_items)
        m_items.push_back(std::make_unique<TGloParam>(*item));
}

TGloParam *TGloParams::Find(const QString &AName) const
{
    const QString name = AName.toLower();
    // Add permits duplicate names; the earliest one wins.
    for (const auto &item : m_items) {
        if (item->Name.toLower() == name)
            return item.get();
    }
    return nullptr;
}

TParamStorer::TParamStorer(QObject *Owner)
    : QObject(Owner)
    , m_items(std::make_unique<TGloParams>(this))
{
}

TParamStorer::~TParamStorer() = default;
