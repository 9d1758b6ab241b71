#pragma once

// The library's own store of global parameters: named variants (text, integer or Boolean) that are found without
// regard to letter case and never removed.

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class TParamStorer;

class TGloParam {
public:
    QString Name;
    // Kept for the record; nothing enforces it.
    bool ReadOnly = false;
    QVariant Value;

    // Name, or the class name while Name is empty.
    QString DisplayName() const;
};

// The items of a store, owned by it.
class TGloParams {
public:
    explicit TGloParams(TParamStorer *Owner = nullptr)
        : m_owner(Owner)
    {
    }
    TGloParams(const TGloParams &) = delete;
    TGloParams &operator=(const TGloParams &) = delete;

    TParamStorer *Owner() const { return m_owner; }
    int Count() const { return int(m_items.size()); }
    TGloParam *Items(int Index) const { return m_items.at(Index).get(); }
    TGloParam *Add();
    void Clear() { m_items.clear(); }
    // Copies the items of Source (nothing for nullptr).
    void Assign(const TGloParams *Source);
    // The first item whose name equals AName when both are in lower case; nullptr when none does.
    TGloParam *Find(const QString &AName) const;

private:
    TParamStorer *m_owner;
    std::vector<std::unique_ptr<TGloParam>> m_items;
};

class TParamStorer : public QObject {
    Q_OBJECT
public:
    explicit TParamStorer(QObject *Owner = nullptr);
    ~TParamStorer() override;

    TGloParams *Items() const { return m_items.get(); }
    // Copies the items of Value; nullptr is ignored.
    void setItems(const TGloParams *Value) { m_items->Assign(Value); }

private:
    std::unique_ptr<TGloParams> m_items;
};
