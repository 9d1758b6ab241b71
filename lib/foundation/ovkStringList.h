#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QAction;

// A string list that may own the objects attached to its lines. Lines are compared without regard to case
// unless CaseSensitive is set.
class TovkStringList {
public:
    TovkStringList() = default;
    // Clears first, so that owned objects are freed.
    virtual ~TovkStringList();
    TovkStringList(const TovkStringList &) = delete;
    TovkStringList &operator=(const TovkStringList &) = delete;

    bool OwnsObjects() const { return m_ownsObjects; }
    void setOwnsObjects(bool value) { m_ownsObjects = value; }
    bool CaseSensitive() const { return m_caseSensitive; }
    void setCaseSensitive(bool value) { m_caseSensitive = value; }

    int Count() const { return int(m_lines.size()); }
    int Add(const QString &S);
    int AddObject(const QString &S, QObject *AObject);
    QString Strings(int Index) const;
    void setStrings(int Index, const QString &S);
    // Replacing an attached object does not free the old one.
    QObject *Objects(int Index) const;
    void setObjects(int Index, QObject *AObject);
    int IndexOf(const QString &S) const;
    const QStringList &lines() const { return m_lines; }

    // When owning: frees every attached object, then empties the list.
    virtual void Clear();
    // When owning: frees the object attached at Index, then deletes the line.
    virtual void Delete(int Index);
    // For each line of the other list, deletes the first equal line of this list.
    void ExcludeList(const QStringList &_slListToExclude);
    void DeleteEmptyEntries();

private:
    void checkIndex(int index) const;
    void freeObjectAt(int index);

    QStringList m_lines;
    QList<QObject *> m_objects;
    bool m_ownsObjects = false;
    bool m_caseSensitive = false;
};

// The name of a run-log level: "INFO", "WARNING", "ERROR" or "DEBUG".
QString LogLevelToStr(int Level);

// The actions of a grid or tree list: its direct QAction children.
class TovkActionList : public QObject {
    Q_OBJECT
public:
    explicit TovkActionList(QObject *AOwner = nullptr);

    QList<QAction *> Actions() const;
    void DisableAll();
    // Enabling and disabling is the forms' business, so the list reports every update as handled.
    virtual bool UpdateAction(QAction *Action);
};

// Carries a stored text (SQL statements, match definitions, templates) on a form or data module.
class TovkStringsCache : public QObject {
    Q_OBJECT
public:
    explicit TovkStringsCache(QObject *AOwner = nullptr);

    QStringList &Strings() { return m_strings; }
    const QStringList &Strings() const { return m_strings; }
    // Copies the lines; a missing list changes nothing.
    void setStrings(const QStringList *Value);
    // The lines, each ended by CR LF.
    QString Text() const;
    // Replaces the lines; a line ends at CR LF, LF or CR.
    void setText(const QString &Value);

private:
    QStringList m_strings;
};

class TStringsCache : public TovkStringsCache {
    Q_OBJECT
public:
    using TovkStringsCache::TovkStringsCache;
};
