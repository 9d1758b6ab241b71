#pragma once

// The key of a tree's row as the tree compares keys: by their texts, so that an integer parent finds a key read as
// a larger integer or as a number text. A whole number in its plain text (the text of an integer value) is held as
// the number, so that integer keys are compared and hashed without making a text.

#include <QHash>
#include <QString>
#include <QVariant>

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

// The first row of each key.
class TreeKeyRows {
public:
    void clear();
    void reserve(qsizetype count);
    // Keeps the row of a key that is there already.
    void addFirst(const TreeRowKey &key, int row);
    // -1 for no key and an unknown one.
    int rowOf(const TreeRowKey &key) const;

private:
    QHash<qint64, int> m_numbers;
    QHash<QString, int> m_texts;
};
