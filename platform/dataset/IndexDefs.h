#pragma once

#include <QFlags>
#include <QList>
#include <QString>

enum class TIndexOption {
    ixPrimary = 0x1,
    ixUnique = 0x2,
    ixDescending = 0x4,
    ixCaseInsensitive = 0x8,
    ixExpression = 0x10,
    ixNonMaintained = 0x20,
};
Q_DECLARE_FLAGS(TIndexOptions, TIndexOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TIndexOptions)

// A named order of a data set: ";"-separated fields, those in DescFields (or all with ixDescending) descending.
struct TIndexDef {
    QString Name;
    QString Fields;
    QString DescFields;
    TIndexOptions Options;

    bool isDescending(const QString &FieldName) const;
};

// The indexes of a data set; names are compared without regard to case. Indexes added at run time are
// temporary: they vanish when the data set closes.
class TIndexDefs {
public:
    int Count() const { return int(m_items.size()); }
    const TIndexDef &Items(int index) const { return m_items.at(index).def; }
    const TIndexDef &operator[](int index) const { return Items(index); }
    // The definitions are always current; kept for callers that refresh them first.
    void Update() { }
    int IndexOf(const QString &Name) const;
    // Raises EDatabaseError "Index 'X' not found" for an unknown name.
    const TIndexDef &Find(const QString &Name) const;
    // Raises EDatabaseError for a name that exists already.
    const TIndexDef &Add(const QString &Name, const QString &Fields, TIndexOptions Options,
        const QString &DescFields = QString(), bool Temporary = false);
    void Delete(int index) { m_items.removeAt(index); }
    void Clear() { m_items.clear(); }
    void removeTemporary();

private:
    struct Entry {
        TIndexDef def;
        bool temporary;
    };
    QList<Entry> m_items;
};
