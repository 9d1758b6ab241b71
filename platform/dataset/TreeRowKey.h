#pragma once

// The key of a tree's row as the tree compares keys: by their texts, so that an integer parent finds a key read as
// a larger integer or as a number text. A whole number in its plain text (the text of an integer value) is held as
// the number, so that integer keys are compared and hashed without making a text.

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

class TreeRowKey {
public:
    // No key: Null, or a value whose text is null.
    TreeRowKey() = default;
    static TreeRowKey of(const QVariant &value);

    bool isValid() const { return m_kind != Kind::None; }
    bool operator==(const TreeRowKey &other) const = default;

private:
    friend class TreeKeyRows;
    enum class Kind : unsigned char { None, Number, Text };
    Kind m_kind = Kind::None;
    qint64 m_number = 0;
    QString m_text;
};

// The first row of each key. Numbers that lie close together (a table's running keys) are found in an array
// indexed by the number, the others through hashes.
class TreeKeyRows {
public:
    void clear();
    // The rows 0 .. count - 1, keyAt giving each row's key.
    void build(int count, const std::function<TreeRowKey(int row)> &keyAt);
    // -1 for no key and an unknown one.
    int rowOf(const TreeRowKey &key) const;
    // True when two of the rows had the same key.
    bool hasRepeatedKeys() const { return m_repeated; }

private:
    // The first row of each number in numbers (pairs of number and row, in the order of the rows).
    void indexNumbers(const std::vector<std::pair<qint64, int>> &numbers, qint64 lowest, qint64 highest);
    // The row of a key not in rows yet; a key there already is a repeated one.
    template <class Key> void addFirst(QHash<Key, int> &rows, const Key &key, int row);

    qint64 m_lowest = 0;
    std::vector<int> m_rowOfNumber; // the row of m_lowest + i, -1 for none
    QHash<qint64, int> m_numbers;
    QHash<QString, int> m_texts;
    bool m_repeated = false;
};
