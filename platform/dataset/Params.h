#pragma once

#include "platform/dataset/DbTypes.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

enum class TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };

// One named parameter of a statement or request. A null QVariant is the database's NULL.
class TParam {
public:
    TParam(const QString &name = QString(), TFieldType dataType = TFieldType::ftUnknown,
        TParamType paramType = TParamType::ptInput);

    QString Name;
    TFieldType DataType;
    TParamType ParamType;

    const QVariant &Value() const { return m_value; }
    void setValue(const QVariant &value) { m_value = value; }
    bool IsNull() const { return m_value.isNull(); }
    void Clear() { m_value = QVariant(); }
    QString AsString() const;
    // Sets a text value; the data type becomes string unless one was set.
    void setAsString(const QString &text);
    void setAsInteger(qint64 value);
    void setAsFloat(double value);
    void setAsDateTime(const QDateTime &value);
    void setAsBlob(const QByteArray &value);

private:
    QVariant m_value;
};

// Parameters in their order; names are compared without regard to case.
class TParams {
public:
    TParams() = default;
    TParams(const TParams &other) { Assign(other); }
    TParams &operator=(const TParams &other)
    {
        Assign(other);
        return *this;
    }

    int Count() const { return int(m_items.size()); }
    TParam &Items(int index) { return *m_items.at(size_t(index)); }
    const TParam &Items(int index) const { return *m_items.at(size_t(index)); }
    TParam &operator[](int index) { return Items(index); }
    TParam *FindParam(const QString &name) const;
    // Raises EDatabaseError "Parameter 'X' not found" for an unknown name.
    TParam &ParamByName(const QString &name) const;
    TParam &CreateParam(TFieldType dataType, const QString &name, TParamType paramType = TParamType::ptInput);
    void Clear() { m_items.clear(); }
    void Assign(const TParams &other);
    // Keeps the values of parameters whose names stay; new names start empty.
    void setNames(const QStringList &names);
    QStringList names() const;

private:
    std::vector<std::unique_ptr<TParam>> m_items;
};
